// The VR player's body in the game's flying scene: it follows the headset and the
// tracked hands — a free hand where the controller is, a hand on a control at that
// control's grip.

#include "CrewBodyFixture.h"
#include "vr/VrSceneFixture.h"

#include "player/PlayerManager.h"

#include "engine/math/Vector.h"

namespace {

using engine::HumanBone;
using engine::Vector3;
using engine::XrHand;

class VrBody : public vyrtest::VrSceneFixture {};

TEST_F(VrBody, TheVrPlayersBodyFollowsTheHeadsetAndTheTrackedHands)
{
    BuildVrScene();
    ASSERT_FALSE(HasFatalFailure());
    vyr::GameState::device = vyr::GameState::Device::VR;
    vyr::CrewMember* crew = vyr::PlayerManager::Crew();
    ASSERT_NE(crew, nullptr);
    const vyrtest::TestBody body = vyrtest::BodyOf(*crew);

    // Leaning 8 cm to the right and 5 cm down, the right hand on the stick, the left free.
    headset.SetHead({Vector3(0.08f, -0.05f, 0.0f), engine::kIdentityRotation});
    HandAt(XrHand::Right, vyr::CockpitControls::stickGrip, true);
    HandAt(XrHand::Left, Vector3(-0.22f, -0.2f, 0.2f), false);
    for (int i = 0; i < 90; ++i) Frame();
    ASSERT_NE(rig->handTarget[vyr::VyrVrRig::Right], nullptr) << "the right hand holds the stick";

    const engine::Transform& root = body.Root();
    const Vector3 headset = rig->head->GetTransform().Position();
    const Vector3 below = root.Parent()->TransformPoint(root.Parent()->InverseTransformPoint(headset) + Vector3(0.0f, -0.05f, 0.0f));
    EXPECT_LT(engine::Distance(root.Position(), below), 0.01f) << "the body's root just below the headset";
    const vyr::HandGrip* stick = rig->handGrip[vyr::VyrVrRig::Right];
    EXPECT_NE(stick, rig->xrGrip[vyr::VyrVrRig::Right]);
    EXPECT_LT(engine::Distance(body.Bone(HumanBone::RightHand), stick->Target(true).position), 0.01f) << "on the stick's grip";
    EXPECT_LT(engine::Distance(body.Bone(HumanBone::LeftHand), rig->hands[0]->GetTransform().Position()), 0.01f)
        << "where the controller is";
}

} // namespace
