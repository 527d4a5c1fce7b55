#pragma once
// Inverse kinematics for a limb of two bones (shoulder–elbow–wrist, hip–knee–ankle)
// and a head that looks at a point: the solver a humanoid body's animator runs after
// its pose, so that hands hold their grips, feet rest on their pedals and the head
// turns where its owner looks.
//
// SolveTwoBone places the middle joint in the plane of the root, the target and a
// hint (where the elbow or knee should point), so the limb bends the natural way.
// A target beyond full reach is met at full reach along the line to it; one nearer
// than the two bones can fold is met at the folded length. A hint on the line to the
// target, or a target at the root, falls back to a fixed bend direction: the
// solution is always finite.
//
// AimBone turns a bone (its transform) so that its rest axis points at a world point,
// the smallest rotation from where it points now, keeping its twist.

#include "engine/math/Types.h"

namespace engine {

class Transform;

struct TwoBoneSolution {
    Vector3 middle{0.0f}; ///< world: the elbow or knee
    Vector3 end{0.0f};    ///< world: the wrist or ankle (the target where reachable)
    bool reached = false; ///< the target is within the limb's reach
};

/// `root` the shoulder or hip; `upper`, `lower` the bones' lengths (m, > 0); `hint` a
/// point the middle joint bends toward; `fallbackBend` the bend direction when the
/// hint gives none (unit).
TwoBoneSolution SolveTwoBone(const Vector3& root, float upper, float lower, const Vector3& target, const Vector3& hint,
                             const Vector3& fallbackBend = Vector3(0.0f, 0.0f, -1.0f));

/// Turns `bone` so that its local `axis` (unit, the bone's rest direction) points at
/// `point` (world). Nothing happens when the point is at the bone.
void AimBone(Transform& bone, const Vector3& axis, const Vector3& point);

/// The rotation that looks from `eye` toward `point` with `up` as the up hint, turned
/// at most `maxYaw` and `maxPitch` degrees from `rest` (world rotation of the head
/// looking straight ahead): a head does not turn past its neck's limits.
Quaternion LimitedLook(const Quaternion& rest, const Vector3& eye, const Vector3& point, float maxYaw, float maxPitch);

} // namespace engine
