#include "crew/CrewBody.h"

#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "crew/FootRest.h"

#include "engine/anim/HumanoidAnimator.h"
#include "engine/anim/PoseAnimator.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

using engine::HumanBone;

constexpr const char* kBodyName = "Body";

// The finger animator of one hand: its six finger bones, the four hand parameters.
engine::PoseAnimator* AddFingers(engine::Transform& handBone, const engine::HumanBones& bones, bool right,
                                 const CrewBodyDesc& desc)
{
    auto* pose = handBone.Object().AddComponent<engine::PoseAnimator>();
    const int first = int(right ? HumanBone::RightThumbProximal : HumanBone::LeftThumbProximal);
    for (int b = first; b < first + 6; ++b) pose->AddBone(*bones[size_t(b)]);
    for (size_t p = 0; p < CrewBodyDesc::kHandParameters.size(); ++p) {
        const int id = pose->AddParameter(std::string(CrewBodyDesc::kHandParameters[p]));
        for (const CrewBodyDesc::Turn& t : desc.hand[p])
            if (int(t.bone) >= first && int(t.bone) < first + 6) pose->AddKey(id, int(t.bone) - first, engine::Euler(t.euler));
    }
    pose->Advance(0.0f);
    return pose;
}

// A marker child of the body's root where the posed bone is.
engine::SceneObject* Marker(engine::SceneObject& root, const char* name, const engine::Transform& bone)
{
    engine::SceneObject* m = root.GetScene().CreateObject(name, &root.GetTransform());
    m->GetTransform().SetPositionAndRotation(bone.Position(), bone.Rotation());
    return m;
}

void SetLayer(engine::Transform& t, int layer)
{
    t.Object().SetLayer(layer);
    for (engine::Transform* child : t.Children()) SetLayer(*child, layer);
}

} // namespace

const CrewBodyMeshes& ShippedCrewBodyMeshes()
{
    static const CrewBodyMeshes meshes = BuildCrewBodyMeshes(CrewBodyDesc::Shipped());
    return meshes;
}

const std::shared_ptr<engine::Material>& CrewBodyMaterial()
{
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = engine::Material::Create("Crew Body", engine::Material::Shader::FullLit);
        m->smoothness = 0.15f;
        return m;
    }();
    return material;
}

CrewBody BuildCrewBody(engine::Transform& parent, const CrewBodyDesc& desc)
{
    CrewBody out;
    engine::Scene& scene = parent.Object().GetScene();
    engine::SceneObject* root = scene.CreateObject(kBodyName, &parent);
    out.root = root;
    const engine::HumanBones bones = engine::BuildHumanSkeleton(*root, desc.skeleton);

    out.animator = root->AddComponent<engine::HumanoidAnimator>();
    out.animator->Bind(bones, desc.skeleton.seat);
    for (const CrewBodyDesc::Turn& t : desc.seated)
        if (int(t.bone) < engine::kFirstFingerBone) out.animator->SetBase(int(t.bone), engine::Euler(t.euler));
    const int leaning = out.animator->AddParameter(std::string(CrewBodyDesc::kLeaning));
    for (const CrewBodyDesc::Turn& t : desc.leaning)
        if (int(t.bone) < engine::kFirstFingerBone) out.animator->AddKey(leaning, int(t.bone), engine::Euler(t.euler));
    out.rightFingers = AddFingers(*bones[size_t(HumanBone::RightHand)], bones, true, desc);
    out.leftFingers = AddFingers(*bones[size_t(HumanBone::LeftHand)], bones, false, desc);
    out.animator->Advance(0.0f);

    const CrewBodyMeshes meshes = &desc == &CrewBodyDesc::Shipped() ? ShippedCrewBodyMeshes() : BuildCrewBodyMeshes(desc);
    out.fullMesh = meshes.full;
    out.headLessMesh = meshes.headLess;
    out.renderer = root->AddComponent<engine::SkinnedMeshRenderer>();
    out.renderer->bones.assign(bones.begin(), bones.end());
    out.renderer->mesh = out.fullMesh;
    out.renderer->SetSharedMaterial(CrewBodyMaterial());

    out.rightHand = Marker(*root, "Right Hand", *bones[size_t(HumanBone::RightHand)]);
    out.leftHand = Marker(*root, "Left Hand", *bones[size_t(HumanBone::LeftHand)]);
    out.rightFoot = Marker(*root, "Right Foot", *bones[size_t(HumanBone::RightFoot)])->AddComponent<FootRest>();
    out.leftFoot = Marker(*root, "Left Foot", *bones[size_t(HumanBone::LeftFoot)])->AddComponent<FootRest>();
    SetLayer(root->GetTransform(), parent.Object().Layer());
    return out;
}

CrewBody AddCrewBody(CrewMember& crew)
{
    engine::Transform& place = crew.GetTransform();
    for (engine::Transform* child : place.Children())
        if (child->Object().Name() == kBodyName && child->Object().GetComponent<engine::HumanoidAnimator>()) return {};
    const CrewSeat* seat = crew.seats.empty() ? nullptr : crew.seats[size_t(std::clamp(crew.currentSeat, 0, int(crew.seats.size()) - 1))];
    const engine::Vector3 eyes =
        seat && seat->defaultPOV ? seat->defaultPOV->GetTransform().Position() : place.Position();
    CrewBody body = BuildCrewBody(place);
    engine::Transform& root = body.root->GetTransform();
    const engine::Vector3 eyesOffset = CrewBodyDesc::Shipped().skeleton.eyes;
    root.SetLocalPosition(place.InverseTransformPoint(eyes) - eyesOffset);
    if (animateCrewBody) animateCrewBody(crew, body);
    return body;
}

} // namespace vyr
