// The aircraft's shared state: command smoothing, the pitch regulator, landed,
// the engines' combined state, the actions and their status lines, the choice of
// store, stations and the collision rule.

#include "core/CoreFixture.h"

#include "aircraft/AircraftComponents.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/AircraftsList.h"
#include "aircraft/Station.h"
#include "aircraft/VyrAircraft.h"
#include "core/AircraftSystem.h"
#include "flight/Engine.h"
#include "flight/VyrAirframe.h"
#include "support/TestFolder.h"
#include "ui/Log.h"
#include "weapons/LoadChoice.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using vyr::VyrAircraft;

// A binary movable system with the status line of the hydraulics.
class FakeSystem : public vyr::AircraftSystem {
public:
    float state = 0.0f;
    float stateInput = 0.0f;
    bool disabled = false;
    int toggles = 0;

    float State() const override { return state; }
    void Toggle() override
    {
        ++toggles;
        stateInput = stateInput == 1.0f ? 0.0f : 1.0f;
    }
    void SetDirection(float speed) override
    {
        if (speed == -1.0f) stateInput = 0.0f;
        if (speed == 1.0f) stateInput = 1.0f;
    }
    void SetInstant(bool lowered) override { state = stateInput = lowered ? 1.0f : 0.0f; }
    std::string GetLog(const std::string& name, const std::string& deploying, const std::string& retracting,
                       const std::string& damaged) const override
    {
        if (disabled) return name + " " + damaged;
        return name + " : " + (stateInput == 1.0f ? deploying : retracting);
    }
};

// An engine whose running state the test decides.
class FakeEngine : public vyr::Engine {
public:
    bool working = false;
    bool Working() const override { return working; }
};

class AircraftTest : public vyrtest::CoreFixture {
protected:
    AircraftTest()
    {
        vyr::RegisterAircraftComponents();
        vyr::Log::ResetLogs();
        VyrAircraft::player = nullptr;
        VyrAircraft::allyAircrafts.clear();
        VyrAircraft::axisAircrafts.clear();
    }
    ~AircraftTest() override { VyrAircraft::player = nullptr; }

    /// An aircraft object high in the air, initialized by its first frame.
    VyrAircraft* Spawn(int engineCount = 0, float height = 1000.0f)
    {
        engine::SceneObject* root = scene.CreateObject("Aircraft");
        root->GetTransform().SetPosition({0.0f, height, 0.0f});
        for (int i = 0; i < engineCount; ++i) {
            auto* e = scene.CreateObject("Engine " + std::to_string(i), &root->GetTransform())->AddComponent<FakeEngine>();
            e->preset = vyr::EnginePreset::Default();
            e->material = std::make_shared<vyr::ModuleMaterial>();
            engines.push_back(e);
        }
        VyrAircraft* a = root->AddComponent<VyrAircraft>();
        Step();
        return a;
    }

    /// Moves the aircraft, then starts a step so that the air data sees it.
    void Place(VyrAircraft& a, float speed, float height)
    {
        a.rb->GetTransform().SetPosition({0.0f, height, 0.0f});
        a.rb->SetVelocity({0.0f, 0.0f, speed});
        scene.FixedStep();
    }

    static std::string LastMessage(const std::string& type)
    {
        for (const vyr::Log::Message& m : vyr::Log::messages)
            if (m.type == type) return m.content;
        return "";
    }

    std::vector<FakeEngine*> engines;
};

TEST_F(AircraftTest, InstantCommandsApplyAtOnceAndSmoothOnesMoveAtControlSpeed)
{
    VyrAircraft* a = Spawn();
    a->SetControls({0.3f, -0.4f, 0.5f}, false, true);
    EXPECT_EQ(a->controlInput, engine::Vector3(0.3f, -0.4f, 0.5f));

    a->controlInput = engine::Vector3(0.0f);
    // The default pitch rate is 2 per second: a full command takes 0.5 s (30 steps).
    for (int i = 0; i < 15; ++i) {
        a->SetControls({1.0f, 0.0f, 0.0f}, false, false);
        scene.FixedStep();
    }
    EXPECT_NEAR(a->controlInput.x, 0.5f, 1e-4f);
    for (int i = 0; i < 15; ++i) {
        a->SetControls({1.0f, 0.0f, 0.0f}, false, false);
        scene.FixedStep();
    }
    EXPECT_NEAR(a->controlInput.x, 1.0f, 1e-4f);
    a->SetControls({1.0f, 0.0f, 0.0f}, false, false);
    scene.FixedStep();
    EXPECT_FLOAT_EQ(a->controlInput.x, 1.0f) << "never passes its target";

    // A pilot that stops sending lets the controls relax at the same rate.
    scene.FixedStep();
    EXPECT_NEAR(a->controlInput.x, 1.0f - 2.0f / 60.0f, 1e-4f);
}

TEST_F(AircraftTest, CommandsAreIgnoredWithoutAPilot)
{
    VyrAircraft* a = Spawn();
    a->hasPilot = false;
    a->SetControls({1.0f, 1.0f, 1.0f}, false, true);
    EXPECT_EQ(a->controlInput, engine::Vector3(0.0f));
    EXPECT_FALSE(a->controlSent);
}

TEST_F(AircraftTest, PitchRegulatorHandsThePitchStraightToTheElevatorOnTheGround)
{
    VyrAircraft* a = Spawn();
    a->pidElevator = vyr::PID({0.5f, 0.0f, 0.0f});
    Place(*a, 1.0f, 1.0f); // parked
    a->UpdatePidElevator(0.6f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a->Correction(), 0.0f);
    EXPECT_FLOAT_EQ(a->controlTarget.x, 0.6f);

    // In the air the correction returns toward 1 at 0.1 per second, blending in the
    // regulator's answer (0.5 × 0.6 at zero angle of attack).
    Place(*a, 150.0f, 500.0f);
    a->UpdatePidElevator(0.6f, 1.0f);
    EXPECT_NEAR(a->Correction(), 0.1f, 1e-6f);
    EXPECT_NEAR(a->controlTarget.x, 0.6f + (0.3f - 0.6f) * 0.1f, 1e-6f);
}

TEST_F(AircraftTest, LandedFollowsItsHysteresis)
{
    VyrAircraft* a = Spawn();
    const float takeOff = 0.7f * a->cruiseSpeed;
    struct Case {
        float speed, height;
        bool landed;
        const char* what;
    };
    const Case cases[] = {
        {39.0f, 4.0f, true, "slow and low: landed"},
        {takeOff, 4.0f, true, "at 0.7 cruise it stays landed"},
        {takeOff + 0.5f, 4.0f, false, "just above it is airborne"},
        {30.0f, 20.0f, false, "slow but high keeps airborne"},
        {39.0f, 4.0f, true, "landed again"},
        {50.0f, 4.0f, true, "between the speeds it keeps its value"},
    };
    for (const Case& c : cases) {
        Place(*a, c.speed, c.height);
        a->Update();
        EXPECT_EQ(a->landed, c.landed) << c.what;
    }
}

TEST_F(AircraftTest, EnginesStateSummarizesTheEngines)
{
    VyrAircraft* a = Spawn(2);
    ASSERT_EQ(a->engines.size(), 2u);
    struct Case {
        bool work0, work1, rip0, rip1;
        VyrAircraft::EnginesState state;
    };
    using S = VyrAircraft::EnginesState;
    const Case cases[] = {
        {true, true, false, false, S::On},
        {true, false, false, false, S::Mixed},
        {false, false, false, false, S::Off},
        {false, false, true, false, S::Off},
        {false, false, true, true, S::Destroyed},
    };
    for (const Case& c : cases) {
        engines[0]->working = c.work0;
        engines[1]->working = c.work1;
        engines[0]->ripped = c.rip0;
        engines[1]->ripped = c.rip1;
        a->Update();
        EXPECT_EQ(int(a->enginesState), int(c.state));
    }
}

TEST_F(AircraftTest, NoEnginesCountsAsDestroyed)
{
    VyrAircraft* a = Spawn();
    Place(*a, 5.0f, 0.5f);
    a->Update();
    EXPECT_EQ(a->enginesState, VyrAircraft::EnginesState::Destroyed);
    EXPECT_TRUE(a->destroyed) << "no engines and slow";
}

TEST_F(AircraftTest, ToggleWithMixedEnginesSwitchesBothOff)
{
    VyrAircraft* a = Spawn(2);
    VyrAircraft::player = a;
    engines[0]->working = true;
    engines[0]->onInput = true;
    engines[1]->working = false;
    engines[1]->onInput = true;
    a->Update();
    ASSERT_EQ(a->enginesState, VyrAircraft::EnginesState::Mixed);
    VyrAircraft::SetEngines(*a);
    EXPECT_FALSE(engines[0]->onInput);
    EXPECT_FALSE(engines[1]->onInput);
    EXPECT_EQ(LastMessage("engines"), "Engines Off");
}

TEST_F(AircraftTest, EveryActionPrintsItsStatusLineForThePlayer)
{
    VyrAircraft* a = Spawn(1);
    FakeSystem gear, flaps, airBrakes, bombBay, canopy;
    a->gear = &gear;
    a->flaps = &flaps;
    a->airBrakes = &airBrakes;
    a->bombBay = &bombBay;
    a->cannopy = &canopy;
    VyrAircraft::player = a;
    engines[0]->onInput = false;
    a->enginesState = VyrAircraft::EnginesState::Off;

    struct Case {
        void (*act)(VyrAircraft&);
        const char* type;
        const char* message;
    };
    const Case cases[] = {
        {[](VyrAircraft& x) { VyrAircraft::SetEngines(x, true, false); }, "engines", "Engine On"},
        {[](VyrAircraft& x) { VyrAircraft::SetEngines(x, false, false); }, "engines", "Engine Off"},
        {[](VyrAircraft& x) { VyrAircraft::SetFlaps(x, 1.0f); }, "flaps", "Flaps : Deploying"},
        {[](VyrAircraft& x) { VyrAircraft::SetFlaps(x, -1.0f); }, "flaps", "Flaps : Retracting"},
        {[](VyrAircraft& x) { VyrAircraft::SetGear(x); }, "gear", "Landing Gear : Deploying"},
        {[](VyrAircraft& x) { VyrAircraft::SetGear(x); }, "gear", "Landing Gear : Retracting"},
        {[](VyrAircraft& x) { VyrAircraft::SetAirBrakes(x); }, "airbrakes", "Airbrakes : Deploying"},
        {[](VyrAircraft& x) { VyrAircraft::SetBombBay(x); }, "bombbay", "Bomb Bay : Opening"},
        {[](VyrAircraft& x) { VyrAircraft::SetBombBay(x); }, "bombbay", "Bomb Bay : Closing"},
        {[](VyrAircraft& x) { VyrAircraft::SetCanopy(x); }, "canopy", "Canopy : Opening"},
    };
    for (const Case& c : cases) {
        c.act(*a);
        EXPECT_EQ(LastMessage(c.type), c.message);
    }

    canopy.disabled = true;
    VyrAircraft::SetCanopy(*a);
    EXPECT_EQ(LastMessage("canopy"), "Canopy  Is Missing");
    gear.disabled = true;
    VyrAircraft::SetGear(*a);
    EXPECT_EQ(LastMessage("gear"), "Landing Gear Damaged");
}

TEST_F(AircraftTest, ActionsStaySilentForOtherAircraftAndMissingSystems)
{
    VyrAircraft* a = Spawn(1);
    FakeSystem gear;
    a->gear = &gear;
    VyrAircraft::SetGear(*a); // not the player's
    EXPECT_EQ(gear.toggles, 1);
    EXPECT_TRUE(vyr::Log::messages.empty());

    VyrAircraft::player = a;
    a->gear = nullptr;
    VyrAircraft::SetGear(*a);
    VyrAircraft::SetFlaps(*a, 1.0f);
    VyrAircraft::SetAirBrakes(*a);
    VyrAircraft::SetBombBay(*a);
    VyrAircraft::SetCanopy(*a);
    VyrAircraft::FirePrimaries(*a);
    VyrAircraft::DropBomb(*a);
    EXPECT_TRUE(vyr::Log::messages.empty());
    EXPECT_FALSE(a->BombBayOpenForGuns()) << "no bomb bay: the MP40 rule keeps it closed";

    // Flaps held at 0 move nothing worth a line; the gear is not moved near the ground.
    FakeSystem flaps;
    a->flaps = &flaps;
    VyrAircraft::SetFlaps(*a, 0.0f);
    a->gear = &gear;
    Place(*a, 0.0f, 3.9f);
    VyrAircraft::SetGear(*a);
    EXPECT_EQ(gear.toggles, 1);
    EXPECT_TRUE(vyr::Log::messages.empty());
}

TEST_F(AircraftTest, ThrottleIsClampedAndReachesEveryEngine)
{
    VyrAircraft* a = Spawn(2);
    VyrAircraft::SetThrottle(*a, 1.7f);
    EXPECT_FLOAT_EQ(a->throttle, 1.0f);
    VyrAircraft::SetThrottle(*a, -0.2f);
    EXPECT_FLOAT_EQ(engines[0]->throttleInput, 0.0f);
    engines[1]->throttleInput = 0.4f;
    a->Update();
    EXPECT_FLOAT_EQ(a->throttle, 0.4f) << "the highest lever among the engines";
}

TEST_F(AircraftTest, AirStartFliesAtTheCardsSpeedAsItsTeam)
{
    engine::SceneObject* root = scene.CreateObject("Aircraft");
    auto* engine = scene.CreateObject("Engine", &root->GetTransform())->AddComponent<FakeEngine>();
    engine->preset = vyr::EnginePreset::Default();
    auto* a = root->AddComponent<VyrAircraft>();
    a->card.startingSpeed = 360.0f;
    auto squadron = std::make_shared<VyrAircraft::Squadron>();
    squadron->team = vyr::GameState::Team::Axis;
    squadron->id = 3;
    a->squadron = squadron;
    FakeSystem gear;
    gear.SetInstant(true);
    a->gear = &gear;
    Step();
    EXPECT_NEAR(a->rb->Velocity().z, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(engine->throttleInput, 1.0f) << "full throttle";
    EXPECT_TRUE(engine->onInput) << "engines on at once";
    EXPECT_FLOAT_EQ(gear.State(), 0.0f) << "retracted at once";
    EXPECT_EQ(root->Tag(), "Axis");
    EXPECT_EQ(a->squadronId, 3);
    ASSERT_EQ(VyrAircraft::axisAircrafts.size(), 1u);
    EXPECT_TRUE(VyrAircraft::axisAircrafts[0].Is(a));
    ASSERT_NE(a->gunsPointer, nullptr);
    EXPECT_EQ(a->gunsPointer->Object().Name(), "Guns Pointer");
}

TEST_F(AircraftTest, StoredStationChoicesAreCheckedAgainstTheStation)
{
    engine::SceneObject* root = scene.CreateObject("Aircraft");
    auto* a = root->AddComponent<VyrAircraft>();
    auto option = [&](const char* name) { return scene.CreateObject(name, &root->GetTransform()); };
    vyr::Station bombs;
    bombs.options = {option("SC250"), nullptr, option("SC50")};
    bombs.picked = 2;
    vyr::Station rockets;
    rockets.options = {option("R4M"), option("WGr21")};
    vyr::Station drop;
    drop.options = {option("Tank"), nullptr};
    drop.picked = 0;
    a->stations = {bombs, rockets, drop};
    auto squadron = std::make_shared<VyrAircraft::Squadron>();
    squadron->stations = {7, 1}; // an index past the options; no choice for the last station
    a->squadron = squadron;

    engine::DebugCapture log;
    Step();
    EXPECT_TRUE(log.Contains("option 7 does not exist"));
    EXPECT_EQ(a->stations[0].picked, 2) << "keeps the template's choice";
    EXPECT_EQ(a->stations[0].OptionName(), "SC50");
    EXPECT_EQ(a->stations[0].options[0], nullptr) << "the others are destroyed";
    EXPECT_EQ(a->stations[1].OptionName(), "WGr21");
    EXPECT_EQ(a->stations[2].OptionName(), "Tank");
    EXPECT_EQ(root->GetTransform().Find("SC250"), nullptr);
    EXPECT_NE(root->GetTransform().Find("WGr21"), nullptr);
}

TEST_F(AircraftTest, StationOptionNamesAndPreview)
{
    engine::SceneObject* root = scene.CreateObject("Aircraft");
    vyr::Station s;
    s.symmetrical = true;
    s.options = {scene.CreateObject("L", &root->GetTransform()), nullptr};
    s.symmetricalOptions = {scene.CreateObject("L mirror", &root->GetTransform()), nullptr};
    EXPECT_EQ(s.OptionName(0), "L");
    EXPECT_EQ(s.OptionName(1), "Empty");
    EXPECT_EQ(s.OptionName(9), "Empty");
    s.picked = 1;
    s.UpdateOptions();
    EXPECT_FALSE(s.options[0]->ActiveSelf());
    EXPECT_FALSE(s.symmetricalOptions[0]->ActiveSelf());
    s.picked = 0;
    s.UpdateOptions();
    EXPECT_TRUE(s.options[0]->ActiveSelf());
    EXPECT_TRUE(s.symmetricalOptions[0]->ActiveSelf());
}

struct FakeLoad {
    int priority = 0;
    float ordnanceMass = 0.0f;
    bool left = true;
    int launches = 0;
    float fuze = -1.0f;
    bool HasOrdnanceLeft() const { return left; }
    void Launch(float f)
    {
        ++launches;
        fuze = f;
    }
};

TEST(OptimalLoadTest, PicksByPriorityThenMassThenOrder)
{
    struct Case {
        std::vector<FakeLoad> loads;
        int expected; // index, −1 for none
        const char* what;
    };
    const Case cases[] = {
        {{}, -1, "empty"},
        {{{1, 100.0f}, {2, 50.0f}}, 1, "higher priority wins"},
        {{{1, 100.0f}, {1, 250.0f}}, 1, "equal priority: more mass left"},
        {{{1, 100.0f}, {1, 100.0f}}, 0, "full tie: first in order"},
        {{{-1, 500.0f}, {0, 10.0f}}, 1, "negative priority never chosen"},
        {{{-1, 500.0f}}, -1, "nothing qualifies"},
        {{{5, 100.0f, false}, {1, 10.0f}}, 1, "a spent load is skipped"},
    };
    for (const Case& c : cases) {
        std::vector<FakeLoad> loads = c.loads;
        std::vector<FakeLoad*> ptrs;
        for (FakeLoad& l : loads) ptrs.push_back(&l);
        const FakeLoad* chosen = vyr::OptimalLoad(ptrs);
        EXPECT_EQ(chosen ? int(chosen - loads.data()) : -1, c.expected) << c.what;
    }

    std::vector<FakeLoad> loads{{0, 10.0f}, {0, 20.0f}};
    std::vector<FakeLoad*> ptrs{&loads[0], &loads[1]};
    vyr::LaunchOptimal(ptrs, 5.0f);
    EXPECT_EQ(loads[1].launches, 1);
    EXPECT_FLOAT_EQ(loads[1].fuze, 5.0f);
}

TEST(AircraftCardTest, ReadsAKmhCardAndReportsBrokenFields)
{
    engine::ErrorReport report;
    const auto good = vyr::AircraftCard::FromJson(
        nlohmann::json::parse(R"({"completeName": "Bf 109 E-4", "aircraft": "aircraft/bf109e4",
                                 "team": "Axis", "startingSpeed": 360, "fighter": true})"),
        "cards/bf109e4.json", report);
    EXPECT_TRUE(report.Empty()) << report.ToString();
    EXPECT_EQ(good.team, vyr::GameState::Team::Axis);
    EXPECT_FLOAT_EQ(good.StartingSpeed(), 100.0f);

    const auto bad = vyr::AircraftCard::FromJson(
        nlohmann::json::parse(R"({"aircraft": "a", "startingSpeed": "fast", "team": "Martians"})"), "cards/bad.json",
        report);
    EXPECT_TRUE(report.Contains("cards/bad.json")) << report.ToString();
    EXPECT_TRUE(report.Contains("startingSpeed"));
    EXPECT_TRUE(report.Contains("team"));
    EXPECT_FLOAT_EQ(bad.startingSpeed, 350.0f) << "keeps the default";
}

TEST_F(AircraftTest, PairingNeedsAnOddPlaceATurretTypeAndALiveLeader)
{
    VyrAircraft* leader = Spawn();
    VyrAircraft* wing = Spawn();
    auto squadron = std::make_shared<VyrAircraft::Squadron>();
    squadron->aircrafts = {leader, wing};
    wing->squadron = squadron;
    wing->placeInSquad = 1;
    wing->card.forwardGuns = true;
    EXPECT_FALSE(wing->CanPairUp()) << "a type with forward guns";
    wing->card.forwardGuns = false;
    EXPECT_TRUE(wing->CanPairUp());
    leader->destroyed = true;
    EXPECT_FALSE(wing->CanPairUp());
    leader->destroyed = false;
    wing->placeInSquad = 2;
    EXPECT_FALSE(wing->CanPairUp()) << "even place";
    wing->placeInSquad = 3;
    EXPECT_FALSE(wing->CanPairUp()) << "the place ahead is outside the squadron";
}

TEST_F(AircraftTest, OnlyAHardImpactRipsTheSectionHit)
{
    engine::SceneObject* root = scene.CreateObject("Aircraft");
    engine::SceneObject* wing = scene.CreateObject("Wing", &root->GetTransform());
    auto* section = wing->AddComponent<vyr::VyrAirframe>();
    section->material = std::make_shared<vyr::ModuleMaterial>();
    engine::SceneObject* skin = scene.CreateObject("Wing Skin", &wing->GetTransform());
    auto* skinCollider = skin->AddComponent<engine::BoxCollider>();
    auto* a = root->AddComponent<VyrAircraft>();
    Step();

    engine::ContactPoint point;
    point.thisCollider = skinCollider;
    engine::Collision hit;
    hit.thisCollider = skinCollider;
    hit.contacts = std::span<const engine::ContactPoint>(&point, 1);
    hit.impulse = {0.0f, 9000.0f, 0.0f};
    a->OnCollisionEnter(hit);
    EXPECT_FALSE(section->ripped) << "9000 N·s is below the limit";
    hit.impulse = {0.0f, 8000.0f, 8000.0f}; // 11314 N·s in total
    a->OnCollisionEnter(hit);
    EXPECT_TRUE(section->ripped) << "the skin's parent section breaks";

    engine::Collision empty; // a contact report without points does nothing
    a->OnCollisionEnter(empty);
}

TEST_F(AircraftTest, PointingTheGunsWithoutASeatOrGunsIsHarmless)
{
    VyrAircraft* a = Spawn();
    a->PointGuns(); // no crew: no sight to harmonize on
    a->PointGuns({0.0f, 1000.0f, 800.0f}, 2.0f);
    const engine::Vector3 f = a->gunsPointer->Forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-4f) << "the pointer looks at the point ahead (factor clamped to 1)";
}

TEST(AircraftsListTest, KeepsIndicesThroughEmptyAndBrokenEntries)
{
    engine::test::TestFolder folder;
    engine::test::TestFolder::Write(folder / "aircraft/list.json",
                                    R"({"list": ["aircraft/cards/a", null, "aircraft/cards/missing", "aircraft/cards/b"]})");
    engine::test::TestFolder::Write(folder / "aircraft/cards/a.json",
                                    R"({"completeName": "A", "aircraft": "aircraft/a"})");
    engine::test::TestFolder::Write(folder / "aircraft/cards/b.json",
                                    R"({"completeName": "B", "aircraft": "aircraft/nothing_here"})");
    engine::test::TestFolder::Write(folder / "aircraft/a.json", R"({"name": "A"})");
    engine::AssetDatabase assets(folder.Path());
    engine::ErrorReport report;
    const vyr::AircraftsList list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
    ASSERT_EQ(list.list.size(), 4u);
    ASSERT_NE(list.Card(0), nullptr);
    EXPECT_EQ(list.Card(0)->id, 0);
    EXPECT_NE(list.Card(0)->vyrAircraft, nullptr);
    EXPECT_EQ(list.Card(1), nullptr);
    EXPECT_EQ(list.Card(2), nullptr);
    ASSERT_NE(list.Card(3), nullptr);
    EXPECT_EQ(list.Card(3)->id, 3) << "the index survives the empty entries";
    EXPECT_EQ(list.Card(3)->vyrAircraft, nullptr);
    EXPECT_EQ(list.Card(-1), nullptr);
    EXPECT_EQ(list.Card(4), nullptr);
    EXPECT_TRUE(report.Contains("missing")) << report.ToString();
    EXPECT_TRUE(report.Contains("nothing_here")) << report.ToString();
}

} // namespace
