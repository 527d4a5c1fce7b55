#include "ui/UnitsConverter.h"
#include "ui/UnitsPicker.h"
#include "ui/UnitsSwapper.h"

#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vyr {
namespace {

using Usage = UnitsConverter::Usage;

// A settings file of its own per test; the converter's process-wide choices are put
// back to option 0 with no store around each test.
class UnitsTest : public ::testing::Test {
protected:
    UnitsTest()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("vyr-units-") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Reset();
    }
    ~UnitsTest() override
    {
        Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static void Reset()
    {
        UnitsConverter::Initialize(nullptr);
        for (Usage* u : UnitsConverter::allUsages) u->currentOption = 0;
    }

    std::filesystem::path File() const { return folder / "settings.json"; }

    /// A store opened from the test's file, as a new start of the game would.
    std::unique_ptr<engine::SettingsStore> Start()
    {
        auto store = std::make_unique<engine::SettingsStore>(File(), [](const std::string&) {});
        UnitsConverter::Initialize(store.get());
        return store;
    }

    static std::vector<std::string> Symbols()
    {
        std::vector<std::string> out;
        for (const Usage* u : UnitsConverter::allUsages) out.push_back(u->Symbol());
        return out;
    }

    std::filesystem::path folder;
};

TEST_F(UnitsTest, UnitsAndUsagesAreTheTablesOfTheGame)
{
    struct Unit {
        const UnitsConverter::UnitOption& option;
        const char* name;
        const char* symbol;
        float multiplier;
    };
    const Unit units[] = {
        {UnitsConverter::mmLength, "millimeter", "mm", 1000.0f},
        {UnitsConverter::inLength, "inch", "in", 39.37f},
        {UnitsConverter::ftLength, "feet", "ft", 3.2808f},
        {UnitsConverter::mLength, "meter", "m", 1.0f},
        {UnitsConverter::kmLength, "kilometer", "km", 0.001f},
        {UnitsConverter::miLength, "mile", "mi", 0.00062137f},
        {UnitsConverter::kphVelocity, "kilometers per hour", "km/h", 3.6f},
        {UnitsConverter::fpsVelocity, "feets per second", "ft/s", 3.2808f},
        {UnitsConverter::mphVelocity, "miles per hour", "mi/h", 2.236936f},
        {UnitsConverter::knVelocity, "knot", "kn", 1.943844f},
        {UnitsConverter::mpsVelocity, "meters per second", "m/s", 1.0f},
        {UnitsConverter::gMass, "gram", "g", 1000.0f},
        {UnitsConverter::lbMass, "pound", "lb", 2.20462f},
        {UnitsConverter::kgMass, "kilogram", "kg", 1.0f},
        {UnitsConverter::tMass, "ton", "t", 0.001f},
    };
    for (const Unit& u : units) {
        EXPECT_EQ(u.option.name, u.name);
        EXPECT_EQ(u.option.symbol, u.symbol);
        EXPECT_FLOAT_EQ(u.option.multiplier, u.multiplier) << u.name;
    }

    struct UsageRow {
        const Usage& usage;
        const char* key;
        std::vector<std::string> symbols;
    };
    const UsageRow usages[] = {
        {UnitsConverter::altitude, "Altitude", {"m", "ft"}},
        {UnitsConverter::distance, "Distance", {"m", "km", "mi", "ft"}},
        {UnitsConverter::ammunitionSizes, "Ammunition Sizes", {"mm", "in"}},
        {UnitsConverter::speed, "Speed", {"m/s", "km/h", "mi/h", "ft/s", "kn"}},
        {UnitsConverter::climbRate, "Climb Rate", {"m/s", "ft/s"}},
        {UnitsConverter::mass, "Mass", {"kg", "lb"}},
    };
    for (size_t i = 0; i < std::size(usages); ++i) {
        const UsageRow& row = usages[i];
        EXPECT_EQ(UnitsConverter::allUsages[i], &row.usage) << "allUsages order";
        EXPECT_EQ(row.usage.name, row.key);
        std::vector<std::string> symbols;
        for (const auto& o : row.usage.options) symbols.push_back(o.symbol);
        EXPECT_EQ(symbols, row.symbols) << row.key;
    }
}

TEST_F(UnitsTest, MultipliersTurnInternalValuesIntoDisplayedOnes)
{
    struct Case {
        Usage& usage;
        int option;
        float internal;
        float shown;
        float tolerance;
    };
    const Case cases[] = {
        {UnitsConverter::speed, 0, 100.0f, 100.0f, 1e-4f},
        {UnitsConverter::speed, 1, 100.0f, 360.0f, 1e-3f},
        {UnitsConverter::speed, 2, 100.0f, 223.69f, 0.005f},
        {UnitsConverter::speed, 3, 100.0f, 328.08f, 0.005f},
        {UnitsConverter::speed, 4, 100.0f, 194.38f, 0.005f},
        {UnitsConverter::altitude, 1, 1000.0f, 3280.8f, 0.01f},
        {UnitsConverter::distance, 1, 12500.0f, 12.5f, 1e-4f},
        {UnitsConverter::distance, 2, 1609.34f, 1.0f, 1e-4f},
        {UnitsConverter::ammunitionSizes, 0, 12.7f, 12.7f, 1e-5f}, // kept in millimetres
        {UnitsConverter::ammunitionSizes, 1, 12.7f, 0.5f, 1e-3f},
        {UnitsConverter::climbRate, 1, 10.0f, 32.808f, 1e-3f},
        {UnitsConverter::mass, 1, 1000.0f, 2204.62f, 0.01f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.usage.ChangeOption(c.option));
        EXPECT_NEAR(c.internal * c.usage.Multiplier(), c.shown, c.tolerance) << c.usage.name << " " << c.usage.Symbol();
    }
}

TEST_F(UnitsTest, FreshInstallIsMetricAndAChoiceLastsToLaterStarts)
{
    {
        auto store = Start();
        EXPECT_EQ(Symbols(), (std::vector<std::string>{"m", "km", "mm", "km/h", "m/s", "kg"}));
        EXPECT_EQ(store->GetInt("Altitude", 100), 0) << "the fresh install writes the preset";
        UnitsConverter::UsePreset(UnitsConverter::imperialPreset);
        EXPECT_EQ(Symbols(), (std::vector<std::string>{"ft", "mi", "in", "mi/h", "ft/s", "lb"}));
        ASSERT_TRUE(store->Save());
    }
    Reset();
    auto store = Start();
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"ft", "mi", "in", "mi/h", "ft/s", "lb"}));
    EXPECT_EQ(store->GetInt("Speed"), 2);
}

TEST_F(UnitsTest, SettingsPageButtonsAndPickersStoreTheirChoice)
{
    auto store = Start();
    UnitsSwapper::SwitchSpeed(4);
    UnitsSwapper::SwitchMass(1);
    EXPECT_EQ(UnitsConverter::speed.Symbol(), "kn");
    EXPECT_EQ(store->GetInt("Speed"), 4);
    EXPECT_EQ(store->GetInt("Mass"), 1);
    UnitsSwapper::UseMetrics();
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"m", "km", "mm", "km/h", "m/s", "kg"}));

    struct Case {
        UnitsPicker::UnitUsage usage;
        int option;
        const Usage* changed;
        const char* symbol;
    };
    const Case cases[] = {{UnitsPicker::UnitUsage::Altitude, 1, &UnitsConverter::altitude, "ft"},
                          {UnitsPicker::UnitUsage::Distance, 3, &UnitsConverter::distance, "ft"},
                          {UnitsPicker::UnitUsage::Speed, 2, &UnitsConverter::speed, "mi/h"},
                          {UnitsPicker::UnitUsage::Climb, 1, &UnitsConverter::climbRate, "ft/s"},
                          {UnitsPicker::UnitUsage::Mass, 1, &UnitsConverter::mass, "lb"}};
    for (const Case& c : cases) {
        UnitsPicker{c.usage}.Switch(c.option);
        EXPECT_EQ(c.changed->Symbol(), c.symbol);
        EXPECT_EQ(store->GetInt(c.changed->name), c.option);
    }
    UnitsPicker{UnitsPicker::UnitUsage::Altitude}.Switch(7);
    EXPECT_EQ(UnitsConverter::altitude.Symbol(), "ft") << "no such option: unchanged";
}

TEST_F(UnitsTest, CorruptStoredChoiceIsReportedAndFallsBackToTheInternalUnit)
{
    struct Case {
        const char* what;
        const char* json; // the whole settings file
        const Usage& usage;
        const char* key;
    };
    const Case cases[] = {
        {"past the last option", R"({"Altitude": 0, "Speed": 7})", UnitsConverter::speed, "\"Speed\""},
        {"negative", R"({"Altitude": 0, "Mass": -1})", UnitsConverter::mass, "\"Mass\""},
        {"huge", R"({"Altitude": 0, "Distance": 2147483647})", UnitsConverter::distance, "\"Distance\""},
        {"altitude itself", R"({"Altitude": 5})", UnitsConverter::altitude, "\"Altitude\""},
        {"a string", R"({"Altitude": 0, "Climb Rate": "ft/s"})", UnitsConverter::climbRate, "\"Climb Rate\""},
        {"a fraction", R"({"Altitude": 0, "Ammunition Sizes": 0.5})", UnitsConverter::ammunitionSizes,
         "\"Ammunition Sizes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        std::ofstream(File(), std::ios::trunc) << c.json;
        for (Usage* u : UnitsConverter::allUsages) u->currentOption = 1; // stale choices from before
        engine::DebugCapture capture;
        auto store = Start();
        EXPECT_TRUE(capture.Contains(c.key)) << "the report names the key";
        EXPECT_EQ(c.usage.currentOption, 0);
        EXPECT_EQ(c.usage.Symbol(), c.usage.options.front().symbol);
        EXPECT_FLOAT_EQ(c.usage.Multiplier(), 1.0f);
        for (const Usage* u : UnitsConverter::allUsages) {
            if (u == &c.usage) continue;
            EXPECT_EQ(u->currentOption, 0) << u->name << " takes its stored (absent) choice";
        }
    }
}

TEST_F(UnitsTest, ChoiceOutsideTheOptionsChangesNothing)
{
    auto store = Start();
    ASSERT_TRUE(UnitsConverter::speed.ChangeOption(4));
    engine::DebugCapture capture;
    EXPECT_FALSE(UnitsConverter::speed.ChangeOption(5));
    EXPECT_FALSE(UnitsConverter::speed.ChangeOption(-1));
    EXPECT_TRUE(capture.Contains("Speed"));
    EXPECT_EQ(UnitsConverter::speed.currentOption, 4);
    EXPECT_EQ(store->GetInt("Speed"), 4) << "nothing bad is stored";

    // A preset with a bad entry applies the rest.
    const int preset[] = {1, 9, 1};
    UnitsConverter::UsePreset(preset);
    EXPECT_EQ(UnitsConverter::altitude.Symbol(), "ft");
    EXPECT_EQ(UnitsConverter::distance.Symbol(), "km") << "kept from the fresh-install preset";
    EXPECT_EQ(UnitsConverter::ammunitionSizes.Symbol(), "in");

    // Written past the setter, an index is still never used out of range.
    UnitsConverter::mass.currentOption = 12;
    EXPECT_EQ(UnitsConverter::mass.Symbol(), "kg");
    EXPECT_FLOAT_EQ(UnitsConverter::mass.Multiplier(), 1.0f);
}

TEST_F(UnitsTest, WithoutAStoreChoicesLiveInMemory)
{
    EXPECT_EQ(UnitsConverter::Store(), nullptr);
    ASSERT_TRUE(UnitsConverter::altitude.ChangeOption(1));
    EXPECT_EQ(UnitsConverter::altitude.Symbol(), "ft");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

} // namespace
} // namespace vyr
