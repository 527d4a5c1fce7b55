// The crew's bodies in a scene: a gunner on a bare aircraft whose gun grip can be torn
// off with its part; his body's placement and lean, his hands, feet and head.

#include "CrewBodyFixture.h"
#include "crew/CrewFixture.h"

#include "core/Features.h"
#include "player/PlayerManager.h"
#include "core/VyrPart.h"

#include "camera/PlayerCamera.h"
#include "core/GameState.h"

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

using engine::AvatarIKGoal;
using engine::HumanBone;
using engine::Vector3;

class CrewBody : public vyrtest::CrewFixture {
protected:
    CrewBody()
    {
        nlohmann::json t = nlohmann::json::parse(R"({
          "name": "Cart", "layer": 9,
          "components": [ { "type": "VyrAircraft" } ],
          "children": [
            { "name": "Hull", "position": [0, 0, 2],
              "components": [ { "type": "VyrPart", "emptyMass": 500 }, { "type": "BoxCollider", "size": [1, 1, 1] } ] },
            { "name": "Gun Part", "position": [0.05, 0.4, 0.35],
              "components": [ { "type": "VyrPart", "emptyMass": 20 }, { "type": "BoxCollider", "size": [0.1, 0.1, 0.4] } ],
              "children": [ { "name": "Gun Grip",
                              "components": [ { "type": "HandGrip", "rightPosOffset": [0.08, 0, 0], "leftPosOffset": [-0.12, 0.05, 0.1],
                                                "rightEulerOffset": [0, 0, -90], "grip": 1, "trigger": 0.5 } ] } ] },
            { "name": "Stick", "position": [0, 0.35, 0.45], "components": [ { "type": "HandGrip" } ] },
            { "name": "Pedal L", "position": [-0.15, -0.45, 0.6], "components": [ { "type": "FootRest" } ] },
            { "name": "Pedal R", "position": [0.15, -0.45, 0.6], "components": [ { "type": "FootRest" } ] },
            { "name": "Gunner", "position": [0, 0.7, 0],
              "components": [
                { "type": "CrewMember", "material": { "hp": 15 }, "seats": [ "Gunner" ] },
                { "type": "CrewSeat", "defaultPOV": "Gunner/Eyes", "seatPoint": "Gunner/Seat Point",
                  "rightHandGrip": "Gun Part/Gun Grip", "leftHandGrip": "Gun Part/Gun Grip",
                  "rightFootRest": "Pedal R", "leftFootRest": "Pedal L" } ],
              "children": [ { "name": "Eyes", "position": [0, 0.03, 0.08] }, { "name": "Seat Point", "position": [0, -0.85, -0.12] } ] }
          ] })");
        engine::SceneObject* o = Build(t, {0.0f, 500.0f, 0.0f});
        aircraft = o->GetComponent<vyr::VyrAircraft>();
        aircraft->Initialize();
        aircraft->rb->SetUseGravity(false);
        Place(*aircraft, {0.0f, 500.0f, 0.0f}, kMiniVelocity);
        crew = aircraft->crew.front();
        seat = crew->Seat();
        body = vyrtest::BodyOf(*crew);
    }

    vyr::HandGrip* Grip(const char* path) const
    {
        const engine::Transform* t = aircraft->GetTransform().Find(path);
        return t ? t->Object().GetComponent<vyr::HandGrip>() : nullptr;
    }

    vyr::VyrAircraft* aircraft = nullptr;
    vyr::CrewMember* crew = nullptr;
    vyr::CrewSeat* seat = nullptr;
    vyrtest::TestBody body;
    engine::test::TestFolder folder;
    engine::SettingsStore store{folder / "settings.json", [](const std::string&) {}};
};

// The body settles with its root just below the eyes, upright from the seat point to the
// head, leaning as the distance says; the hands hold the gun grip (within 1 cm), the
// feet rest on the pedals, the fingers close as the grip asks.
TEST_F(CrewBody, TheBodySitsInItsSeatWithHandsOnTheGripsAndFeetOnThePedals)
{
    Run(2.0f);
    const engine::Transform& root = body.Root();
    const Vector3 head = seat->HeadPosition(false);
    EXPECT_LT(engine::Distance(root.Position(), head + aircraft->GetTransform().Up() * -0.05f), 0.01f);
    EXPECT_GT(engine::Dot(root.Up(), engine::Normalized(root.Position() - seat->SeatPosition())), 0.999f);
    EXPECT_NEAR(body.animator->GetFloat(body.leaning),
                vyr::CrewAnimator::Leaning(engine::Distance(root.Position(), seat->SeatPosition())), 1e-4f);

    vyr::HandGrip* gun = Grip("Gun Part/Gun Grip");
    for (bool right : {true, false}) {
        const HumanBone hand = right ? HumanBone::RightHand : HumanBone::LeftHand;
        EXPECT_LT(engine::Distance(body.Bone(hand), gun->Target(right).position), 0.01f)
            << (right ? "right" : "left") << " shoulder to grip "
            << engine::Distance(body.Bone(right ? HumanBone::RightUpperArm : HumanBone::LeftUpperArm), gun->Target(right).position)
            << " reach " << body.animator->UpperLength(right ? AvatarIKGoal::RightHand : AvatarIKGoal::LeftHand) + body.animator->LowerLength(right ? AvatarIKGoal::RightHand : AvatarIKGoal::LeftHand);
    }
    EXPECT_LT(engine::Angle(body.animator->Bone(HumanBone::RightHand)->Rotation(), gun->Target(true).rotation), 1.0f);
    for (auto [foot, pedal] : {std::pair{HumanBone::RightFoot, "Pedal R"}, std::pair{HumanBone::LeftFoot, "Pedal L"}})
        EXPECT_LT(engine::Distance(body.Bone(foot), aircraft->GetTransform().Find(pedal)->Position()), 0.01f) << pedal;
    EXPECT_NEAR(body.body->rightHand->grip, 1.0f, 1e-6f);
    EXPECT_NEAR(body.body->rightHand->trigger, 0.5f, 1e-6f);
}

// Torn off with its part, the gun grip no longer holds the hands: they travel to the
// resting grip at 1.6 m/s and stay there as the gun tumbles away.
TEST_F(CrewBody, AGunGripTornOffWithItsPartSendsTheHandsToRest)
{
    Run(1.0f);
    vyr::HandGrip* gun = Grip("Gun Part/Gun Grip");
    const Vector3 before = body.animator->GetIKPosition(AvatarIKGoal::RightHand);
    const float distance = engine::Distance(before, body.body->restingGrip->Target(true).position);
    aircraft->GetTransform().Find("Gun Part")->Object().GetComponent<vyr::VyrPart>()->Detach();
    const float took = RunUntil(
        [&] {
            return engine::Distance(body.animator->GetIKPosition(AvatarIKGoal::RightHand), body.body->restingGrip->Target(true).position) < 1e-3f;
        },
        3.0f);
    EXPECT_NEAR(took, distance / vyr::CrewHand::handSpeed, 3.0f * kStep);
    Run(0.5f);
    for (bool right : {true, false})
        EXPECT_LT(engine::Distance(body.animator->GetIKPosition(right ? AvatarIKGoal::RightHand : AvatarIKGoal::LeftHand),
                                   body.body->restingGrip->Target(right).position), 1e-3f);
    EXPECT_GT(engine::Distance(gun->Target(true).position, body.body->restingGrip->Target(true).position), 0.05f);
}

// Alive, the head follows the seat's look (to the right here, never backwards); dead, it
// drops forward and down whatever the seat's look.
TEST_F(CrewBody, ADeadCrewMembersHeadDropsForwardAndDown)
{
    Run(1.0f);
    const engine::Transform& root = body.Root();
    // The artificial occupant looks along his eye point: turn it behind and to the right.
    aircraft->GetTransform().Find("Gunner/Eyes")->SetRotation(engine::LookRotation(-root.Forward() + root.Right(), root.Up()));
    Run(0.1f);
    Vector3 look = crew->headLookAt - root.Position();
    EXPECT_GT(engine::Dot(look, root.Right()), 0.0f);
    EXPECT_GE(engine::Dot(look, root.Forward()), 0.0f);
    const Vector3 aliveFace = body.animator->Bone(HumanBone::Head)->Forward();

    crew->Rip();
    ASSERT_TRUE(crew->ripped);
    Run(0.5f);
    look = crew->headLookAt - root.Position();
    EXPECT_GT(engine::Dot(look, root.Forward()), 0.0f);
    EXPECT_LT(engine::Dot(engine::Normalized(look), root.Up()), -0.8f);
    const Vector3 deadFace = body.animator->Bone(HumanBone::Head)->Forward();
    EXPECT_LT(engine::Dot(deadFace, root.Up()), engine::Dot(aliveFace, root.Up()) - 0.3f) << "the face turns down";
}

// The body follows its seat: the player moved to a seat a metre away, the body's root
// gets there at no more than 1 m/s and without overshoot.
TEST_F(CrewBody, TheBodyFollowsItsHeadPointAtAtMostOneMetrePerSecond)
{
    Run(1.0f);
    engine::Transform& eyes = *aircraft->GetTransform().Find("Gunner/Eyes");
    eyes.SetLocalPosition(eyes.LocalPosition() + Vector3(0.0f, 0.0f, 1.0f));
    Vector3 last = body.Root().LocalPosition();
    float fastest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        scene.Frame(kStep);
        const Vector3 now = body.Root().LocalPosition();
        fastest = std::max(fastest, engine::Distance(now, last) / kStep);
        last = now;
    }
    EXPECT_LE(fastest, 1.02f);
    EXPECT_GT(fastest, 0.9f);
    EXPECT_NEAR(last.z, eyes.LocalPosition().z, 1e-3f);
}

// A sudden pull on the player's aircraft pushes the heads of its crew down towards their
// seats, and they come back as the load holds; another aircraft's crew do not sway.
TEST_F(CrewBody, ASuddenPullOnThePlayersAircraftPushesTheHeadDownAndItRecovers)
{
    struct Restore {
        ~Restore() { vyr::PlayerManager::Reset(); }
    } restore;
    for (bool players : {true, false}) {
        SCOPED_TRACE(players ? "the player's aircraft" : "another aircraft");
        vyr::PlayerManager::player = {};
        if (players) vyr::PlayerManager::player.Set(crew);
        Place(*aircraft, {0.0f, 500.0f, 0.0f}, kMiniVelocity);
        Run(1.0f);
        const engine::Transform& root = body.Root();
        auto drop = [&] { // m the root sits below its place under the head point
            const Vector3 rest = root.Parent()->InverseTransformPoint(seat->HeadPosition(false)) + Vector3(0.0f, -0.05f, 0.0f);
            return rest.y - root.LocalPosition().y;
        };
        EXPECT_NEAR(drop(), 0.0f, 2e-3f);
        // 5 g upwards for a second: the velocity grows by 49 m/s up.
        float deepest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            aircraft->rb->SetVelocity(aircraft->rb->Velocity() + Vector3(0.0f, 5.0f * 9.81f / 60.0f, 0.0f));
            scene.Frame(kStep);
            deepest = std::max(deepest, drop());
        }
        if (players) {
            EXPECT_GT(deepest, 0.03f) << "pushed down";
            EXPECT_LT(deepest, 0.06f);
        } else {
            EXPECT_LT(deepest, 2e-3f);
        }
        for (int i = 0; i < 60; ++i) {
            aircraft->rb->SetVelocity(aircraft->rb->Velocity() + Vector3(0.0f, 5.0f * 9.81f / 60.0f, 0.0f));
            scene.Frame(kStep);
        }
        EXPECT_LT(drop(), 0.01f) << "recovered under the held load";
    }
}

// The player's own body: in the first-person view the head-less mesh (or, with the
// stored "FirstPersonModel" 0, nothing); in the external view the whole body whatever the
// setting; another crew member is always whole. A stored value that is neither 0 nor 1
// is reported and the body drawn.
TEST_F(CrewBody, ThePlayersOwnBodyLosesItsHeadInsideAndTheSettingHidesItThere)
{
    engine::MeshRenderer* renderer = body.body->meshRend;
    ASSERT_NE(renderer, nullptr);
    const std::shared_ptr<engine::Mesh> headless = body.body->headLessModel;
    ASSERT_TRUE(headless && body.body->defaultModel && headless != body.body->defaultModel);
    struct Restore {
        ~Restore()
        {
            vyr::PlayerCamera::subCam = &vyr::PlayerCamera::external;
            vyr::GameState::device = vyr::GameState::Device::PC;
        }
    } restore;
    vyr::PlayerCamera::firstPerson.pos = vyr::SubCam::CamPosition::FirstPerson;
    vyr::PlayerCamera::external.pos = vyr::SubCam::CamPosition::ObjectRelative;

    struct Case {
        int stored;
        bool player;
        bool firstPerson;
        bool vr;
        bool drawn;
        bool headless;
    };
    const Case cases[] = {
        {1, true, true, false, true, true},    {0, true, true, false, false, true},
        {0, true, false, false, true, false},  {1, true, false, false, true, false},
        {0, true, false, true, false, true},   // the headset is first person whatever the camera
        {0, false, true, false, true, false},  // the wingman from the player's cockpit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << c.player << c.firstPerson << c.vr);
        store.SetInt("FirstPersonModel", c.stored);
        body.body->ReadSettings(store);
        vyr::CrewMember::player = c.player ? crew : nullptr;
        vyr::PlayerCamera::subCam = c.firstPerson ? &vyr::PlayerCamera::firstPerson : &vyr::PlayerCamera::external;
        vyr::GameState::device = c.vr ? vyr::GameState::Device::VR : vyr::GameState::Device::PC;
        Run(0.05f);
        EXPECT_EQ(renderer->Enabled(), c.drawn);
        EXPECT_EQ(renderer->mesh, c.headless ? headless : body.body->defaultModel);
        EXPECT_EQ(body.body->disabled, !c.drawn);
        EXPECT_EQ(body.body->noHead, c.headless);
    }
    engine::DebugCapture log;
    store.SetInt("FirstPersonModel", 7);
    body.body->ReadSettings(store);
    EXPECT_TRUE(body.body->firstPersonModel);
    EXPECT_TRUE(log.Contains("FirstPersonModel"));
}

} // namespace
