// Impacts with the shipped fighters in the flying scene the game builds, the player in
// the pilot's seat: a dive into the ground, a nose-in at taxi-crash speed and a belly
// landing with the gear up, each put over Northcliffe's runway and left to the physics.

#include "FlyingSceneFixture.h"

#include "core/ObjectData.h"
#include "core/VyrModule.h"
#include "crew/CrewMember.h"
#include "flight/Engine.h"
#include "flight/Propeller.h"
#include "flight/VyrAirframe.h"
#include "flight/Wheel.h"
#include "game/MapData.h"
#include "ui/Log.h"
#include "weapons/CrashEffect.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace vyrtest {
namespace {

using vyr::VyrAircraft;

const char* const kTypes[] = {"aircraft/p51d", "aircraft/spitfire1", "aircraft/bf109e4"};

class Crashing : public FlyingSceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        FlyingSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildScene(GetParam());
    }

    /// Puts the player's aircraft over the runway's middle, `height` m above it (its root),
    /// pitched `pitchDown` degrees nose down along the runway, moving at `speed` m/s on a
    /// path `pathDown` degrees down, engines at full power, gear up or down.
    void Place(float height, float pitchDown, float pathDown, float speed, bool gearDown)
    {
        VyrAircraft& a = *aircraft_;
        const vyr::MapData::AirfieldSite& field = gm->mapData->airfields.at(0);
        engine::Vector3 at = field.position + vyr::Game::refPos;
        at.y = a.data->TerrainHeight(at) + vyr::Game::refPos.y + height;
        const engine::Quaternion rotation = engine::Euler(pitchDown, field.runwayHeading, 0.0f);
        a.rb->MovePosition(at);
        a.rb->MoveRotation(rotation);
        a.GetTransform().SetPositionAndRotation(at, rotation);
        a.rb->SetVelocity(engine::Euler(pathDown, field.runwayHeading, 0.0f) * engine::kForward * speed);
        a.rb->SetAngularVelocity(engine::Vector3(0.0f));
        a.data->ResetVelocityHistory();
        if (a.gear) a.gear->SetInstant(gearDown);
        VyrAircraft::SetThrottle(a, 1.0f);
        VyrAircraft::SetEngines(a, true, true);
    }

    void Fly(float seconds)
    {
        const bool telemetry = std::getenv("VYR_TELEMETRY") != nullptr;
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            Frame();
            if (telemetry) {
                const engine::Vector3 v = aircraft_->rb->Velocity();
                std::printf("%5.2f h %6.2f v (%6.1f %6.1f %6.1f) a %6.1f g destroyed %d crashed %d prop %d pilot %.2f\n", double(i) / 60.0,
                            double(aircraft_->data->relativeAltitude.Get()), double(v.x), double(v.y), double(v.z),
                            double(engine::Magnitude(aircraft_->data->acceleration()) / 9.81f),
                            int(aircraft_->destroyed), int(Crash()->crashed), int(Prop()->ripped), double(Pilot()->Integrity()));
            }
        }
    }

    vyr::CrashEffect* Crash() const { return aircraft_->Object().GetComponent<vyr::CrashEffect>(); }
    vyr::Propeller* Prop() const { return aircraft_->Object().GetComponentInChildren<vyr::Propeller>(); }
    vyr::CrewMember* Pilot() const { return aircraft_->Object().GetComponentInChildren<vyr::CrewMember>(); }

    /// The names of the airframe sections that are ripped.
    std::string Ripped() const
    {
        std::string names;
        for (const vyr::VyrAirframe* s : sections_)
            if (s && s->ripped) names += (names.empty() ? "" : ", ") + s->Name();
        return names;
    }
    void ListSections() { sections_ = aircraft_->Object().GetComponentsInChildren<vyr::VyrAirframe>(); }

    std::vector<vyr::VyrAirframe*> sections_;
};

TEST_P(Crashing, ADiveIntoTheGroundDestroysTheAircraftAndKillsThePilot)
{
    ASSERT_NE(Crash(), nullptr) << "the template carries its crash effect";
    ListSections();
    vyr::CrewMember* pilot = Pilot();
    ASSERT_NE(pilot, nullptr);
    // 60° down at 130 m/s, from 60 m: about half a second to the ground.
    Place(60.0f, 60.0f, 60.0f, 130.0f, false);
    Fly(2.0f);
    EXPECT_TRUE(Crash()->crashed);
    EXPECT_TRUE(aircraft_->destroyed);
    EXPECT_TRUE(pilot->ripped) << "the pilot still aboard is killed";
    EXPECT_FALSE(aircraft_->hasPilot);
    // The player's aircraft breaks up on so hard an impact.
    for (const vyr::VyrAirframe* s : sections_)
        EXPECT_TRUE(s->ripped || s->complex != aircraft_) << s->Name() << " is still on the aircraft";
}

TEST_P(Crashing, ANoseInStrikesThePropellerStopsTheEngineAndRipsTheNose)
{
    ListSections();
    vyr::Propeller* prop = Prop();
    ASSERT_NE(prop, nullptr);
    // 40° nose down at 25 m/s, the spinner about a metre off the runway.
    Place(4.0f, 40.0f, 40.0f, 25.0f, true);
    Fly(3.0f);
    EXPECT_TRUE(prop->ripped) << "the propeller strikes the ground";
    for (const vyr::Engine* e : aircraft_->engines) EXPECT_TRUE(e->ripped) << "the engine stops";
    EXPECT_NE(Ripped().find("Fuselage Front"), std::string::npos) << "ripped: " << Ripped();
    // The ground stops the nose within a step or two: the crash measures that as its g.
    EXPECT_TRUE(Crash()->crashed);
}

TEST_P(Crashing, ABellyLandingDamagesTheBellyAndThePropellerButThePilotLives)
{
    ListSections();
    vyr::Propeller* prop = Prop();
    vyr::CrewMember* pilot = Pilot();
    ASSERT_NE(pilot, nullptr);
    // Gear up, nose a little up at landing speed, sinking 1.5 m/s, the belly just clear.
    Place(0.95f, -3.0f, 1.7f, 50.0f, false);
    VyrAircraft::SetThrottle(*aircraft_, 0.0f);
    Fly(12.0f);
    EXPECT_TRUE(prop->ripped) << "the propeller strikes the ground";
    float belly = 1.0f;
    for (const vyr::VyrAirframe* s : sections_)
        // The belly: the fuselage sections and the core on the root, whose hull box is the keel.
        if (s->Name().find("Fuselage") != std::string::npos || (s->complex == aircraft_ && &s->Object() == &aircraft_->Object()))
            belly = std::min(belly, s->Integrity());
    EXPECT_LT(belly, 0.99f) << "the belly is dented";
    EXPECT_EQ(Ripped(), "") << "but holds together";
    EXPECT_FALSE(pilot->ripped) << "the pilot walks away";
    EXPECT_GT(pilot->Integrity(), 0.9f);
    EXPECT_FALSE(Crash()->crashed) << "a belly landing is not a crash";
    EXPECT_LT(engine::Magnitude(aircraft_->rb->Velocity()), 5.0f) << "the aircraft slides to a stop";
}

TEST_P(Crashing, GearLoweredFarAboveItsLimitIsTornOffAndThePlayerIsTold)
{
    vyr::Log::ResetLogs();
    const auto wheels = aircraft_->Object().GetComponentsInChildren<vyr::Wheel>();
    // Level at 1,000 m and about 580 km/h, gear up; then G as the player presses it.
    Place(1000.0f, 0.0f, 0.0f, 161.0f, false);
    Frame();
    Tap(SDL_SCANCODE_G);
    Fly(12.0f);
    int torn = 0;
    for (const vyr::Wheel* w : wheels)
        if (w->ripped) ++torn;
    EXPECT_GE(torn, 2) << "the main wheels go with the doors";
    ASSERT_NE(aircraft_->gear, nullptr);
    EXPECT_TRUE(aircraft_->gear->Disabled());
    bool told = false;
    for (const vyr::Log::Message& m : vyr::Log::messages) told |= m.type == "gear" && m.content == "Landing Gear Damaged";
    EXPECT_TRUE(told) << "the player reads that the gear is damaged";
    EXPECT_FALSE(aircraft_->destroyed) << "the aircraft flies on without its gear";
}

TEST_P(Crashing, GearLoweredBelowItsLimitComesDownIntact)
{
    vyr::Log::ResetLogs();
    Place(1000.0f, 0.0f, 0.0f, 60.0f, false);
    VyrAircraft::SetThrottle(*aircraft_, 0.0f);
    Frame();
    Tap(SDL_SCANCODE_G);
    Fly(12.0f);
    for (const vyr::Wheel* w : aircraft_->Object().GetComponentsInChildren<vyr::Wheel>()) EXPECT_FALSE(w->ripped);
    EXPECT_FALSE(aircraft_->gear->Disabled());
    EXPECT_GT(aircraft_->gear->State(), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(ShippedTypes, Crashing, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

} // namespace
} // namespace vyrtest
