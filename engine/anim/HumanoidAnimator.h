#pragma once
// HumanoidAnimator: the animator on a humanoid body's root. Once per frame (its
// LateUpdate, after every Update has placed the body; or by an explicit Advance) it
//   1. poses the body from its parameters (a PoseAnimator over the body bones; the
//      fingers belong to each hand's own PoseAnimator and are never touched here);
//   2. keeps the head where the reference pose has it and hangs the torso below it,
//      the seat point straight under the head: a seated body is placed by its head and
//      its seat, so a bent back shortens the distance between them;
//   3. calls the IK pass, where the game sets its goals for this frame;
//   4. applies the goals: each arm and leg with a two-bone solve toward its goal
//      (blended from the pose by the position weight; the elbow or knee bends toward
//      its hint, by default where the pose has it), the hand or foot turned to its goal
//      rotation by the rotation weight, and the head (and, for a share, the neck)
//      turned toward the look-at point within the neck's limits, by the look weight.
// Goals and weights stay as last set; a weight of 0 leaves that part as posed.
//
// Rotations of goals are world rotations of the hand or foot bone, read against the
// reference pose (engine/anim/HumanSkeleton.h): a goal equal to the body's rotation
// holds the hand with its fingers forward and its palm down.
//
// Nothing allocates once bound: Advance and the setters run on fixed arrays.

#include "engine/anim/HumanSkeleton.h"
#include "engine/anim/PoseAnimator.h"

#include <array>
#include <functional>

namespace engine {

class HumanoidAnimator : public PoseAnimator {
public:
    /// Neck limits of the look-at (degrees from the posed head) and the neck's share of it.
    float maxLookYaw = 80.0f, maxLookPitch = 55.0f, neckShare = 0.35f;

    HumanoidAnimator() = default;

    /// Takes the bones (all of them present: BuildHumanSkeleton's) and their current pose as
    /// the reference pose; the body bones (Hips to RightFoot) become driven bones, with
    /// AddBone index = int(HumanBone). `seat` (root frame) is where the body rests.
    void Bind(const HumanBones& bones, const Vector3& seat = HumanSkeletonDesc{}.seat);
    /// The seat point as posed (world): the distance from the root to it is 0.88 m upright
    /// (the default skeleton) and shrinks as the back bends.
    Vector3 SeatPoint() const;
    bool Bound() const { return bound_; }

    Transform* Bone(HumanBone bone) const { return bones_[size_t(bone)]; }
    /// Bone's driven index for AddKey / SetBase (body bones only).
    static int BoneIndex(HumanBone bone) { return int(bone); }

    void SetIKPosition(AvatarIKGoal goal, const Vector3& world);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& world);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    /// Where the elbow or knee should point (world); weight 0 (the default) uses the pose's.
    void SetIKHintPosition(AvatarIKGoal goal, const Vector3& world);
    void SetIKHintPositionWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[size_t(goal)].position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[size_t(goal)].rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[size_t(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[size_t(goal)].rotationWeight; }

    void SetLookAtPosition(const Vector3& world) { lookAt_ = world; }
    void SetLookAtWeight(float weight);
    Vector3 LookAtPosition() const { return lookAt_; }

    /// Called each update after the pose and before the goals are applied.
    void SetIKPass(std::function<void()> pass) { ikPass_ = std::move(pass); }

    /// Upper and lower bone lengths of a limb (m), from the reference pose.
    float UpperLength(AvatarIKGoal goal) const { return limbs_[size_t(goal)].upper; }
    float LowerLength(AvatarIKGoal goal) const { return limbs_[size_t(goal)].lower; }

    /// Pose, IK pass, goals (see above). Does nothing until bound.
    void Advance(float dt) override;

    void LateUpdate() override;

private:
    struct Goal {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 hint{0.0f};
        float positionWeight = 0.0f, rotationWeight = 0.0f, hintWeight = 0.0f;
    };
    struct Limb {
        float upper = 0.0f, lower = 0.0f;
        Vector3 upperAxis{0.0f}, lowerAxis{0.0f}; ///< local: each bone toward its child
        Vector3 fallbackBend{0.0f};               ///< root frame: bend for a straight limb
    };

    void HangTorso();
    void SolveLimb(AvatarIKGoal goal);
    void LookAt();

    HumanBones bones_{};
    std::array<Goal, kAvatarIKGoalCount> goals_{};
    std::array<Limb, kAvatarIKGoalCount> limbs_{};
    Vector3 headReference_{0.0f}; ///< root frame: the head joint in the reference pose
    Vector3 seatToHead_{0.0f, 1.0f, 0.0f}; ///< root frame, unit: seat to head in the reference pose
    Vector3 seatInHips_{0.0f};             ///< the seat point in the hips' frame
    Vector3 lookAt_{0.0f};
    float lookWeight_ = 0.0f;
    std::function<void()> ikPass_;
    bool bound_ = false;
};

} // namespace engine
