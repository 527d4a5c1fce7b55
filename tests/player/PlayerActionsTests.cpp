#include "PlayerFixture.h"
#include "game/Game.h"

#include "flight/AirfoilLibrary.h"
#include "flight/EngineLibrary.h"
#include "weapons/Gun.h"
#include "weapons/WeaponsLibrary.h"
#include "crew/PilotSeat.h"
#include "aircraft/BombardierSeat.h"
#include "aircraft/GunnerSeat.h"
#include "weapons/Magazine.h"
#include "weapons/Turret.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/scene/DebugDraw.h"
#include "engine/scene/TemplateCache.h"

namespace vyrtest {
namespace {

using vyr::CameraCommands;
using vyr::CrewMember;
using vyr::Game;
using vyr::PlayerActions;
using vyr::PlayerManager;
using vyr::SeatInterface;
using vyr::TimeManager;
using vyr::VyrAircraft;

class PlayerActionsTest : public PlayerFixture {
protected:
    /// A pilot and a second crew member with a gunner, a bombardier and a gunner seat;
    /// the player in the pilot's seat; the aircraft with counting systems.
    VyrAircraft* Crewed()
    {
        VyrAircraft* a = Plane({{"PilotSeat"}, {"TestGunnerSeat", "TestBombardierSeat", "TestGunnerSeat"}});
        Frame();
        List({{a}});
        Systems(*a);
        Frame();
        EXPECT_EQ(PlayerManager::player.aircraft, a);
        return a;
    }
    void Seat(VyrAircraft& a, int crew, int seat)
    {
        PlayerManager::SetPlayer(a.crew[size_t(crew)]);
        PlayerManager::SetSeat(seat);
    }
    /// A shipped P-51D in the air (engines running), the player in its pilot's seat.
    VyrAircraft* ShippedFighter() { return Shipped("aircraft/p51d"); }
    /// A shipped aircraft in the air (engines running), the player in its pilot's seat.
    VyrAircraft* Shipped(const char* id)
    {
        vyr::AirfoilLibrary::SetContentRoot(engine::ContentFolder());
        vyr::EngineLibrary::SetContentRoot(engine::ContentFolder());
        vyr::WeaponsLibrary::SetContentRoot(engine::ContentFolder());
        engine::AssetDatabase db(engine::ContentFolder());
        engine::ErrorReport report;
        const nlohmann::json* json = db.Load(id, report);
        EXPECT_NE(json, nullptr) << report.ToString();
        if (!json) return nullptr;
        const engine::Template t = engine::Template::Load(*json, db.FileOf(id), report);
        engine::SceneObject* o = t.Instantiate(*scene, {0, 2000, 0}, engine::kIdentityRotation);
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        auto* a = o->GetComponent<VyrAircraft>();
        if (!o->GetComponentInChildren<CrewMember>()) {
            // A pilot, should the template not carry one yet.
            engine::SceneObject* p = scene->CreateObject("Pilot", &o->GetTransform());
            auto* crew = p->AddComponent<CrewMember>();
            crew->seats = {scene->CreateObject("Seat", &p->GetTransform())->AddComponent<vyr::PilotSeat>()};
        }
        Frame();
        List({{a}});
        Frame();
        EXPECT_EQ(PlayerManager::player.aircraft, a);
        return a;
    }
};

TEST_F(PlayerActionsTest, MapsFollowTheSeatKindAndThePause)
{
    Frame();
    EXPECT_EQ(LiveMaps(), "Seat General") << "no seat yet";
    VyrAircraft* a = Crewed();
    struct Case {
        int crew, seat;
        const char* live;
    };
    for (const Case& c : {Case{0, 0, "Seat Pilot General"}, Case{1, 0, "Seat Gunner General"},
                          Case{1, 1, "Seat General Bombardier"}}) {
        Seat(*a, c.crew, c.seat);
        EXPECT_EQ(LiveMaps(), c.live);
        TimeManager::SetPause(true, Game::GameUI::PauseMenu);
        EXPECT_EQ(LiveMaps(), "General") << c.live;
        TimeManager::SetPause(false, Game::GameUI::Game);
        EXPECT_EQ(LiveMaps(), c.live);
    }
    // The camera editor without a pause keeps the seat's controls but not the seat map.
    Seat(*a, 0, 0);
    TimeManager::SetPause(false, Game::GameUI::CamerasEditor);
    EXPECT_EQ(LiveMaps(), "Pilot General");
    EXPECT_TRUE(actions->menuActions->FindMap("General")->Enabled());
}

TEST_F(PlayerActionsTest, KeysReachTheAircraftsCommandsOnlyFromAPilotSeat)
{
    VyrAircraft* a = Crewed();
    struct Case {
        SDL_Scancode key;
        CountingSystem* system;
    };
    const Case cases[] = {{SDL_SCANCODE_G, &gear}, {SDL_SCANCODE_U, &canopy}, {SDL_SCANCODE_H, &airBrakes},
                          {SDL_SCANCODE_B, &bombBay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        Seat(*a, 0, 0);
        Tap(c.key);
        EXPECT_EQ(c.system->toggles, 1);
        Seat(*a, 1, 0); // a gunner: the pilot's map is off
        Tap(c.key);
        EXPECT_EQ(c.system->toggles, 1);
        Seat(*a, 0, 0);
        TimeManager::SetPause(true, Game::GameUI::PauseMenu);
        Tap(c.key);
        TimeManager::SetPause(false, Game::GameUI::Game);
        EXPECT_EQ(c.system->toggles, 1) << "paused";
    }
    // B is the bomb bay of the bombardier too.
    Seat(*a, 1, 1);
    Tap(SDL_SCANCODE_B);
    EXPECT_EQ(bombBay.toggles, 2);
}

TEST_F(PlayerActionsTest, InTheHeinkelNTakesTheBombardiersSightWhoseKeysSetItAndEnterStartsTheStick)
{
    VyrAircraft* a = Shipped("aircraft/he111h3");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->bombSight, nullptr);
    Tap(SDL_SCANCODE_N);
    ASSERT_EQ(PlayerManager::seatInterface, SeatInterface::Bombardier);
    vyr::BombardierSeat& sight = *a->bombSight;
    const int mode = sight.viewMode, amount = sight.amountSelection, interval = sight.intervalSelection;
    Tap(SDL_SCANCODE_V);
    Tap(SDL_SCANCODE_G);
    Tap(SDL_SCANCODE_F);
    EXPECT_EQ(sight.viewMode, (mode + 1) % 3);
    EXPECT_EQ(sight.amountSelection, (amount + 1) % 6);
    EXPECT_EQ(sight.intervalSelection, (interval + 1) % 5);
    EXPECT_FALSE(sight.releaseSequence);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(sight.releaseSequence) << "Enter starts the stick";
}

// At the He 111's dorsal gun, R (the Reload action) changes the MG 15's empty drum for a
// full one from the station's store.
TEST_F(PlayerActionsTest, AtAGunnersStationRChangesTheDrum)
{
    engine::AssetDatabase db(engine::ContentFolder());
    engine::TemplateCache magazines(&db);
    vyr::MagazineStorage::templates = &magazines;
    struct Unbind {
        ~Unbind() { vyr::MagazineStorage::templates = nullptr; }
    } unbind;
    VyrAircraft* a = Shipped("aircraft/he111h3");
    ASSERT_NE(a, nullptr);
    vyr::GunnerSeat* seat = nullptr;
    for (CrewMember* c : a->crew)
        if (c && c->Object().Name() == "Dorsal Gunner") {
            PlayerManager::SetPlayer(c);
            seat = dynamic_cast<vyr::GunnerSeat*>(c->Seat());
        }
    ASSERT_TRUE(seat && seat->MannedTurret());
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Gunner);
    vyr::Gun* gun = seat->MannedTurret()->WorkingGuns().front();
    ASSERT_TRUE(gun->magazine && gun->magStorage);
    const int spares = gun->magStorage->magsLeft;
    gun->magazine->ammo = 0;
    Tap(SDL_SCANCODE_R);
    EXPECT_TRUE(seat->handsBusy) << "the change has begun";
    for (int i = 0; i < 6 * 60 && seat->handsBusy; ++i) Frame();
    EXPECT_FALSE(seat->handsBusy);
    ASSERT_NE(gun->magazine, nullptr);
    EXPECT_EQ(gun->magazine->ammo, 75);
    EXPECT_EQ(gun->magStorage->magsLeft, spares - 1);
}

TEST_F(PlayerActionsTest, SharedKeysActInEveryLiveMapAndOnlyThere)
{
    VyrAircraft* a = Crewed();
    auto performedBy = [&](SDL_Scancode key) {
        Key(key, true);
        Frame();
        std::string out;
        for (const char* name : {"Seat/Reload", "Pilot/Rocket", "Pilot/Bomb", "Pilot/LandingGear",
                                 "Bombardier/Bomb", "Bombardier/Quantity"})
            if (Action(name).WasPerformedThisFrame()) {
                if (!out.empty()) out += ' ';
                out += name;
            }
        Key(key, false);
        Frame();
        return out;
    };
    Seat(*a, 0, 0);
    EXPECT_EQ(performedBy(SDL_SCANCODE_R), "Seat/Reload Pilot/Rocket");
    EXPECT_EQ(performedBy(SDL_SCANCODE_SPACE), "Pilot/Bomb");
    Seat(*a, 1, 0);
    EXPECT_EQ(performedBy(SDL_SCANCODE_R), "Seat/Reload");
    Seat(*a, 1, 1);
    EXPECT_EQ(performedBy(SDL_SCANCODE_SPACE), "Bombardier/Bomb");
    EXPECT_EQ(performedBy(SDL_SCANCODE_G), "Bombardier/Quantity");
    EXPECT_EQ(gear.toggles, 0);
}

TEST_F(PlayerActionsTest, HoldingTheFlapsKeysStepsTheFlaps)
{
    Crewed();
    Key(SDL_SCANCODE_V, true);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(flaps.direction, 1.0f) << "V lowers";
    Key(SDL_SCANCODE_V, false);
    Key(SDL_SCANCODE_F, true);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(flaps.direction, -1.0f) << "F raises";
    Key(SDL_SCANCODE_F, false);
    Frame();
}

TEST_F(PlayerActionsTest, JoystickAndMouseFireFromThePilotSeatOnly)
{
    VyrAircraft* a = Crewed();
    engine::test::VirtualPad stick(/*flightStick=*/true);
    Frame();
    stick.Button(0, true);
    Frame();
    EXPECT_TRUE(Action("Pilot/FirePrimaries").IsPressed());
    stick.Button(0, false);
    MouseButton(SDL_BUTTON_LEFT, true);
    Frame();
    EXPECT_TRUE(Action("Pilot/FirePrimaries").IsPressed());
    EXPECT_TRUE(Action("Pilot/FireSecondaries").IsPressed());
    MouseButton(SDL_BUTTON_LEFT, false);
    Frame();

    Seat(*a, 1, 0);
    MouseButton(SDL_BUTTON_LEFT, true);
    stick.Button(0, true);
    Frame();
    EXPECT_FALSE(Action("Pilot/FirePrimaries").IsPressed());
    EXPECT_TRUE(Action("Gunner/Fire").IsPressed());
    MouseButton(SDL_BUTTON_LEFT, false);
    stick.Button(0, false);
    Frame();
}

TEST_F(PlayerActionsTest, CrewSwitchingAndSeatCyclingKeys)
{
    VyrAircraft* a = Crewed();
    Tap(SDL_SCANCODE_F2);
    ASSERT_EQ(PlayerManager::Crew(), a->crew[1]);
    std::vector<int> seats{a->crew[1]->currentSeat};
    for (int i = 0; i < 3; ++i) {
        Tap(SDL_SCANCODE_T);
        seats.push_back(a->crew[1]->currentSeat);
    }
    EXPECT_EQ(seats, (std::vector<int>{0, 1, 2, 0}));
    Tap(SDL_SCANCODE_F5); // crew member 4: this aircraft has none
    EXPECT_EQ(PlayerManager::Crew(), a->crew[1]);
    Tap(SDL_SCANCODE_F1);
    EXPECT_EQ(PlayerManager::Crew(), a->crew[0]);
    Tap(SDL_SCANCODE_T); // one seat: stays
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Pilot);

    a->bombardierPath = {1, 1};
    Tap(SDL_SCANCODE_N);
    EXPECT_EQ(PlayerManager::Crew(), a->crew[1]);
    EXPECT_EQ(PlayerManager::seatInterface, SeatInterface::Bombardier);
}

// The flying commands need the pilot; the crew's own do not: a gunner can still bail
// out of an aircraft whose pilot is dead. An unconscious player commands nothing.
TEST_F(PlayerActionsTest, PilotlessAircraftStillLetsTheCrewBailOutUnconsciousPlayerDoesNothing)
{
    VyrAircraft* a = Crewed();
    CrewMember* gunner = a->crew[1];
    Seat(*a, 1, 0);
    a->hasPilot = false;
    EXPECT_FALSE(PlayerActions::PlayerAvailable());
    PlayerActions::Action("LandingGear");
    PlayerActions::SetThrottle(0.3f);
    EXPECT_EQ(gear.toggles, 0);
    EXPECT_NE(a->throttle, 0.3f);

    Key(SDL_SCANCODE_J, true);
    Frame();
    EXPECT_TRUE(gunner->bailingOut);
    Key(SDL_SCANCODE_J, false);
    Frame();
    EXPECT_FALSE(gunner->bailingOut) << "released before the jump";

    a->hasPilot = true;
    gunner->humanBody.gloc = true;
    PlayerActions::Action("LandingGear");
    PlayerActions::Action("StartBailout");
    EXPECT_EQ(gear.toggles, 0);
    EXPECT_FALSE(gunner->bailingOut);
    gunner->humanBody.gloc = false;
    PlayerActions::Action("LandingGear");
    PlayerActions::Action("NoSuchCommand");
    PlayerActions::Action("");
    EXPECT_EQ(gear.toggles, 1);
}

TEST_F(PlayerActionsTest, EscapeOpensAndLeavesThePauseMenuPauseKeyKeepsTheDisplay)
{
    Crewed();
    int view = 1;
    std::vector<int> views;
    CameraCommands::viewMode = [&] { return view; };
    CameraCommands::setView = [&](int v) { views.push_back(view = v); };

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(Game::gameUI, Game::GameUI::PauseMenu);
    EXPECT_EQ(LiveMaps(), "General");
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Game::gameUI, Game::GameUI::Game);
    EXPECT_EQ(views, (std::vector<int>{1})) << "the cockpit view is kept";
    EXPECT_EQ(LiveMaps(), "Seat Pilot General");

    Tap(SDL_SCANCODE_P);
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(Game::gameUI, Game::GameUI::Game);
    Tap(SDL_SCANCODE_P);
    EXPECT_FALSE(TimeManager::paused);

    Tap(SDL_SCANCODE_L); // photo mode
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(Game::gameUI, Game::GameUI::PhotoMode);
    EXPECT_EQ(view, 2);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Game::gameUI, Game::GameUI::PauseMenu) << "from another screen Esc opens the menu";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(view, 0) << "the free camera is left for the external view";
}

TEST_F(PlayerActionsTest, F12SwitchesTheDebugDrawingOnAndOff)
{
    Crewed();
    engine::DebugDraw& draw = engine::DebugDraw::Shared();
    ASSERT_FALSE(draw.On());
    Tap(SDL_SCANCODE_F12);
    EXPECT_TRUE(draw.On());
    Tap(SDL_SCANCODE_F12);
    EXPECT_FALSE(draw.On());
}

TEST_F(PlayerActionsTest, CameraKeysReachTheCameraSeam)
{
    Crewed();
    int view = 0, resets = 0, dynamic = 0;
    std::vector<bool> look;
    CameraCommands::viewMode = [&] { return view; };
    CameraCommands::setView = [&](int v) { view = v; };
    CameraCommands::resetView = [&](bool) { ++resets; };
    CameraCommands::toggleDynamic = [&] { ++dynamic; };
    CameraCommands::toggleLookAround = [&](bool on) { look.push_back(on); };
    Tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(view, 1);
    Tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(view, 0);
    Tap(SDL_SCANCODE_KP_4);
    EXPECT_EQ(view, -4);
    Tap(SDL_SCANCODE_K);
    Tap(SDL_SCANCODE_X);
    Tap(SDL_SCANCODE_C);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(dynamic, 1);
    EXPECT_EQ(look, (std::vector<bool>{true, false}));

    // The zoom: a toggle on the right shoulder (and the right mouse button), an axis on
    // the left stick's vertical (−1 … 1 as the factor 0 … 1).
    int zooms = 0;
    float factor = -1.0f;
    CameraCommands::zoom = [&] { ++zooms; };
    CameraCommands::setFov = [&](float f) { factor = f; };
    engine::test::VirtualPad pad;
    Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Frame();
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    EXPECT_EQ(zooms, 2);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767); // pushed away: +1
    Frame();
    EXPECT_NEAR(factor, 1.0f, 1e-3f);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    Frame();
    EXPECT_NEAR(factor, 0.25f, 0.03f) << "half pulled back (the deadzone rescales a little)";
}

TEST_F(PlayerActionsTest, RelativeTimeScaleKeysSlowTimeDown)
{
    Crewed();
    Key(SDL_SCANCODE_KP_DIVIDE, true);
    for (int i = 0; i < 60; ++i) Frame();
    Key(SDL_SCANCODE_KP_DIVIDE, false);
    Frame();
    EXPECT_LT(TimeManager::TimeScale(), 0.6f);
    EXPECT_GT(TimeManager::TimeScale(), 0.3f) << "0.25 of factor per second: 2^-1.25";
}

TEST_F(PlayerActionsTest, EngineKeyAndGamepadThrottleWorkAShippedFighter)
{
    VyrAircraft* a = ShippedFighter();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(PlayerManager::player.aircraft, a);
    ASSERT_EQ(a->enginesState, VyrAircraft::EnginesState::On) << "an air start runs its engines";
    Tap(SDL_SCANCODE_I);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NE(a->enginesState, VyrAircraft::EnginesState::On);
    Tap(SDL_SCANCODE_I);
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_EQ(a->enginesState, VyrAircraft::EnginesState::On);

    engine::test::VirtualPad pad;
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0); // half pulled
    Frame();
    EXPECT_NEAR(a->throttle, 0.5f, 1e-3f);
    TimeManager::SetPause(true, Game::GameUI::PauseMenu);
    Frame();
    TimeManager::SetPause(false, Game::GameUI::Game);
    Frame();
    EXPECT_NEAR(a->throttle, 0.5f, 1e-3f) << "a pause is no release of the lever";
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_FLOAT_EQ(a->throttle, 1.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    Frame();
    EXPECT_FLOAT_EQ(a->throttle, 0.0f) << "the released lever is a change too";
    a->hasPilot = false;
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_FLOAT_EQ(a->throttle, 0.0f) << "no throttle without the pilot";
}

TEST_F(PlayerActionsTest, TheFireKeyAndTheStickTriggerFireAShippedFightersGunsWhileHeld)
{
    VyrAircraft* a = ShippedFighter();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->primaries.size(), 6u);
    auto fired = [&] {
        int n = 0;
        for (const vyr::Gun* g : a->primaries) n += g->roundsFired;
        return n;
    };
    Key(SDL_SCANCODE_1, true);
    for (int i = 0; i < 60; ++i) Frame();
    const int burst = fired();
    EXPECT_NEAR(burst, 6 * 800 / 60, 12) << "six guns at 800 a minute for a second";
    Key(SDL_SCANCODE_1, false);
    for (int i = 0; i < 10; ++i) Frame();
    const int afterRelease = fired();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(fired(), afterRelease) << "released, the guns stop";
    EXPECT_LE(afterRelease - burst, 6) << "at most the round each bolt was already carrying";

    engine::test::VirtualPad stick(/*flightStick=*/true);
    Frame();
    stick.Button(0, true);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(fired(), afterRelease + 30);
    stick.Button(0, false);
    Frame();
}

TEST_F(PlayerActionsTest, HeldThrottleKeysMoveTheLeverSteadilyAndTheTriggerStillSetsIt)
{
    VyrAircraft* a = ShippedFighter();
    ASSERT_NE(a, nullptr);
    PlayerActions::SetThrottle(0.0f);
    auto hold = [&](SDL_Scancode key, int frames) {
        Key(key, true);
        for (int i = 0; i < frames; ++i) Frame();
        Key(key, false);
        Frame();
    };
    const float perFrame = PlayerActions::throttleStepRate / 60.0f;
    hold(SDL_SCANCODE_PAGEUP, 60);
    EXPECT_NEAR(a->throttle, 60 * perFrame, 1e-3f) << "half a lever per second, from where it was";
    hold(SDL_SCANCODE_PAGEDOWN, 24);
    EXPECT_NEAR(a->throttle, 36 * perFrame, 1e-3f);
    hold(SDL_SCANCODE_RIGHTBRACKET, 12);
    EXPECT_NEAR(a->throttle, 48 * perFrame, 1e-3f) << "the bracket keys too";
    hold(SDL_SCANCODE_RIGHTBRACKET, 240);
    EXPECT_FLOAT_EQ(a->throttle, 1.0f) << "stops at full";
    hold(SDL_SCANCODE_PAGEDOWN, 240);
    EXPECT_FLOAT_EQ(a->throttle, 0.0f) << "and at closed";

    // Both keys at once cancel out; a pause, another seat or a dead pilot stop the keys.
    Key(SDL_SCANCODE_PAGEUP, true);
    Key(SDL_SCANCODE_PAGEDOWN, true);
    for (int i = 0; i < 30; ++i) Frame();
    Key(SDL_SCANCODE_PAGEDOWN, false);
    Key(SDL_SCANCODE_PAGEUP, false);
    Frame();
    EXPECT_FLOAT_EQ(a->throttle, 0.0f);
    TimeManager::SetPause(true, Game::GameUI::PauseMenu);
    hold(SDL_SCANCODE_PAGEUP, 30);
    TimeManager::SetPause(false, Game::GameUI::Game);
    Frame();
    EXPECT_FLOAT_EQ(a->throttle, 0.0f) << "paused: the pilot's map is off";
    a->hasPilot = false;
    hold(SDL_SCANCODE_PAGEUP, 30);
    EXPECT_FLOAT_EQ(a->throttle, 0.0f) << "no throttle without the pilot";
    a->hasPilot = true;

    // The gamepad's trigger sets the lever where the trigger is; the keys then move it on.
    engine::test::VirtualPad pad;
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Frame();
    EXPECT_NEAR(a->throttle, 0.5f, 1e-3f);
    hold(SDL_SCANCODE_PAGEUP, 30);
    EXPECT_NEAR(a->throttle, 0.5f + 30 * perFrame, 1e-3f);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_FLOAT_EQ(a->throttle, 1.0f);
}

TEST_F(PlayerActionsTest, AFlightSticksLeverSetsTheThrottleOverItsWholeTravel)
{
    VyrAircraft* a = ShippedFighter();
    ASSERT_NE(a, nullptr);
    PlayerActions::SetThrottle(0.3f);
    engine::test::VirtualPad stick(true);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FLOAT_EQ(a->throttle, 0.3f) << "a lever at rest (or no lever at all) leaves the throttle alone";
    stick.Axis(2, -32768); // forward
    Frame();
    EXPECT_NEAR(a->throttle, 1.0f, 1e-3f);
    stick.Axis(2, 16384); // three quarters back
    Frame();
    EXPECT_NEAR(a->throttle, 0.25f, 1e-3f);
    stick.Axis(2, 32767);
    Frame();
    EXPECT_NEAR(a->throttle, 0.0f, 1e-3f);
}

} // namespace
} // namespace vyrtest
