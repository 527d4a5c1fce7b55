#include "weapons/ExplosionFX.h"

#include "weapons/ExplosiveFiller.h"

#include "core/HeightLookup.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

ExplosionFX::Variant ExplosionFX::ChooseVariant(float h, float y, bool hasWater, bool hasAir)
{
    if (h < 2.0f && y < 2.0f && hasWater) return Variant::Water;
    if (y - h > 2.0f && hasAir) return Variant::Air;
    return Variant::Ground;
}

float ExplosionFX::Scale(float tnt, float drawnFor)
{
    if (!(tnt > 0.0f) || !(drawnFor > 0.0f)) return 1.0f;
    return std::cbrt(tnt / drawnFor);
}

float ExplosionFX::GroundHeight() const
{
    const auto lookups = GetScene().FindObjectsOfType<HeightLookup>();
    return lookups.empty() ? 0.0f : lookups.front()->HeightAtPoint(GetTransform().Position());
}

void ExplosionFX::Explode(float tnt)
{
    engine::Transform& t = GetTransform();
    const float h = GroundHeight();
    const float y = t.Position().y;
    variant = ChooseVariant(h, y, water && waterExplosion, air && airExplosion);
    engine::SceneObject* chosen = variant == Variant::Water ? waterExplosion
                                  : variant == Variant::Air ? airExplosion
                                                            : groundExplosion;
    if (h < 2.0f) t.SetPosition(t.Position() - engine::Vector3(0.0f, h, 0.0f));
    scale = Scale(tnt, tntEquivalent);
    if (chosen) {
        chosen->GetTransform().SetLocalScale(engine::Vector3(scale));
        if (scale > 1.0f)
            for (engine::ParticleSystem* p : chosen->GetComponentsInChildren<engine::ParticleSystem>(true))
                p->simulationSpeed = 1.0f / scale;
        chosen->SetActive(true);
    }
    clip = audioClips.empty() ? std::string()
                              : audioClips[size_t(engine::Random::Shared().Range(0, int(audioClips.size())))];
    range = 0.0f;
    soundPlayed = false;
    GetScene().Destroy(&Object(), lifeTime);
}

void ExplosionFX::Update()
{
    if (soundPlayed) return;
    range += GetScene().GetTime().deltaTime * ExplosiveFiller::speedOfSound;
    engine::Vector3 listener;
    if (!listenerPosition || !listenerPosition(listener)) return;
    if (engine::Distance(listener, GetTransform().Position()) > range) return;
    soundPlayed = true;
    if (playSound) playSound(*this, clip);
}

void ExplosionFX::DeclareFields(engine::FieldList& f)
{
    f.Add("tntEquivalent", &ExplosionFX::tntEquivalent, engine::FieldRange::Positive(1e5));
    f.Add("groundExplosion", &ExplosionFX::groundExplosion);
    f.Add("water", &ExplosionFX::water);
    f.Add("waterExplosion", &ExplosionFX::waterExplosion);
    f.Add("air", &ExplosionFX::air);
    f.Add("airExplosion", &ExplosionFX::airExplosion);
    f.Add("audioClips", &ExplosionFX::audioClips);
}

} // namespace vyr
