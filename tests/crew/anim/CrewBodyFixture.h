#pragma once
// A crew body for tests: the engine's skeleton and humanoid animator (with a "Leaning"
// parameter) under a crew member's node, two hand markers, two standing-foot markers,
// a resting grip on the thighs and the CrewAnimator that drives them.

#include "crew/CrewMember.h"
#include "crew/FootRest.h"
#include "crew/HandGrip.h"
#include "crew/anim/CrewAnimator.h"
#include "crew/anim/CrewHand.h"

#include "engine/anim/HumanSkeleton.h"
#include "engine/anim/HumanoidAnimator.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyrtest {

struct TestBody {
    vyr::CrewAnimator* body = nullptr;
    engine::HumanoidAnimator* animator = nullptr;
    int leaning = -1;

    engine::Vector3 Bone(engine::HumanBone b) const { return animator->Bone(b)->Position(); }
    engine::Transform& Root() const { return body->GetTransform(); }
};

inline TestBody MakeTestBody(engine::Scene& scene, vyr::CrewMember& crew)
{
    TestBody t;
    engine::SceneObject* root = scene.CreateObject("Body", &crew.GetTransform());
    const engine::HumanBones bones = engine::BuildHumanSkeleton(*root, engine::HumanSkeletonDesc::Default());
    t.animator = root->AddComponent<engine::HumanoidAnimator>();
    t.animator->Bind(bones);
    t.leaning = t.animator->AddParameter("Leaning");
    for (bool right : {true, false}) {
        engine::SceneObject* hand = scene.CreateObject(right ? "Right Hand" : "Left Hand", &root->GetTransform());
        hand->AddComponent<vyr::CrewHand>()->rightHand = right;
        engine::SceneObject* foot = scene.CreateObject(right ? "Right Foot" : "Left Foot", &root->GetTransform());
        foot->GetTransform().SetLocalPosition({right ? 0.12f : -0.12f, -1.35f, 0.3f});
        foot->AddComponent<vyr::FootRest>();
    }
    engine::SceneObject* rest = scene.CreateObject("Resting Grip", &root->GetTransform());
    rest->GetTransform().SetLocalPosition({0.0f, -0.8f, 0.3f});
    auto* restGrip = rest->AddComponent<vyr::HandGrip>();
    restGrip->rightPosOffset = {0.15f, 0.0f, 0.0f};
    restGrip->leftPosOffset = {-0.15f, 0.0f, 0.0f};
    t.body = root->AddComponent<vyr::CrewAnimator>();
    t.body->restingGrip = restGrip;
    return t;
}

} // namespace vyrtest
