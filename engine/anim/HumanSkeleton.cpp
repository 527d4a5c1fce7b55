#include "engine/anim/HumanSkeleton.h"

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cassert>

namespace engine {

namespace {

using B = HumanBone;

constexpr std::array<B, kHumanBoneCount> kParent = {
    B::Hips,          B::Hips,          B::Spine,          B::Chest,         B::Neck,
    B::Chest,         B::LeftUpperArm,  B::LeftLowerArm,   B::Chest,         B::RightUpperArm,
    B::RightLowerArm, B::Hips,          B::LeftUpperLeg,   B::LeftLowerLeg,  B::Hips,
    B::RightUpperLeg, B::RightLowerLeg, B::LeftHand,       B::LeftThumbProximal, B::LeftHand,
    B::LeftIndexProximal, B::LeftHand,  B::LeftFingersProximal, B::RightHand, B::RightThumbProximal,
    B::RightHand,     B::RightIndexProximal, B::RightHand, B::RightFingersProximal,
};

constexpr std::array<std::string_view, kHumanBoneCount> kName = {
    "Hips",          "Spine",          "Chest",          "Neck",          "Head",
    "LeftUpperArm",  "LeftLowerArm",   "LeftHand",       "RightUpperArm", "RightLowerArm",
    "RightHand",     "LeftUpperLeg",   "LeftLowerLeg",   "LeftFoot",      "RightUpperLeg",
    "RightLowerLeg", "RightFoot",      "LeftThumbProximal", "LeftThumbDistal", "LeftIndexProximal",
    "LeftIndexDistal", "LeftFingersProximal", "LeftFingersDistal", "RightThumbProximal", "RightThumbDistal",
    "RightIndexProximal", "RightIndexDistal", "RightFingersProximal", "RightFingersDistal",
};

struct LimbBones {
    B root, middle, end;
};
constexpr std::array<LimbBones, kAvatarIKGoalCount> kLimb = {{
    {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot},
    {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
    {B::RightUpperArm, B::RightLowerArm, B::RightHand},
}};

// A bone's objects are made parent first: the enumeration lists parents before children.
static_assert([] {
    for (int i = 1; i < kHumanBoneCount; ++i)
        if (int(kParent[size_t(i)]) >= i) return false;
    return true;
}());

} // namespace

HumanBone HumanBoneParent(HumanBone bone) { return kParent[size_t(bone)]; }
std::string_view HumanBoneName(HumanBone bone) { return kName[size_t(bone)]; }
HumanBone IKEndBone(AvatarIKGoal goal) { return kLimb[size_t(goal)].end; }
HumanBone IKMiddleBone(AvatarIKGoal goal) { return kLimb[size_t(goal)].middle; }
HumanBone IKRootBone(AvatarIKGoal goal) { return kLimb[size_t(goal)].root; }

AvatarIKGoal Mirror(AvatarIKGoal goal)
{
    switch (goal) {
    case AvatarIKGoal::LeftFoot: return AvatarIKGoal::RightFoot;
    case AvatarIKGoal::RightFoot: return AvatarIKGoal::LeftFoot;
    case AvatarIKGoal::LeftHand: return AvatarIKGoal::RightHand;
    case AvatarIKGoal::RightHand: return AvatarIKGoal::LeftHand;
    }
    return goal;
}

HumanSkeletonDesc HumanSkeletonDesc::Default()
{
    HumanSkeletonDesc d;
    auto set = [&](B bone, Vector3 p) { d.joint[size_t(bone)] = p; };
    // Torso: the hip joints 18 cm above the seat (a 10 cm pack under the buttocks), the
    // head's pivot behind and below the eyes.
    set(B::Hips, {0.0f, -0.70f, -0.05f});
    set(B::Spine, {0.0f, -0.58f, -0.06f});
    set(B::Chest, {0.0f, -0.40f, -0.07f});
    set(B::Neck, {0.0f, -0.17f, -0.07f});
    set(B::Head, {0.0f, -0.07f, -0.06f});
    // Legs straight down, 0.44 m thigh, 0.43 m shin.
    for (float side : {-1.0f, 1.0f}) {
        const bool right = side > 0.0f;
        set(right ? B::RightUpperLeg : B::LeftUpperLeg, {0.10f * side, -0.72f, -0.05f});
        set(right ? B::RightLowerLeg : B::LeftLowerLeg, {0.10f * side, -1.16f, -0.05f});
        set(right ? B::RightFoot : B::LeftFoot, {0.10f * side, -1.59f, -0.05f});
        // Arms straight forward at the shoulders, 0.30 m upper arm, 0.27 m forearm.
        const float x = 0.19f * side;
        set(right ? B::RightUpperArm : B::LeftUpperArm, {x, -0.22f, -0.07f});
        set(right ? B::RightLowerArm : B::LeftLowerArm, {x, -0.22f, 0.23f});
        set(right ? B::RightHand : B::LeftHand, {x, -0.22f, 0.50f});
        // The thumb on the inner side, a little below the palm.
        set(right ? B::RightThumbProximal : B::LeftThumbProximal, {x - 0.035f * side, -0.235f, 0.53f});
        set(right ? B::RightThumbDistal : B::LeftThumbDistal, {x - 0.045f * side, -0.235f, 0.57f});
        set(right ? B::RightIndexProximal : B::LeftIndexProximal, {x - 0.025f * side, -0.22f, 0.595f});
        set(right ? B::RightIndexDistal : B::LeftIndexDistal, {x - 0.025f * side, -0.22f, 0.635f});
        set(right ? B::RightFingersProximal : B::LeftFingersProximal, {x + 0.012f * side, -0.22f, 0.595f});
        set(right ? B::RightFingersDistal : B::LeftFingersDistal, {x + 0.012f * side, -0.22f, 0.635f});
    }
    return d;
}

bool HumanSkeletonDesc::Validate(std::string& error) const
{
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const B bone = B(i);
        if (!IsFinite(joint[size_t(i)])) {
            error = std::string(HumanBoneName(bone)) + ": joint is not finite";
            return false;
        }
        if (i > 0 && Distance(joint[size_t(i)], joint[size_t(HumanBoneParent(bone))]) < 0.005f) {
            error = std::string(HumanBoneName(bone)) + ": joint on its parent's";
            return false;
        }
    }
    if (!IsFinite(eyes) || !IsFinite(seat) || !(handLength > 0.0f) || !(footLength > 0.0f) || !(headHeight > 0.0f) ||
        !(fingerLength > 0.0f)) {
        error = "eyes or end lengths not finite and positive";
        return false;
    }
    return true;
}

HumanBones BuildHumanSkeleton(SceneObject& root, const HumanSkeletonDesc& desc)
{
    HumanBones bones{};
    Scene& scene = root.GetScene();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const B bone = B(i);
        Transform* parent = i == 0 ? &root.GetTransform() : bones[size_t(HumanBoneParent(bone))];
        SceneObject* obj = scene.CreateObject(std::string(HumanBoneName(bone)), parent);
        const Vector3 parentJoint = i == 0 ? Vector3(0.0f) : desc.joint[size_t(HumanBoneParent(bone))];
        // Every rotation is the root's in the reference pose, so local offsets are root-frame ones.
        obj->GetTransform().SetLocalPosition(desc.joint[size_t(i)] - parentJoint);
        obj->GetTransform().SetLocalRotation(kIdentityRotation);
        bones[size_t(i)] = &obj->GetTransform();
    }
    return bones;
}

HumanBones FindHumanBones(Transform& root)
{
    HumanBones bones{};
    for (int i = 0; i < kHumanBoneCount; ++i) {
        // Each bone is looked for below its parent: names are unique only along a path.
        const B bone = B(i);
        Transform* parent = i == 0 ? &root : bones[size_t(HumanBoneParent(bone))];
        if (!parent) continue;
        const std::string name(HumanBoneName(bone));
        for (Transform* child : parent->Children())
            if (child->Object().Name() == name) {
                bones[size_t(i)] = child;
                break;
            }
    }
    return bones;
}

} // namespace engine
