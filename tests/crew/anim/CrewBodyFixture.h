#pragma once
// The crew body of the game for tests: BuildCrewBody's (through AddCrewBody, so the
// crew animation's seam attaches its CrewAnimator when installed — RegisterAllComponents
// installs it), with its animator and its "Leaning" parameter.

#include "crew/CrewBody.h"
#include "crew/CrewMember.h"
#include "crew/FootRest.h"
#include "crew/HandGrip.h"
#include "crew/anim/CrewAnimator.h"
#include "crew/anim/CrewHand.h"

#include "engine/anim/HumanSkeleton.h"
#include "engine/anim/HumanoidAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace vyrtest {

struct TestBody {
    vyr::CrewAnimator* body = nullptr;
    engine::HumanoidAnimator* animator = nullptr;
    int leaning = -1;

    engine::Vector3 Bone(engine::HumanBone b) const { return animator->Bone(b)->Position(); }
    engine::Transform& Root() const { return body->GetTransform(); }
};

/// The crew member's body: the one it has, or a new one from the game's builder.
inline TestBody BodyOf(vyr::CrewMember& crew)
{
    TestBody t;
    auto find = [&] {
        for (engine::Transform* c : crew.GetTransform().Children())
            if (auto* b = c->Object().GetComponent<vyr::CrewAnimator>()) t.body = b;
    };
    find();
    if (!t.body) {
        const vyr::CrewBody made = vyr::AddCrewBody(crew);
        find();
        if (!t.body) t.body = vyr::CrewAnimator::Animate(crew, made);
    }
    EXPECT_NE(t.body, nullptr) << crew.Object().Name();
    if (!t.body) return t;
    t.animator = t.body->animator;
    t.leaning = t.animator ? t.animator->ParameterId("Leaning") : -1;
    return t;
}

} // namespace vyrtest
