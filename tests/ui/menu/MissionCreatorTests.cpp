// The mission creator on the shipped Channel map: placing squadrons (where a double
// click counts, the first and later defaults), the edit panel (amount within the
// formation's places, the compass heading against the stored one, airfield starts),
// the start gate around the player's squadron, and the stored mission it writes.

#include "MenuFixture.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/DefaultMission.h"
#include "game/MapData.h"
#include "ui/menu/MenuRequest.h"
#include "ui/menu/MissionChoices.h"
#include "ui/menu/MissionCreator.h"
#include "ui/menu/ModsDropdown.h"
#include "ui/menu/TexturesDropdown.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

namespace {

using vyr::Game;
using vyr::menu::MissionCreator;

// Plays the mission creator through its widgets on a real map and checks the squadrons it holds
// and the mission it stores. A squadron is placed with PlaceAt() or DoubleTap(), which opens the
// panel `p` on it; the fixture's Confirm() fills that panel and commits it. Edit() opens an
// earlier squadron by its hidden id, and Remove() drops the one that is open. Confirmed values
// carry over to the next squadron placed, so the order of calls within a test matters.
// StartMission() writes to the settings store and leaves a request to fly.
class MissionCreatorTest : public vyrtest::MenuFixture {
protected:
    // Naming a map makes the base fixture load one; its default is no map, and the placing tests
    // need `gm->mapData`.
    MissionCreatorTest() : MenuFixture("channel")
    {
        creator = scene.CreateObject("Creator")->AddComponent<MissionCreator>();
        // This is the folder the base fixture's XDG_DATA_HOME points to, so paint files a test
        // writes under it are the ones the panel lists.
        creator->Build(*store, gm->list, gm->mapData, engine::DataFolder(folder / "data"));
        p = creator->positionner;
    }
    /// Fills the panel as the player types and confirms.
    void Confirm(const char* amount, const char* heading, const char* altitude, const char* skill, bool player = false,
                 bool axis = false)
    {
        p->amount->SetText(amount);
        p->headingInput->SetText(heading);
        p->altitudeInput->SetText(altitude);
        p->difficultyInput->SetText(skill);
        // The player toggle is set both ways, so leaving the argument out takes the role off the
        // open squadron. The side is only ever switched to axis: false leaves it as it stands, and
        // a test that wants the allied side picks it before calling.
        p->player->SetIsOn(player);
        if (axis) p->axis->SetIsOn(true);
        creator->Confirm();
    }
    MissionCreator* creator = nullptr;
    vyr::menu::SquadronPositionner* p = nullptr;
};

TEST_F(MissionCreatorTest, SquadronsArePlacedOnlyOnTheMapWithThePanelClosed)
{
    ASSERT_NE(gm->mapData, nullptr);
    // The minimap's rectangle as the widgets last drew it: 900 x 900 pixels at (60, 40).
    creator->MinimapRect()->SetLastRect({{60.0f, 40.0f}, {960.0f, 940.0f}});
    // Two thirds of a 1920 wide screen end at 1280, so 1500 is outside. The next tap, at 1000, is
    // within them but past the minimap's right edge at 960.
    EXPECT_FALSE(creator->DoubleTap({1500.0f, 500.0f}, 1920.0f)) << "the right third";
    EXPECT_FALSE(creator->DoubleTap({1000.0f, 500.0f}, 1920.0f)) << "beside the minimap";
    // (510 − 60) / 900 and (490 − 40) / 900 are both 0.5, the middle of the map, which the
    // position below is compared with.
    ASSERT_TRUE(creator->DoubleTap({510.0f, 490.0f}, 1920.0f));
    EXPECT_TRUE(p->Open());
    // This point lies on the minimap, so only the open panel can be the reason for the refusal.
    EXPECT_FALSE(creator->DoubleTap({300.0f, 300.0f}, 1920.0f)) << "the panel is open";
    ASSERT_EQ(creator->Squadrons().size(), 1u);
    const Game::Squadron& s = creator->Squadrons()[0];
    const engine::Vector2 centre = gm->mapData->RealMapPosition({0.5f, 0.5f});
    EXPECT_NEAR(s.startPosition.x, centre.x, 1.0f);
    EXPECT_NEAR(s.startPosition.z, centre.y, 1.0f);
    // The first squadron's defaults.
    EXPECT_FLOAT_EQ(s.startPosition.y, 500.0f);
    EXPECT_FLOAT_EQ(s.startHeading, 0.0f);
    EXPECT_FLOAT_EQ(s.difficulty, 0.4f);
    EXPECT_EQ(s.amount, 1);
    // The panel shows the skill in percent: 0.4 is stored, 40 is shown.
    EXPECT_EQ(p->difficultyInput->Value(), "40");
}

TEST_F(MissionCreatorTest, ThePanelClampsTheAmountAndTakesACompassHeading)
{
    creator->PlaceAt({0.3f, 0.3f});
    const int places = vyr::menu::FormationPlaces(creator->Squadrons()[0].aircraftCard);
    // The amount −3 is raised to 1, and the skill 75 is stored as 0.75.
    Confirm("-3", "90", "2500", "75");
    EXPECT_EQ(creator->Squadrons()[0].amount, 1) << "at least one aircraft";
    EXPECT_FLOAT_EQ(vyr::menu::CompassHeading(creator->Squadrons()[0].startHeading), 90.0f);
    EXPECT_FLOAT_EQ(creator->Squadrons()[0].startHeading, 270.0f) << "stored the other way round";
    creator->Edit(creator->Squadrons()[0].hiddenId);
    EXPECT_EQ(p->headingInput->Value(), "90") << "shown as the compass heading again";
    // Only the amount and the side can change here: "x", "lots" and the empty skill leave 90
    // degrees, 2500 and 0.75 from the confirm before.
    Confirm("99", "x", "lots", "", false, true);
    const Game::Squadron& s = creator->Squadrons()[0];
    EXPECT_EQ(s.amount, places) << "no more than the formation's places";
    EXPECT_FLOAT_EQ(vyr::menu::CompassHeading(s.startHeading), 90.0f) << "text that is no number keeps the value";
    EXPECT_FLOAT_EQ(s.startPosition.y, 2500.0f);
    EXPECT_FLOAT_EQ(s.difficulty, 0.75f);
    EXPECT_EQ(s.team, Game::Team::Axis);

    // The next squadron starts from the last confirmed values.
    creator->PlaceAt({0.6f, 0.6f});
    const Game::Squadron& next = creator->Squadrons()[1];
    EXPECT_FLOAT_EQ(next.startPosition.y, 2500.0f);
    EXPECT_FLOAT_EQ(next.startHeading, 270.0f);
    EXPECT_FLOAT_EQ(next.difficulty, 0.75f);
    // On an airfield: the start drop-down's second entry is the map's first airfield.
    p->start->SetValue(1);
    Confirm("2", "0", "500", "50", true);
    // The airfield index is one less than the drop-down entry: entry 1 gives airfield 0. A
    // squadron that does not start from an airfield stores −1.
    EXPECT_EQ(creator->Squadrons()[1].airfield, 0);
}

TEST_F(MissionCreatorTest, ThePaintListFollowsTheAircraftType)
{
    const std::string type = gm->list.list[1]->fileName; // the Spitfire's paint folder
    // The file has to exist before the aircraft type is chosen, since that choice fills the paint
    // list. Its content is no real picture; the test only needs the name.
    engine::test::TestFolder::Write(folder / "data" / type / "desert.png", "png");
    creator->PlaceAt({0.4f, 0.4f});
    p->aircraft->SetValue(1);
    ASSERT_EQ(p->texture->subFolder, type);
    EXPECT_EQ(p->texture->dropdown->options, (std::vector<std::string>{"Default", "desert.png"}));
    p->texture->dropdown->SetValue(1);
    Confirm("2", "0", "1000", "50");
    EXPECT_EQ(creator->Squadrons()[0].textureName, "desert.png");
    EXPECT_EQ(store->GetString(type + "LastSelected"), "desert.png") << "remembered for the type";
}

TEST_F(MissionCreatorTest, TheLoadOutListsTheTypesStationsAndIsStoredWithTheSquadron)
{
    // The types are looked up by their asset path, so the order of the aircraft list does not
    // matter. −1 means not found: the Mustang is required, the Heinkel part is skipped without it.
    int mustang = -1, heinkel = -1;
    for (size_t i = 0; i < gm->list.list.size(); ++i) {
        if (gm->list.list[i]->aircraft == "aircraft/p51d") mustang = int(i);
        if (gm->list.list[i]->aircraft == "aircraft/he111h3") heinkel = int(i);
    }
    ASSERT_GE(mustang, 0);
    creator->PlaceAt({0.4f, 0.4f});
    p->aircraft->SetValue(mustang);
    const std::vector<int> none = p->mods->Selection();
    // The selection holds one number per station, the index into that station's list, where 0 is
    // "Empty".
    ASSERT_EQ(none, (std::vector<int>{0, 0})) << "the Mustang's wing racks and rockets, empty";
    // The first list is the wing racks: empty, 250 lb, 500 lb.
    std::vector<engine::Dropdown*> lists;
    for (engine::Dropdown* d : p->mods->Object().GetComponentsInChildren<engine::Dropdown>()) lists.push_back(d);
    ASSERT_GE(lists.size(), 2u);
    EXPECT_EQ(lists[0]->options, (std::vector<std::string>{"Empty", "Rack 250 lb L", "Rack 500 lb L"}));
    EXPECT_EQ(lists[1]->options, (std::vector<std::string>{"Empty", "HVAR Rails L"}));
    // Entry 2 is the 500 lb rack and entry 1 the rocket rails, hence the stored stations {2, 1}.
    lists[0]->SetValue(2);
    lists[1]->SetValue(1);
    Confirm("2", "0", "1000", "50", true);
    EXPECT_EQ(creator->Squadrons()[0].stations, (std::vector<int>{2, 1}));
    creator->Edit(creator->Squadrons()[0].hiddenId);
    EXPECT_EQ(p->mods->Selection(), (std::vector<int>{2, 1})) << "shown again when edited";
    if (heinkel >= 0) {
        p->aircraft->SetValue(heinkel);
        EXPECT_EQ(p->mods->Selection(), (std::vector<int>{0})) << "another type: its own stations, empty";
        // `lists` still holds the pointers gathered for the Mustang, so this counts on the panel
        // refilling its drop-downs and not replacing them when the type changes.
        EXPECT_EQ(lists[0]->options, (std::vector<std::string>{"Empty", "Bomb Load 8 x SC 250", "Bomb Load 32 x SC 50"}));
    }
}

TEST_F(MissionCreatorTest, StartWaitsForThePlayersSquadronAndWritesTheMission)
{
    creator->PlaceAt({0.2f, 0.2f});
    Confirm("2", "45", "1500", "50", false, true);
    EXPECT_FALSE(creator->CanStart());
    // Update() comes before the button and the label are read, as it brings them in line with
    // CanStart().
    creator->Update();
    EXPECT_FALSE(creator->startGame->interactable);
    EXPECT_TRUE(creator->playerLabel->Object().ActiveSelf());

    creator->PlaceAt({0.7f, 0.7f});
    p->ally->SetIsOn(true);
    Confirm("3", "225", "1000", "40", true);
    creator->Update();
    EXPECT_TRUE(creator->CanStart());
    EXPECT_TRUE(creator->startGame->interactable);
    EXPECT_FALSE(creator->playerLabel->Object().ActiveSelf());

    // Opening the player's squadron and then another one unconfirmed keeps it the player's.
    const int playersFirst = creator->Squadrons()[1].hiddenId;
    creator->Edit(playersFirst);
    EXPECT_TRUE(p->player->IsOn());
    creator->Edit(creator->Squadrons()[0].hiddenId);
    EXPECT_EQ(creator->PlayerId(), playersFirst);
    // Confirms the enemy squadron, with the player toggle as Edit() left it; the role must stay
    // with the other squadron.
    creator->Confirm();
    EXPECT_TRUE(creator->CanStart());

    // Only one squadron is the player's: the toggle is off and locked for the others.
    creator->PlaceAt({0.5f, 0.9f});
    creator->Update();
    EXPECT_FALSE(p->player->interactable);
    EXPECT_FALSE(p->player->IsOn());
    // Removes the squadron just placed, which is the open one, so the list is back to the enemy at
    // 0 and the player's at 1.
    creator->Remove();

    // Removing the player's squadron closes the gate again.
    const int players = creator->Squadrons()[1].hiddenId;
    creator->Edit(players);
    creator->Remove();
    creator->Update();
    EXPECT_FALSE(creator->CanStart());
    EXPECT_FALSE(creator->startGame->interactable);
    // The replacement goes to the end of the list, behind the enemy, which is why the stored
    // player index below is 1.
    creator->PlaceAt({0.7f, 0.7f});
    Confirm("2", "180", "1200", "40", true);

    creator->winter->SetIsOn(true);
    creator->hour->SetValue(18.5f);
    // The request is static and outlives a test, so it is emptied first; otherwise one left from
    // earlier could pass for this one.
    vyr::menu::MenuRequest::pending = vyr::menu::SceneRequest::None;
    creator->StartMission();
    EXPECT_EQ(vyr::menu::MenuRequest::Take(), vyr::menu::SceneRequest::Fly);
    // A second store opened on the same file shows that the mission was saved to disk and not just
    // held in memory.
    const auto next = OpenStore();
    ASSERT_EQ(next->GetInt("SquadronsAmount"), 2);
    // The fallback of −1 tells a missing key from a stored index.
    EXPECT_EQ(next->GetInt("PlayerSquadron", -1), 1);
    EXPECT_EQ(next->GetInt("Winter"), 1);
    EXPECT_EQ(next->GetInt("War"), 1);
    EXPECT_FLOAT_EQ(next->GetFloat("Hour"), 18.5f);
    const Game::Squadron enemy = Game::Squadron::LoadSquadron(0, *next, gm->list);
    const Game::Squadron mine = Game::Squadron::LoadSquadron(1, *next, gm->list);
    EXPECT_EQ(enemy.team, Game::Team::Axis);
    EXPECT_EQ(enemy.amount, 2);
    EXPECT_EQ(enemy.airfield, -1);
    EXPECT_FLOAT_EQ(vyr::menu::CompassHeading(enemy.startHeading), 45.0f);
    EXPECT_EQ(mine.team, Game::Team::Ally);
    EXPECT_FLOAT_EQ(mine.startPosition.y, 1200.0f);
}

TEST_F(MissionCreatorTest, ItOpensOnTheStoredMissionToChangeOrFlyAgain)
{
    ASSERT_TRUE(vyr::DefaultMission::StoreIfMissing(*store, gm->list));
    // The fixture's creator was built while the store had no mission, so a second one is built now
    // that there is one to open on.
    auto* again = scene.CreateObject("Creator again")->AddComponent<MissionCreator>();
    again->Build(*store, gm->list, gm->mapData, engine::DataFolder(folder / "data"));
    ASSERT_EQ(again->Squadrons().size(), 2u);
    EXPECT_TRUE(again->CanStart()) << "the stored player's squadron is the player's";
    EXPECT_EQ(again->PlayerId(), again->Squadrons()[0].hiddenId);
    EXPECT_EQ(again->Squadrons()[0].airfield, vyr::DefaultMission::kAirfield);
    EXPECT_TRUE(again->war->IsOn());
    EXPECT_FLOAT_EQ(again->hour->Value(), 12.0f);
    // Read before StartMission(), which writes the same keys again.
    const Game::Squadron before = Game::Squadron::LoadSquadron(1, *store, gm->list);
    again->StartMission();
    EXPECT_EQ(vyr::menu::MenuRequest::Take(), vyr::menu::SceneRequest::Fly);
    const Game::Squadron after = Game::Squadron::LoadSquadron(1, *store, gm->list);
    EXPECT_EQ(after.startPosition, before.startPosition) << "stored again as it was";
    EXPECT_FLOAT_EQ(after.startHeading, before.startHeading);
    // The player's squadron is stored by its place in the list, not by its hidden id.
    EXPECT_EQ(store->GetInt("PlayerSquadron", -1), 0);
    EXPECT_EQ(Game::Squadron::LoadSquadron(0, *store, gm->list).airfield, vyr::DefaultMission::kAirfield);
}

} // namespace
