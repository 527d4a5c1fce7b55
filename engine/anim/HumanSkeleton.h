#pragma once
// The humanoid skeleton: its bones, their parents, and the builder that makes a
// bone hierarchy of scene objects under a body's root.
//
// Reference pose. The skeleton is built in one reference pose, in which every bone's
// rotation equals the root's (a bone's frame is the body's frame: x to the body's
// right, y up, z forward) and the joints sit where the description puts them: head
// upright, arms straight forward at shoulder height with the palms down, legs
// straight down. A mesh skinned to the skeleton is modelled in that pose, and a
// bone's rotation is always read against it: a hand whose world rotation equals the
// body's has its fingers forward and its palm down, whatever pose it is in.
//
// The body's root is the head's place: a seated body is placed by its head (the eye
// point of a seat), and the torso hangs below it. Positions are in the root's frame.
//
// Fingers: a thumb, an index finger and the three other fingers as one (the flying
// gauntlet's mitten), each of two segments, on each hand.

#include "engine/math/Types.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

/// The four limbs that inverse kinematics places by their end.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftThumbProximal,
    LeftThumbDistal,
    LeftIndexProximal,
    LeftIndexDistal,
    LeftFingersProximal,
    LeftFingersDistal,
    RightThumbProximal,
    RightThumbDistal,
    RightIndexProximal,
    RightIndexDistal,
    RightFingersProximal,
    RightFingersDistal,
};
inline constexpr int kHumanBoneCount = int(HumanBone::RightFingersDistal) + 1;
/// Bones before this one make the body; from it on, the fingers.
inline constexpr int kFirstFingerBone = int(HumanBone::LeftThumbProximal);

/// The bone's parent; Hips (whose parent is the root) answers Hips.
HumanBone HumanBoneParent(HumanBone bone);
/// The bone's name, also the name of its scene object ("RightLowerArm").
std::string_view HumanBoneName(HumanBone bone);
/// The limb's end bone (a hand or a foot), middle (elbow, knee) and root (upper arm, leg).
HumanBone IKEndBone(AvatarIKGoal goal);
HumanBone IKMiddleBone(AvatarIKGoal goal);
HumanBone IKRootBone(AvatarIKGoal goal);
/// The same goal on the other side.
AvatarIKGoal Mirror(AvatarIKGoal goal);

using HumanBones = std::array<Transform*, kHumanBoneCount>;

/// The skeleton's proportions: every joint in the reference pose, in the root's frame (m).
struct HumanSkeletonDesc {
    std::array<Vector3, kHumanBoneCount> joint{};
    /// Where the eyes are (m, root frame): a seated body's camera point.
    Vector3 eyes{0.0f, 0.05f, 0.0f};
    /// Where the seated body rests on its seat (m, root frame: the seat pan under the
    /// parachute pack it sits on), carried by the hips.
    Vector3 seat{0.0f, -0.88f, 0.0f};
    /// Reach of the bones that end a chain (hand to fingertips, foot to toes, head to
    /// crown), along their own axis: for meshes and for aiming them.
    float handLength = 0.18f, footLength = 0.24f, headHeight = 0.22f;
    float fingerLength = 0.04f; ///< m, length of a distal finger segment

    /// An adult of 1.78 m, seated on a parachute pack: eyes 5 cm above the root, the seat
    /// 0.88 m below it.
    static HumanSkeletonDesc Default();
    /// True when every joint is finite and each bone has a length (no joint on its parent);
    /// otherwise `error` names the first bad bone.
    bool Validate(std::string& error) const;
};

/// Makes the bone objects (named as HumanBoneName) under `root` in the reference pose and
/// returns them; the root itself gets no component.
HumanBones BuildHumanSkeleton(SceneObject& root, const HumanSkeletonDesc& desc);

/// The bones of an already built hierarchy, found by name below `root`; a missing bone is null.
HumanBones FindHumanBones(Transform& root);

} // namespace engine
