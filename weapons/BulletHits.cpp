#include "weapons/BulletHits.h"

#include "core/SoundEvents.h"

#include "core/EffectLibrary.h"
#include "engine/assets/JsonReader.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

namespace vyr {

const std::string& BulletHits::EffectByMat(std::string_view material) const
{
    std::string_view name = material;
    if (const size_t at = name.find(" (Instance)"); at != std::string_view::npos) name = name.substr(0, at);
    if (name == "Wood" || name == "Wheel") return woodHit;
    if (name == "Sand") return sandHit;
    if (name == "Mud") return mudHit;
    if (name == "Stone") return stoneHit;
    if (name == "Metal") return metalHit;
    if (name == "Water") return waterHit;
    if (name.empty())
        engine::Debug::LogError("A collider has no surface material: the wood hit effect stands in", "BulletHits");
    else
        engine::Debug::LogError("The surface material " + std::string(name) + " has no hit effect: the wood one stands in",
                                "BulletHits");
    return woodHit;
}

void BulletHits::Spawn(engine::Scene& scene, const std::string& id, const engine::Vector3& position,
                       const engine::Quaternion& rotation, engine::Transform* parent, bool permanent)
{
    if (id.empty()) return;
    engine::SceneObject* effect = EffectLibrary::Spawn(scene, id, position, rotation, nullptr);
    if (!effect) return;
    if (parent) effect->GetTransform().SetParent(parent, true);
    if (!permanent) scene.Destroy(effect, effectLifetime);
}

void BulletHits::CreateHit(engine::Scene& scene, std::string_view material, const engine::Vector3& position,
                           const engine::Quaternion& rotation, engine::Transform* parent) const
{
    Spawn(scene, EffectByMat(material), position, rotation, parent, false);
}

void BulletHits::AircraftHit(engine::Scene& scene, bool incendiary, const engine::Vector3& position,
                             const engine::Vector3& normal, engine::Transform* parent) const
{
    const engine::Vector3 n = engine::Normalized(normal);
    const engine::Quaternion facing = engine::LookRotation(n);
    Spawn(scene, incendiary ? incendiaryHit : metalHit, position, facing, parent, false);
    Spawn(scene, bulletHole, position + n * 0.05f, engine::LookRotation(-n), parent, true);
    SoundEvents::Hit(position, metalClips);
    engine::Random& random = engine::Random::Shared();
    for (float c = debrisChance; c > 0.0f; c -= 1.0f)
        if (c >= 1.0f || c > random.Value()) Spawn(scene, debris, position, facing, nullptr, false);
}

BulletHits BulletHits::Load(const engine::JsonReader& r)
{
    BulletHits h;
    r.Read("mudHit", h.mudHit);
    r.Read("sandHit", h.sandHit);
    r.Read("stoneHit", h.stoneHit);
    r.Read("woodHit", h.woodHit);
    r.Read("metalHit", h.metalHit);
    r.Read("waterHit", h.waterHit);
    r.Read("explosiveHit", h.explosiveHit);
    r.Read("incendiaryHit", h.incendiaryHit);
    r.Read("debris", h.debris);
    r.Read("bulletHole", h.bulletHole);
    r.ReadInRange("debrisChance", h.debrisChance, 0.0f, 10.0f);
    r.Read("explosion", h.explosion);
    r.Read("metalClips", h.metalClips);
    r.Read("explosionClips", h.explosionClips);
    r.ReportUnknownFields({"mudHit", "sandHit", "stoneHit", "woodHit", "metalHit", "waterHit", "explosiveHit",
                           "incendiaryHit", "debris", "bulletHole", "debrisChance", "explosion", "metalClips",
                           "explosionClips"});
    return h;
}

} // namespace vyr
