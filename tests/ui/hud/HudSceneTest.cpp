// The heads-up display over the shipped default mission: the read-outs of the
// player's station in the player's units, the pilot's systems, a marker over every
// aircraft filtered by the stored choices, arrows for aircraft behind, the gun
// sight, and the hide command.
#include "HudFixture.h"

#include "core/ObjectData.h"
#include "flight/Engine.h"
#include "weapons/Gun.h"
#include "core/TimeManager.h"
#include "ui/Log.h"
#include "ui/UnitsSwapper.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/TrackingCrosshair.h"
#include "ui/hud/UIGauge.h"

#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"

#include <cmath>

namespace vyrtest {
namespace {

// Runs the stored default mission and compares what the display holds with values read from the
// same aircraft, camera and settings store. A test changes one of these, lets a full Frame or a
// single LateUpdate or ResetInterface pass the change on, and then reads back text lines, marker
// states or screen points. The direct calls matter where a whole frame could move or overwrite
// what was just set. The hud and own pointers come from the fixture's SetUp, and own stays on the
// leader's aircraft even when the player changes seats. The two small helpers here format expected
// numbers.
std::string Rounded(double v) { return std::to_string(std::llround(v)); }
std::string Fixed1(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

TEST_F(HudMission, ReadoutsOfTheParkedLeaderInThePlayersUnits)
{
    const std::vector<std::string> lines = Lines(hud->indicators);
    ASSERT_FALSE(lines.empty());
    // Fatal on failure, because the next two checks index the first two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "P-51D Mustang  -  Squadron 1, leader") << "squadrons and places counted from 1";
    EXPECT_EQ(lines[1], "parked");
    // No frame runs between reading the lines and reading this value, so the rounded number can be
    // matched against the text.
    const float altitude = own->data->altitude.Get();
    EXPECT_GT(altitude, 20.0f) << "parked on an airfield above the sea";
    EXPECT_TRUE(Has(lines, "GSP : 0 km/h")) << "a fresh install shows the metric units";
    EXPECT_TRUE(Has(lines, "ALT : " + Rounded(altitude) + " m")) << "height above sea level";
    EXPECT_TRUE(Has(lines, "THR : 0 %"));
    // The literal is split before the C because a hex escape takes every hex digit that follows,
    // and C is one. The two bytes are the degree sign in UTF-8.
    const std::string water = "WTR : " + Fixed1(own->engines.front()->waterTemperature) + " \xC2\xB0" "C";
    EXPECT_TRUE(Has(lines, water)) << water;
    EXPECT_FALSE(Has(lines, "IAS : 0 km/h")) << "not a default line";
    ASSERT_FALSE(own->primaries.empty()) << "the P-51D's six guns";
    int rounds = 0;
    for (const vyr::Gun* g : own->primaries) rounds += g->AmmoCount();
    EXPECT_GT(rounds, 1000);
    // The trailing space is part of the line: Has compares whole lines, so leaving it out would
    // fail the match.
    EXPECT_TRUE(Has(lines, "PRM : " + std::to_string(rounds) + " ")) << "every round of the guns aboard";
    // A gun that no longer belongs to the aircraft (torn off with its wing) counts for nothing.
    vyr::Gun* lost = own->primaries.front();
    lost->vyrObject = nullptr;
    // Rebuilds the lines alone, without stepping the simulation while the gun is detached.
    hud->LateUpdate();
    EXPECT_TRUE(Has(Lines(hud->indicators), "PRM : " + std::to_string(rounds - lost->AmmoCount()) + " "));
    // Reattached before the next Frame, so the rest of the test runs on an aircraft with all its
    // guns.
    lost->vyrObject = own;

    const std::vector<std::string> systems = Lines(hud->systems);
    EXPECT_TRUE(Has(systems, "GEAR : DOWN"));
    EXPECT_TRUE(Has(systems, "FLAPS : 0 %"));
    EXPECT_TRUE(Has(systems, "ENGINE : OFF"));
    // The amount of fuel is not fixed here, so only the shape of the line is checked. The prefix
    // test comes first and guarantees a non-empty string for back().
    const bool fuel = std::any_of(systems.begin(), systems.end(), [](const std::string& l) {
        return l.rfind("FUEL : ", 0) == 0 && l.find(" kg  ") != std::string::npos && l.back() == '%';
    });
    EXPECT_TRUE(fuel) << "fuel in kilograms and percent";

    vyr::UnitsSwapper::UseImperials();
    vyr::VyrAircraft::SetThrottle(*own, 0.75f);
    Frame();
    const std::vector<std::string> imperial = Lines(hud->indicators);
    EXPECT_TRUE(Has(imperial, "GSP : 0 mi/h"));
    // The altitude is read again because a frame has run since the metric check; 100 m would read
    // 328 ft.
    EXPECT_TRUE(Has(imperial, "ALT : " + Rounded(own->data->altitude.Get() * 3.2808) + " ft"));
    EXPECT_TRUE(Has(imperial, "THR : 75 %"));
    own->boost = true; // the flight controls set it from the boost key every step
    // A full Frame would run the flight controls, which would set the boost again from a key that
    // is not pressed.
    hud->LateUpdate();
    EXPECT_TRUE(Has(Lines(hud->indicators), "THR : BOOST"));
    // The fallback of -1 means that 2 can only come from a stored value.
    EXPECT_EQ(store->GetInt("Speed", -1), 2) << "the choice is stored";

    // The dials follow the units when the interface resets (the settings page pauses).
    vyr::TimeManager::SetPause(true, vyr::Game::GameUI::PauseMenu);
    EXPECT_FALSE(hud->gameMenu->ActiveSelf());
    EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
    vyr::TimeManager::SetPause(false, vyr::Game::GameUI::Game);
    EXPECT_TRUE(hud->gameMenu->ActiveSelf());
    EXPECT_EQ(hud->speedGauge->title, "IAS mi/h");
    // 250 m/s is about 559 mi/h, which the dial rounds up to 600.
    EXPECT_FLOAT_EQ(hud->speedGauge->maxValue, 600.0f) << "250 m/s on a round scale";
    // 50 intervals need 51 markings, counting both ends.
    EXPECT_EQ(hud->speedGauge->Markings().size(), 51u);
}

TEST_F(HudMission, MarkersOverEveryAircraftAsTheStoredChoicesSay)
{
    ASSERT_EQ(Markers(false).size(), 4u) << "one per aircraft on the game screen";
    ASSERT_EQ(Markers(true).size(), 4u) << "and one in the cameras editor";
    vyr::VyrAircraft* wingman = Wingman();
    vyr::VyrAircraft* foe = Foe();
    ASSERT_NE(wingman, nullptr);
    ASSERT_NE(foe, nullptr);
    // A filtered marker stays in the display's list and only its object is switched off, so
    // MarkerOf still finds it and the active flag tells whether it is shown.
    auto shown = [&](const vyr::VyrAircraft* a, bool editor) { return MarkerOf(a, editor)->Object().ActiveSelf(); };
    EXPECT_FALSE(shown(own, false)) << "no marker over the player's own aircraft";
    EXPECT_TRUE(shown(wingman, false));
    EXPECT_TRUE(shown(foe, false));

    store->SetInt("EnnemiesMarkers", 0);
    // The stored choices are applied here, so no frame is needed before the checks.
    hud->ResetInterface();
    EXPECT_TRUE(shown(wingman, false)) << "friends still marked";
    EXPECT_FALSE(shown(foe, false)) << "foes' markers off";
    for (vyr::AircraftMarker* m : Markers(true)) EXPECT_TRUE(m->Object().ActiveSelf()) << "the editor shows all";

    // Foes are switched back on before friends are switched off, so each setting is seen to work
    // by itself.
    store->SetInt("EnnemiesMarkers", 1);
    store->SetInt("AlliedMarkers", 0);
    hud->ResetInterface();
    EXPECT_FALSE(shown(wingman, false));
    EXPECT_TRUE(shown(foe, false));
}

TEST_F(HudMission, AnAircraftBehindIsAnArrowAtTheMirroredEdgeNeverAMarker)
{
    engine::Camera* camera = vyr::UIManager::ViewCamera(*scene);
    ASSERT_NE(camera, nullptr);
    vyr::VyrAircraft* foe = Foe();
    vyr::AircraftMarker* marker = MarkerOf(foe, false);
    const engine::Transform& cam = camera->GetTransform();
    const engine::Vector2 screen = vyr::UIManager::ScreenSize();
    // Arrows are held one scaled marker size inside the border, so this is the distance expected
    // from an edge.
    const float margin = vyr::AircraftMarker::kSize * vyr::UIManager::Scale();

    struct Case {
        const char* name;
        float forward, right, up;
        bool marker;
        engine::Vector2 edge; // −1 left/bottom, +1 right/top, 0 anywhere on that axis
    };
    // Offsets are in metres along the camera's own axes. 20 up at 400 ahead is about 3 degrees off
    // the centre and stays in view; 800 right at 100 ahead is about 83 degrees and falls off the
    // screen. A target straight behind has no side to point to and goes to the bottom edge.
    const Case cases[] = {
        {"ahead", 400, 0, 20, true, {0, 0}},
        {"ahead, far right", 100, 800, 0, false, {1, 0}},
        {"behind, to the left", -300, -200, 0, false, {-1, 0}},
        {"straight behind", -300, 0, 0, false, {0, -1}},
        {"behind and above", -300, 0, 400, false, {0, 1}},
    };
    for (const Case& c : cases) {
        // The transform is written directly and only this marker is updated, so neither the camera
        // nor the foe moves before the result is read.
        foe->GetTransform().SetPosition(cam.Position() + cam.Forward() * c.forward + cam.Right() * c.right + cam.Up() * c.up);
        marker->LateUpdate();
        EXPECT_EQ(marker->markerShown, c.marker) << c.name;
        EXPECT_EQ(marker->arrowShown, !c.marker) << c.name;
        const engine::Vector2 p = marker->placement.point;
        // Screen y grows upwards: -1 expects the margin itself, +1 the screen's size less the
        // margin. An axis with 0 is not checked.
        if (c.edge.x < 0) { EXPECT_NEAR(p.x, margin, 0.5f) << c.name; }
        if (c.edge.x > 0) { EXPECT_NEAR(p.x, screen.x - margin, 0.5f) << c.name; }
        if (c.edge.y < 0) { EXPECT_NEAR(p.y, margin, 0.5f) << c.name; }
        if (c.edge.y > 0) { EXPECT_NEAR(p.y, screen.y - margin, 0.5f) << c.name; }
    }
    // The foe is still where the last case left it, behind and above, so it is off the screen when
    // it is marked destroyed.
    foe->destroyed = true;
    marker->LateUpdate();
    EXPECT_FALSE(marker->arrowShown) << "a destroyed aircraft off the screen has no arrow";
    EXPECT_EQ(marker->markerColor, engine::Vector4(0, 0, 0, 1));
}

TEST_F(HudMission, LabelsNameTypeSkillDistanceAndPlace)
{
    vyr::VyrAircraft* wingman = Wingman();
    engine::Camera* camera = vyr::UIManager::ViewCamera(*scene);
    const engine::Transform& cam = camera->GetTransform();
    wingman->GetTransform().SetPosition(cam.Position() + cam.Forward() * 1500.0f);
    vyr::AircraftMarker* editor = MarkerOf(wingman, true);
    editor->LateUpdate();
    ASSERT_TRUE(editor->markerShown);
    // 1500 m reads as 1.50 km, after the skill of 50; the last line gives squadron and place, both
    // counted from 1.
    EXPECT_EQ(editor->BuildLabel(), "P-51D Mustang\n50  1.50 km\nSqdr 1 Wing 1");
    vyr::AircraftMarker* game = MarkerOf(wingman, false);
    game->LateUpdate();
    // Searching backwards from position 0 is a starts-with test: the first two lines must match,
    // and what follows them is left open.
    EXPECT_EQ(game->BuildLabel().rfind("P-51D Mustang\n50  1.50 km\n", 0), 0u) << game->BuildLabel();
}

TEST_F(HudMission, GunSightAheadOfThePilotAndNoTrackingSightInTheDirectScheme)
{
    // Both sights exist under the game menu whatever the control scheme, so the shown flag is what
    // tells them apart.
    auto* sight = hud->gameMenu->GetComponentInChildren<vyr::Crosshair>();
    auto* tracking = hud->gameMenu->GetComponentInChildren<vyr::TrackingCrosshair>();
    ASSERT_NE(sight, nullptr);
    ASSERT_NE(tracking, nullptr);
    Frame();
    EXPECT_TRUE(sight->shown);
    const engine::Vector2 screen = vyr::UIManager::ScreenSize();
    // On a 1280 by 720 screen the tolerances are 128 pixels across and 144 up or down.
    EXPECT_NEAR(sight->point.x, screen.x * 0.5f, screen.x * 0.1f) << "ahead of the aircraft the camera follows";
    EXPECT_NEAR(sight->point.y, screen.y * 0.5f, screen.y * 0.2f);
    EXPECT_FALSE(tracking->shown);

    // The game screen stays selected during this pause, so the sight disappears because of the
    // pause and not because a menu replaced its parent.
    vyr::TimeManager::SetPause(true, vyr::Game::GameUI::Game);
    Frame();
    EXPECT_FALSE(sight->shown) << "no sight while paused";
    vyr::TimeManager::SetPause(false, vyr::Game::GameUI::Game);
    Frame();
    EXPECT_TRUE(sight->shown);
    vyr::PlayerManager::Crew()->humanBody.gloc = true;
    // Updated directly, so no simulation step comes between setting the flag and reading the
    // result.
    sight->LateUpdate();
    EXPECT_FALSE(sight->shown) << "a blacked-out pilot aims nothing";
}

TEST_F(HudMission, HideCommandWorksOnlyWhenTheStoredSettingAllowsIt)
{
    auto* canvas = hud->Object().GetComponent<engine::Canvas>();
    Tap(SDL_SCANCODE_EQUALS);
    EXPECT_FALSE(hud->hidden) << "\"HideUI\" 0: the command is not allowed";
    EXPECT_TRUE(canvas->Enabled());
    // No interface reset follows: the setting is looked up when the key is pressed.
    store->SetInt("HideUI", 1);
    Tap(SDL_SCANCODE_EQUALS);
    EXPECT_TRUE(hud->hidden);
    EXPECT_FALSE(canvas->Enabled());
    Tap(SDL_SCANCODE_EQUALS);
    EXPECT_FALSE(hud->hidden);
    EXPECT_TRUE(canvas->Enabled());
}

TEST_F(HudMission, MessageLogLinesFadeWithTheNewestAndGo)
{
    vyr::Log::Print("Landing Gear : Retracting", "gear");
    vyr::Log::Print("Engines On", "engines");
    vyr::Log::Print("Landing Gear : Deploying", "gear");
    Frame();
    // The second argument of Print is the kind. The later gear message replaces the earlier one
    // and takes its place below the engine line.
    EXPECT_EQ(Lines(hud->logLines), (std::vector<std::string>{"Engines On", "Landing Gear : Deploying"}))
        << "one line per kind, the newest at the bottom";
    EXPECT_FLOAT_EQ(hud->logLines->alpha, 1.0f);
    // Messages are aged by moving their start back instead of waiting. At 4 s of a 5 s life a
    // fifth remains, and the opacity is that fifth over 0.3, about 0.67, so fading begins at 3.5
    // s.
    for (auto& m : vyr::Log::messages) m.spawnTime -= 4.0; // 4 s old: fade 0.2
    Frame();
    EXPECT_NEAR(hud->logLines->alpha, 0.2f / 0.3f, 0.03f) << "a frame later than 4 s";
    // Now 5.5 s old in all, past the 5 s limit.
    for (auto& m : vyr::Log::messages) m.spawnTime -= 1.5;
    Frame();
    EXPECT_TRUE(Lines(hud->logLines).empty()) << "gone 5 s after they were printed";
}

TEST_F(HudMission, TheWingmansSeatShowsHisPlace)
{
    vyr::PlayerManager::NextWing(1);
    Frame();
    EXPECT_EQ(Lines(hud->indicators).front(), "P-51D Mustang  -  Squadron 1, wing 1");
    // own is the aircraft the player has just left, so the title is built for one he no longer
    // sits in.
    own->destroyed = true;
    own->lossCause = "ground impact";
    EXPECT_EQ(vyr::UIManager::Title(own, vyr::PlayerManager::Crew()), "P-51D Mustang  -  Squadron 1, leader\ndestroyed (ground impact)");
    EXPECT_TRUE(MarkerOf(own, false)->Object().ActiveSelf()) << "the old aircraft is marked now";
}

} // namespace
} // namespace vyrtest
