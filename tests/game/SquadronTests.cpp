// The stored squadron record: the keys SaveSquadron writes, the defaults and checks
// of LoadSquadron, and the two constructors.

#include "MissionFixture.h"
#include "game/Game.h"

#include "aircraft/AircraftsList.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Debug.h"

namespace {

using vyr::Game;

class SquadronTest : public vyrtest::MissionFixture {
protected:
    SquadronTest() : assets(folder / "content") { list = vyr::AircraftsList::Load(assets, "aircraft/list", report); }

    const vyr::AircraftCard& Dart() const { return *list.Card(0); }

    Game::Squadron Load(int id, std::string* unflyable = nullptr) const
    {
        return Game::Squadron::LoadSquadron(id, *store, list, unflyable);
    }

    engine::AssetDatabase assets;
    engine::ErrorReport report;
    vyr::AircraftsList list;
};

TEST_F(SquadronTest, ConstructorsNumberEveryRecordAndSizeTheStationsToTheType)
{
    ASSERT_TRUE(report.Empty()) << report.ToString();
    const Game::Squadron plain;
    EXPECT_EQ(plain.team, Game::Team::Ally);
    EXPECT_EQ(plain.airfield, -1) << "a record made in code starts in the air";
    EXPECT_EQ(plain.startPosition, engine::Vector3(0.0f, 0.0f, 2000.0f));
    EXPECT_TRUE(plain.stations.empty());

    const int next = Game::idCounter;
    const Game::Squadron typed(Dart(), Game::Team::Axis, 3, 0.7f, true);
    EXPECT_EQ(typed.hiddenId, next);
    EXPECT_EQ(Game::idCounter, next + 1);
    EXPECT_EQ(typed.team, Game::Team::Axis);
    EXPECT_EQ(typed.amount, 3);
    EXPECT_FLOAT_EQ(typed.difficulty, 0.7f);
    EXPECT_TRUE(typed.player);
    EXPECT_EQ(typed.stations, (std::vector<int>{0, 0})) << "one zero per station of the template";
    Game::Reset();
    EXPECT_EQ(Game::Squadron().hiddenId, next + 1) << "the counter only grows";
}

TEST_F(SquadronTest, SavedKeysReadBackWithDifficultyAndFuelClamped)
{
    struct Case {
        float difficulty, fuel;
        float storedDifficulty, storedFuel;
    };
    const Case cases[] = {{0.4f, 0.6f, 0.4f, 0.6f}, {1.7f, -0.2f, 1.0f, 0.0f}, {-3.0f, 5.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", fuel " << c.fuel);
        Game::Squadron s(Dart(), Game::Team::Neutral, 4, c.difficulty, false);
        s.startPosition = {100.0f, 2500.0f, -300.0f};
        s.startHeading = 45.0f;
        s.airfield = 1;
        s.fuel = c.fuel;
        s.stations = {2, 1};
        s.textureName = "Desert";
        s.convergeance = 300.0f;
        s.rocketsFuzeMeters = 12.0f;
        s.bombsFuzeSeconds = 1.5f;
        s.SaveSquadron(2, *store);

        EXPECT_EQ(store->GetInt("Squadron2Team", -1), 2);
        EXPECT_EQ(store->GetInt("Squadron2Aircraft", -1), 0);
        EXPECT_EQ(store->GetInt("Squadron2Amount", -1), 4);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2PosY", -1.0f), 2500.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2Heading", -1.0f), 45.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2Difficulty", -1.0f), c.storedDifficulty);
        EXPECT_EQ(store->GetInt("Squadron2Airfield", -2), 1);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2Fuel", -1.0f), c.storedFuel);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2Convergeance", -1.0f), 300.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2RocketsFuze", -1.0f), 12.0f);
        EXPECT_FLOAT_EQ(store->GetFloat("Squadron2BombsFuze", -1.0f), 1.5f);
        EXPECT_EQ(store->GetInt("Squadron2Station0", -1), 2);
        EXPECT_EQ(store->GetInt("Squadron2Station1", -1), 1);
        EXPECT_FALSE(store->HasKey("Squadron2Station2")) << "one key per station of the type";
        EXPECT_EQ(store->GetString("Squadron2TextureName"), "Desert");
        EXPECT_FALSE(store->HasKey("PlayerSquadron"));

        std::string unflyable;
        const Game::Squadron back = Load(2, &unflyable);
        EXPECT_EQ(unflyable, "");
        EXPECT_EQ(back.id, 2);
        EXPECT_EQ(back.team, Game::Team::Neutral);
        EXPECT_EQ(back.aircraftCard.completeName, "Dart");
        EXPECT_EQ(back.aircraftCard.id, 0);
        EXPECT_EQ(back.amount, 4);
        EXPECT_EQ(back.startPosition, s.startPosition);
        EXPECT_FLOAT_EQ(back.difficulty, c.storedDifficulty);
        EXPECT_FLOAT_EQ(back.fuel, c.storedFuel);
        EXPECT_EQ(back.airfield, 1);
        EXPECT_EQ(back.stations, s.stations);
        EXPECT_EQ(back.textureName, "Desert");
        EXPECT_FLOAT_EQ(back.convergeance, 300.0f);
        EXPECT_FLOAT_EQ(back.bombsFuzeSeconds, 1.5f);
        EXPECT_FALSE(back.player) << "the player flag is not stored";
    }
}

TEST_F(SquadronTest, AnEmptyStoreReadsTheStoredDefaults)
{
    std::string unflyable;
    const Game::Squadron s = Load(0, &unflyable);
    EXPECT_EQ(unflyable, "");
    EXPECT_EQ(s.team, Game::Team::Ally);
    EXPECT_EQ(s.aircraftCard.id, 0);
    EXPECT_EQ(s.amount, 0);
    EXPECT_EQ(s.startPosition, engine::Vector3(0.0f));
    EXPECT_FLOAT_EQ(s.startHeading, 0.0f);
    EXPECT_FLOAT_EQ(s.difficulty, 0.0f);
    EXPECT_EQ(s.airfield, 0) << "a stored squadron without the key starts on the first airfield";
    EXPECT_FLOAT_EQ(s.fuel, 1.0f);
    EXPECT_FLOAT_EQ(s.convergeance, 250.0f);
    EXPECT_FLOAT_EQ(s.rocketsFuzeMeters, 0.0f);
    EXPECT_FLOAT_EQ(s.bombsFuzeSeconds, 3.0f);
    EXPECT_EQ(s.stations, (std::vector<int>{0, 0}));
    EXPECT_EQ(s.textureName, "");
}

TEST_F(SquadronTest, AShortStationArrayStoresZeroForTheMissingStations)
{
    Game::Squadron s(Dart(), Game::Team::Ally, 1, 0.0f, false);
    s.stations = {2};
    s.SaveSquadron(0, *store);
    EXPECT_EQ(store->GetInt("Squadron0Station0", -1), 2);
    EXPECT_EQ(store->GetInt("Squadron0Station1", -1), 0);
    EXPECT_EQ(Load(0).stations, (std::vector<int>{2, 0}));
}

TEST_F(SquadronTest, PlayerSquadronIsWrittenByThePlayersSquadronAndLeftInPlaceOtherwise)
{
    Game::Squadron mine(Dart(), Game::Team::Ally, 2, 0.5f, true);
    mine.SaveSquadron(3, *store);
    EXPECT_EQ(store->GetInt("PlayerSquadron", -1), 3);
    // A later mission without a player squadron.
    Game::Squadron other(Dart(), Game::Team::Axis, 2, 0.5f, false);
    other.SaveSquadron(0, *store);
    other.SaveSquadron(1, *store);
    EXPECT_EQ(store->GetInt("PlayerSquadron", -1), 3);

    // Without an explicit store the game's bound one is written.
    mine.SaveSquadron(1);
    EXPECT_EQ(store->GetInt("PlayerSquadron", -1), 1);
    EXPECT_EQ(store->GetInt("Squadron1Team", -1), 0);
}

TEST_F(SquadronTest, StoredValuesThatCannotBeFlownNameTheirKey)
{
    struct Case {
        const char* key;
        int value;
        const char* expected;
    };
    const Case cases[] = {
        {"Squadron0Aircraft", 7, "Squadron0Aircraft is 7"},
        {"Squadron0Aircraft", -1, "Squadron0Aircraft is -1"},
        {"Squadron0Aircraft", 1, "Squadron0Aircraft is 1"}, // the list's empty entry
        {"Squadron0Team", 3, "Squadron0Team is 3"},
        {"Squadron0Team", -1, "Squadron0Team is -1"},
        {"Squadron0Station0", 3, "Squadron0Station0 is 3"},
        {"Squadron0Station1", -1, "Squadron0Station1 is -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" = ") + std::to_string(c.value));
        store->DeleteAll();
        store->SetInt(c.key, c.value);
        std::string unflyable;
        const Game::Squadron s = Load(0, &unflyable);
        EXPECT_NE(unflyable.find(c.expected), std::string::npos) << unflyable;
        EXPECT_GE(int(s.team), 0);
        EXPECT_LE(int(s.team), 2) << "the record never holds a value outside the enumeration";
    }
}

TEST_F(SquadronTest, AmountsOutsideTheRangeAreClampedAndReported)
{
    const std::pair<int, int> cases[] = {{-3, 0}, {5, 5}, {1000000, Game::Squadron::kMaxAmount}};
    for (const auto& [stored, read] : cases) {
        store->SetInt("Squadron0Amount", stored);
        engine::DebugCapture log;
        std::string unflyable;
        EXPECT_EQ(Load(0, &unflyable).amount, read);
        EXPECT_EQ(unflyable, "") << "still flown";
        EXPECT_EQ(log.Contains("Squadron0Amount"), stored != read);
    }
}

// A player edits the settings file by hand: whole numbers where floats were kept,
// floats where whole numbers were, strings, values out of range. Each number reads as
// the number it is; each of the wrong kind or out of range is reported by its key.
TEST_F(SquadronTest, HandEditedNumbersReadWhateverTheirKindAndBadOnesAreReportedByKey)
{
    struct Case {
        const char* entry;  ///< what the file holds besides the squadron's type and side
        const char* report; ///< a fragment of the log line, "" for none
        float posY;
        int amount, airfield;
    };
    const Case cases[] = {
        {R"("Squadron0PosY": 1500, "Squadron0Amount": 2, "Squadron0Airfield": -1)", "", 1500.0f, 2, -1},
        {R"("Squadron0PosY": 1500.0, "Squadron0Amount": 2.0, "Squadron0Airfield": 1.0)", "", 1500.0f, 2, 1},
        {R"("Squadron0Amount": "2")", "Squadron0Amount is \"2\", not a number", 0.0f, 0, 0},
        {R"("Squadron0Amount": 2.5)", "Squadron0Amount is 2.5, not a whole number", 0.0f, 3, 0},
        {R"("Squadron0Airfield": -7)", "Squadron0Airfield must be between -1 and", 0.0f, 0, -1},
        {R"("Squadron0PosY": 1e30)", "Squadron0PosY must be between 0 and 20000", 20000.0f, 0, 0},
        {R"("Squadron0PosY": -300)", "Squadron0PosY must be between 0 and 20000", 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        engine::test::TestFolder::Write(folder / "edited.json",
                                        std::string(R"({"Squadron0Team": 0, "Squadron0Aircraft": 0, )") + c.entry + "}");
        store->Open(folder / "edited.json");
        engine::DebugCapture log;
        const Game::Squadron s = Load(0);
        EXPECT_FLOAT_EQ(s.startPosition.y, c.posY);
        EXPECT_EQ(s.amount, c.amount);
        EXPECT_EQ(s.airfield, c.airfield);
        if (*c.report)
            EXPECT_TRUE(log.Contains(c.report)) << (log.Messages().empty() ? "" : log.Messages()[0].text);
        else
            EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0].text;
    }
}

TEST_F(SquadronTest, ATypeWhoseRootComponentTypeIsNoStringHasNoStations)
{
    // The card's tree is read for its stations: a component type that is a number, an
    // array or missing is no VyrAircraft, and nothing throws.
    for (const char* type : {"7", "[\"VyrAircraft\"]", "null", "{}"}) {
        SCOPED_TRACE(type);
        const nlohmann::json tree = nlohmann::json::parse(std::string(R"({"components": [{"type": )") + type +
                                                          R"(, "stations": [{"name": "Bombs"}]}]})");
        vyr::AircraftCard card = Dart();
        card.vyrAircraft = &tree;
        EXPECT_EQ(vyr::StationCount(card), 0);
        store->DeleteAll();
        store->SetInt("Squadron0Station0", 1);
        EXPECT_NO_THROW(Game::Squadron(card, Game::Team::Ally, 1, 0.5f, false).SaveSquadron(0, *store));
    }
}

} // namespace
