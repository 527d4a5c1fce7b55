#include "engine/anim/HumanoidAnimator.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <cassert>
#include <cmath>

namespace engine {

namespace {

bool IsArm(AvatarIKGoal goal) { return goal == AvatarIKGoal::LeftHand || goal == AvatarIKGoal::RightHand; }
bool IsRight(AvatarIKGoal goal) { return goal == AvatarIKGoal::RightHand || goal == AvatarIKGoal::RightFoot; }

float Weight(float w) { return std::isfinite(w) ? Clamp01(w) : 0.0f; }

} // namespace

void HumanoidAnimator::Bind(const HumanBones& bones, const Vector3& seat)
{
    for (Transform* bone : bones)
        if (!bone) return; // an incomplete hierarchy stays unbound and unposed
    assert(BoneCount() == 0 && "a humanoid animator is bound once");
    bones_ = bones;
    for (int i = 0; i < kFirstFingerBone; ++i) AddBone(*bones[size_t(i)]);

    Transform& root = GetTransform();
    for (int g = 0; g < kAvatarIKGoalCount; ++g) {
        const AvatarIKGoal goal = AvatarIKGoal(g);
        Transform* upper = Bone(IKRootBone(goal));
        Transform* middle = Bone(IKMiddleBone(goal));
        Transform* end = Bone(IKEndBone(goal));
        Limb& limb = limbs_[size_t(g)];
        limb.upper = Distance(upper->Position(), middle->Position());
        limb.lower = Distance(middle->Position(), end->Position());
        limb.upperAxis = Normalized(middle->LocalPosition());
        limb.lowerAxis = Normalized(end->LocalPosition());
        const float side = IsRight(goal) ? 1.0f : -1.0f;
        // A straight limb bends the natural way: elbows out, down and back; knees up and forward.
        limb.fallbackBend = IsArm(goal) ? Normalized(Vector3(0.4f * side, -1.0f, -0.3f))
                                        : Normalized(Vector3(0.1f * side, 0.5f, 1.0f));
    }
    headReference_ = root.InverseTransformPoint(Bone(HumanBone::Head)->Position());
    seatToHead_ = Normalized(headReference_ - seat);
    seatInHips_ = Bone(HumanBone::Hips)->InverseTransformPoint(root.TransformPoint(seat));
    bound_ = true;
}

void HumanoidAnimator::SetIKPosition(AvatarIKGoal goal, const Vector3& world) { goals_[size_t(goal)].position = world; }
void HumanoidAnimator::SetIKPositionWeight(AvatarIKGoal goal, float weight)
{
    goals_[size_t(goal)].positionWeight = Weight(weight);
}
void HumanoidAnimator::SetIKRotation(AvatarIKGoal goal, const Quaternion& world)
{
    goals_[size_t(goal)].rotation = Normalized(world);
}
void HumanoidAnimator::SetIKRotationWeight(AvatarIKGoal goal, float weight)
{
    goals_[size_t(goal)].rotationWeight = Weight(weight);
}
void HumanoidAnimator::SetIKHintPosition(AvatarIKGoal goal, const Vector3& world) { goals_[size_t(goal)].hint = world; }
void HumanoidAnimator::SetIKHintPositionWeight(AvatarIKGoal goal, float weight)
{
    goals_[size_t(goal)].hintWeight = Weight(weight);
}
void HumanoidAnimator::SetLookAtWeight(float weight) { lookWeight_ = Weight(weight); }

void HumanoidAnimator::Advance(float dt)
{
    if (!bound_) return;
    PoseAnimator::Advance(dt);
    HangTorso();
    if (ikPass_) ikPass_();
    for (int g = 0; g < kAvatarIKGoalCount; ++g) SolveLimb(AvatarIKGoal(g));
    LookAt();
}

void HumanoidAnimator::LateUpdate() { Advance(GetScene().GetTime().deltaTime); }

Vector3 HumanoidAnimator::SeatPoint() const
{
    return bound_ ? Bone(HumanBone::Hips)->TransformPoint(seatInHips_) : GetTransform().Position();
}

void HumanoidAnimator::HangTorso()
{
    // The pose bends the spine; turning the hips so that the head comes back straight above
    // the seat point, then moving them so that the head is at its reference place, keeps the
    // eyes on the root and the seat on the line from the head down the body.
    Transform& hips = *Bone(HumanBone::Hips);
    const Transform& root = GetTransform();
    const Vector3 head = root.InverseTransformPoint(Bone(HumanBone::Head)->Position());
    const Vector3 seat = root.InverseTransformPoint(hips.TransformPoint(seatInHips_));
    const Vector3 v = head - seat;
    const float length = Magnitude(v);
    if (!(length > 1e-4f)) return;
    const Quaternion turn = FromToRotation(v, seatToHead_);
    // The hips turn about the seat point, which then slides along the line under the head.
    const Vector3 hipsFromSeat = turn * (hips.LocalPosition() - seat);
    hips.SetLocalRotation(Normalized(turn * hips.LocalRotation()));
    hips.SetLocalPosition(headReference_ - seatToHead_ * length + hipsFromSeat);
}

void HumanoidAnimator::SolveLimb(AvatarIKGoal goal)
{
    const Goal& g = goals_[size_t(goal)];
    const Limb& limb = limbs_[size_t(goal)];
    Transform& upper = *Bone(IKRootBone(goal));
    Transform& middle = *Bone(IKMiddleBone(goal));
    Transform& end = *Bone(IKEndBone(goal));
    if (g.positionWeight > 0.0f && IsFinite(g.position)) {
        const Vector3 posedMiddle = middle.Position();
        const Vector3 target = Lerp(end.Position(), g.position, g.positionWeight);
        const Vector3 hint =
            g.hintWeight > 0.0f && IsFinite(g.hint) ? Lerp(posedMiddle, g.hint, g.hintWeight) : posedMiddle;
        const TwoBoneSolution s = SolveTwoBone(upper.Position(), limb.upper, limb.lower, target, hint,
                                               GetTransform().TransformDirection(limb.fallbackBend));
        AimBone(upper, limb.upperAxis, s.middle);
        AimBone(middle, limb.lowerAxis, s.end);
    }
    if (g.rotationWeight > 0.0f) end.SetRotation(Slerp(end.Rotation(), g.rotation, g.rotationWeight));
}

void HumanoidAnimator::LookAt()
{
    if (!(lookWeight_ > 0.0f) || !IsFinite(lookAt_)) return;
    Transform& neck = *Bone(HumanBone::Neck);
    Transform& head = *Bone(HumanBone::Head);
    const Quaternion posed = head.Rotation();
    const Quaternion look =
        Slerp(posed, LimitedLook(posed, head.Position(), lookAt_, maxLookYaw, maxLookPitch), lookWeight_);
    // The neck takes a share of the turn, the head the rest: the turn does not snap at one joint.
    const Quaternion turn = look * Inverse(posed);
    neck.SetRotation(Normalized(Slerp(kIdentityRotation, turn, neckShare) * neck.Rotation()));
    head.SetRotation(look);
}

} // namespace engine
