#include "crew/ai/GunnerAwareness.h"

#include "crew/ai/AircraftState.h"
#include "core/GameState.h"
#include "weapons/Turret.h"

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

namespace vyr {

namespace {

// A gun on the ground moves with the map's one body: its own position is its node's,
// and it stands still.
bool OwnBody(const VyrComponent& c) { return c.rb && c.rb != GameState::MapRb(); }

engine::Vector3 BodyPosition(const VyrComponent& c)
{
    return OwnBody(c) ? c.rb->Position() : c.GetTransform().Position();
}

engine::Vector3 BodyVelocity(const VyrComponent& c) { return OwnBody(c) ? c.rb->Velocity() : engine::Vector3(0.0f); }

} // namespace

GunnerTargetingData::GunnerTargetingData(Turret& t, VyrAircraft& a) : turret(&t), target(&a)
{
    const engine::Vector3 targetPos = a.rb ? a.rb->Position() : a.GetTransform().Position();
    const engine::Vector3 targetVel = ai::VelocityOf(a);
    dir = targetPos - t.GetTransform().Position();
    distance = engine::Magnitude(dir);
    relativeVel = targetVel - BodyVelocity(t);
    closure = distance > 0.0f ? engine::Dot(relativeVel, dir) / distance : 0.0f;
    angularSpeed = engine::Angle(dir, dir + targetVel);
    aspectAngle = engine::Angle(dir, a.GetTransform().Forward());
}

float GunnerTargetPicker::TargetPrioGunner(const Turret& turret, VyrAircraft& target, const VyrAircraft* currentTarget)
{
    const engine::Vector3 targetPos = target.rb ? target.rb->Position() : target.GetTransform().Position();
    const engine::Vector3 to = targetPos - BodyPosition(turret);
    const float distance = engine::Magnitude(to);
    const engine::Vector3 u = distance > 0.0f ? to / distance : engine::kForward;
    float score = distance + (engine::Dot(target.GetTransform().Forward(), u) + 1.0f) * 300.0f +
                  (1.0f - engine::Dot(turret.FiringDirection(), u)) * 400.0f;
    score += (1.0f - turret.TargetAvailability(targetPos)) * unreachablePenalty;
    if (&target == currentTarget) score -= currentTargetBonus;
    return score;
}

VyrAircraft* GunnerTargetPicker::PickTargetGunner(const Turret& turret, const std::vector<VyrAircraft*>& targets,
                                                  const VyrAircraft* currentTarget)
{
    VyrAircraft* best = nullptr;
    float bestScore = 0.0f;
    for (VyrAircraft* t : targets) {
        if (!t || t->destroyed) continue;
        const float score = TargetPrioGunner(turret, *t, currentTarget);
        if (!best || score < bestScore) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}

} // namespace vyr
