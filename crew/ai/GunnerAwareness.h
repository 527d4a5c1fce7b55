#pragma once
// The gunner's side of situational awareness: the geometry between a turret and its
// target at one aiming step, and the gunner's target choice.
//
// A gunner prefers targets near it, coming at it, and where its gun already points:
// score = distance + (target forward · u + 1) × 300 + (1 − firing direction · u) × 400,
// u the unit direction from the turret's body to the target's, less 200 for the
// current target. The mount's reach enters as a penalty: a target the turret cannot
// bear on at all (TargetAvailability 0) scores unreachablePenalty more, so lower
// scores still win and a reachable target is always taken first. Destroyed aircraft
// are never picked.

#include "engine/math/Types.h"

#include <vector>

namespace vyr {

class Turret;
class VyrAircraft;

struct GunnerTargetingData {
    Turret* turret = nullptr;
    VyrAircraft* target = nullptr;
    float distance = 0.0f;            ///< m
    float closure = 0.0f;             ///< m/s, positive while the range opens
    engine::Vector3 dir{0.0f};        ///< target body position − turret position, m
    engine::Vector3 relativeVel{0.0f}; ///< target body velocity − the turret's body velocity, m/s
    float angularSpeed = 0.0f;        ///< degrees the line of sight swings in 1 s from the target's motion
    float aspectAngle = 0.0f;         ///< degrees between dir and the target's forward

    /// Every field from the turret's node and body and the target's body.
    GunnerTargetingData(Turret& turret, VyrAircraft& target);
};

class GunnerTargetPicker {
public:
    static constexpr float currentTargetBonus = 200.0f;
    static constexpr float unreachablePenalty = 2000.0f;

    /// The lowest TargetPrioGunner among the live targets, or null.
    static VyrAircraft* PickTargetGunner(const Turret& turret, const std::vector<VyrAircraft*>& targets,
                                         const VyrAircraft* currentTarget);
    static float TargetPrioGunner(const Turret& turret, VyrAircraft& target, const VyrAircraft* currentTarget);
};

} // namespace vyr
