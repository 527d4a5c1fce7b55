// The quick mission: its presets on the shipped aircraft, the choices typed by the
// player (whole numbers with a floor and the formation's places as the ceiling, the
// clamped altitude and skill, the hour wrapped into the day) and the stored mission it
// writes, which the game manager then flies.

#include "MenuFixture.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "ui/menu/MissionChoices.h"
#include "ui/menu/ShortMission.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

#include <algorithm>

namespace {

using vyr::Game;
using vyr::menu::ShortMission;

class QuickMissionTest : public vyrtest::MenuFixture {
protected:
    ShortMission* Screen()
    {
        auto* s = scene.CreateObject("Quick mission")->AddComponent<ShortMission>();
        s->Build(gm->list);
        return s;
    }
};

TEST_F(QuickMissionTest, StartWritesTheStoredMissionTheGameFlies)
{
    ShortMission* s = Screen();
    ASSERT_EQ(s->squads[0].aircraftCard.aircraft, "aircraft/spitfire1");
    ASSERT_EQ(s->squads[1].aircraftCard.aircraft, "aircraft/bf109e4");
    s->ennemyAircraft->SetValue(0); // the list's first type, the P-51D
    s->ennemyAmount->SetText("3");
    s->winterToggle->SetIsOn(true);
    s->hourSlider->SetValue(17.5f);
    s->StartMission(*store);

    EXPECT_EQ(store->GetInt("SquadronsAmount"), 2);
    EXPECT_EQ(store->GetInt("PlayerSquadron", -1), 0);
    EXPECT_EQ(store->GetInt("War"), 1);
    EXPECT_EQ(store->GetInt("Winter"), 1);
    EXPECT_FLOAT_EQ(store->GetFloat("Hour"), 17.5f);
    std::string unflyable;
    const Game::Squadron mine = Game::Squadron::LoadSquadron(0, *store, gm->list, &unflyable);
    const Game::Squadron theirs = Game::Squadron::LoadSquadron(1, *store, gm->list, &unflyable);
    EXPECT_TRUE(unflyable.empty()) << unflyable;
    EXPECT_EQ(mine.aircraftCard.aircraft, "aircraft/spitfire1");
    EXPECT_EQ(mine.team, Game::Team::Ally);
    EXPECT_EQ(mine.airfield, -1) << "stored with its key, the quick mission starts in the air";
    EXPECT_EQ(theirs.aircraftCard.aircraft, "aircraft/p51d");
    EXPECT_EQ(theirs.team, Game::Team::Axis);
    EXPECT_EQ(theirs.amount, 3);
    EXPECT_EQ(theirs.stations.size(), size_t(vyr::StationCount(theirs.aircraftCard)));
    EXPECT_NEAR(glm::distance(mine.startPosition, theirs.startPosition), ShortMission::kSeparation, 1.0f);
}

// The bombers and the turret fighter are on offer, and a squadron of He 111s is stored
// as any other type (its load-out stations included).
TEST_F(QuickMissionTest, EveryTypeOfTheListIsOfferedTheBombersToo)
{
    ShortMission* s = Screen();
    const std::vector<std::string>& names = s->ennemyAircraft->options;
    for (const char* type : {"He 111 H-3", "Ju 87 B-2", "Defiant Mk I", "Spitfire Mk I"})
        EXPECT_NE(std::find(names.begin(), names.end(), type), names.end()) << type;
    const auto he111 = std::find(names.begin(), names.end(), "He 111 H-3");
    ASSERT_NE(he111, names.end());
    s->ennemyAircraft->SetValue(int(he111 - names.begin()));
    s->StartMission(*store);
    std::string unflyable;
    const Game::Squadron theirs = Game::Squadron::LoadSquadron(1, *store, gm->list, &unflyable);
    EXPECT_TRUE(unflyable.empty()) << unflyable;
    EXPECT_EQ(theirs.aircraftCard.aircraft, "aircraft/he111h3");
    EXPECT_TRUE(theirs.aircraftCard.bomber);
}

TEST_F(QuickMissionTest, TypedChoicesAreClamped)
{
    const int places = vyr::menu::FormationPlaces(*gm->list.list[1]);
    ASSERT_GT(places, 1) << "the Spitfire's formation has places";
    struct Case {
        const char* amount;
        int stored;
        const char* altitude;
        float storedAltitude;
        const char* skill;
        float storedSkill;
        float hour, storedHour;
    };
    const Case cases[] = {
        {"-3", 1, "100", 600.0f, "150", 1.0f, 23.75f, 23.75f},
        {"99", places, "9000", 5000.0f, "-20", 0.0f, 0.0f, 0.0f},
        {"lots", 2, "high", 1500.0f, "", 0.5f, 12.0f, 12.0f}, // not whole numbers: the presets stay
        {" 1 ", 1, "2000", 2000.0f, "35", 0.35f, 8.0f, 8.0f},
    };
    for (const Case& c : cases) {
        ShortMission* s = Screen();
        s->playerAmount->SetText(c.amount);
        s->altitude->SetText(c.altitude);
        s->difficulty->SetText(c.skill);
        s->hourSlider->SetValue(c.hour);
        s->StartMission(*store);
        const Game::Squadron mine = Game::Squadron::LoadSquadron(0, *store, gm->list);
        EXPECT_EQ(mine.amount, c.stored) << c.amount;
        EXPECT_FLOAT_EQ(mine.startPosition.y, c.storedAltitude) << c.altitude;
        EXPECT_FLOAT_EQ(Game::Squadron::LoadSquadron(1, *store, gm->list).difficulty, c.storedSkill) << c.skill;
        EXPECT_FLOAT_EQ(store->GetFloat("Hour"), c.storedHour);
    }
    // An hour past midnight, set in code, wraps into the day.
    ShortMission* s = Screen();
    s->hourSlider = nullptr;
    s->hour = 24.5f;
    s->StartMission(*store);
    EXPECT_FLOAT_EQ(store->GetFloat("Hour"), 0.5f);
}

TEST_F(QuickMissionTest, TheCompassHeadingTurnsTheOtherWayFromTheStoredOne)
{
    using vyr::menu::CompassHeading;
    using vyr::menu::StartHeadingOf;
    EXPECT_FLOAT_EQ(CompassHeading(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CompassHeading(-90.0f), 90.0f) << "rotation −startHeading: −(−90) turns the nose east";
    EXPECT_FLOAT_EQ(CompassHeading(90.0f), 270.0f);
    for (float h : {0.0f, 25.0f, 90.0f, 205.0f, 359.0f}) EXPECT_NEAR(CompassHeading(StartHeadingOf(h)), h, 1e-3f);
    EXPECT_EQ(vyr::menu::ParseWhole("12"), 12);
    EXPECT_FALSE(vyr::menu::ParseWhole("1.5"));
    EXPECT_FALSE(vyr::menu::ParseWhole(""));
}

} // namespace
