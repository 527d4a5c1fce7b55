#include "weapons/CrashEffect.h"

#include "core/EffectLibrary.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "core/VyrModule.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "flight/VyrAirframe.h"

#include <algorithm>

namespace vyr {

float CrashEffect::ImpactG(const engine::Vector3& acceleration, float heightAboveGround, float verticalVelocity,
                           float fixedDelta)
{
    const float threshold = minGThreshold * gravity;
    if (engine::SqrMagnitude(acceleration) > mult * threshold * threshold && heightAboveGround < maxAccelerationHeight)
        return engine::Magnitude(acceleration) / (mult * gravity);
    if (verticalVelocity < 0.0f) {
        const float timeToGround = heightAboveGround / -verticalVelocity;
        if (timeToGround > 0.0f && timeToGround < sinkSteps * fixedDelta) {
            const float c = sinkFactor * -verticalVelocity;
            if (c > sinkThreshold) return c;
        }
    }
    return 0.0f;
}

void CrashEffect::FixedUpdate()
{
    const engine::Time& time = GetScene().GetTime();
    if (crashed || time.timeScale == 0.0f || !rb) return;
    // The air data measure the acceleration in the aircraft's axes: its length is the same.
    const engine::Vector3 acceleration = data ? data->acceleration() : engine::Vector3(0.0f);
    const float g = ImpactG(acceleration, HeightAboveGround(), rb->Velocity().y, time.fixedDeltaTime);
    if (g > 0.0f) Crash(g);
}

void CrashEffect::Crash(float g)
{
    if (crashed) return;
    crashed = true;
    const bool water = Altitude() - HeightAboveGround() <= 1.0f;
    if (vyrObject) vyrObject->MarkDestroyed(water ? "sea impact" : "ground impact");

    if (g > explosionG) {
        const engine::Vector3 position = GetTransform().Position();
        if (!water)
            EffectLibrary::Spawn(GetScene(), groundExplosion, engine::Vector3(0.0f), engine::kIdentityRotation,
                                 &GetTransform());
        else
            EffectLibrary::Spawn(GetScene(), waterSplash, engine::Vector3(position.x, 0.05f, position.z),
                                 engine::kIdentityRotation);
    }
    if (!complex) return;

    // Only the crew still registered on the aircraft: those who bailed out left with their
    // parachutes (and their lists) before the impact.
    engine::Random& random = engine::Random::Shared();
    for (VyrModule* m : complex->modules) {
        if (!m->IsCrew()) continue;
        const float hurt = (g * random.Range(0.9f, 1.1f) - humanGTolerance) / (humanGLethal - humanGTolerance);
        m->DamageIntegrity(std::clamp(hurt, 0.0f, 1.0f));
    }

    if (!isPlayerAircraft || !isPlayerAircraft(*complex)) return;
    // Ripping a section detaches it and shrinks the list under the loop.
    ripScratch_.assign(complex->airframes.begin(), complex->airframes.end());
    for (VyrAirframe* a : ripScratch_)
        if (a->complex == complex && g > airframeGTolerance * random.Range(0.8f, 1.2f)) a->Rip();
}

float CrashEffect::HeightAboveGround() const
{
    return data ? data->relativeAltitude.Get() : GetTransform().Position().y;
}

float CrashEffect::Altitude() const { return data ? data->altitude.Get() : GetTransform().Position().y; }

void CrashEffect::DeclareFields(engine::FieldList& f)
{
    VyrComponent::DeclareFields(f);
    f.Add("groundExplosion", &CrashEffect::groundExplosion);
    f.Add("waterSplash", &CrashEffect::waterSplash);
}

} // namespace vyr
