// The read-out lines, the ammunition count through the guns' seam, the stored
// choices of lines, and the dials' markings.
#include "ui/hud/IndicatorsList.h"
#include "ui/hud/UIGauge.h"

#include "aircraft/VyrAircraft.h"
#include "weapons/Gun.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

namespace {

using vyr::IndicatorsList;
using vyr::UIGauge;

// Exercises the text builders and the dial directly, with no mission running. The throttle and
// ammunition builders append to a string given by the caller, while the stored choices switch
// flags on a list object. Ammunition is read through a replaceable static function, which the
// fixture swaps for a table and restores afterwards. Dials are components in a bare scene: their
// fields are set first, and BuildMarkings must run before the markings are read.
TEST(IndicatorsList, ThrottleLineReadsPercentOrBoost)
{
    struct Case {
        float throttle;
        bool boost;
        const char* expected;
    };
    // Percentages round to the nearest whole number, so 0.756 gives 76. Boost replaces the number
    // altogether, and a throttle that is not a number shows dashes.
    const Case cases[] = {
        {0.75f, false, "THR : 75 %"}, {0.0f, false, "THR : 0 %"},  {1.0f, false, "THR : 100 %"},
        {0.756f, false, "THR : 76 %"}, {0.75f, true, "THR : BOOST"}, {std::nanf(""), false, "THR : -- %"},
    };
    for (const Case& c : cases) {
        std::string line;
        IndicatorsList::AppendThrottle(line, c.throttle, c.boost);
        EXPECT_EQ(line, c.expected) << c.throttle << (c.boost ? " with boost" : "");
    }
}

// Guns stand in as addresses: the seam is what answers for them (slots of a gun's size
// and alignment, never constructed nor read).
class AmmoLine : public ::testing::Test {
protected:
    alignas(vyr::Gun) std::array<unsigned char, 4 * sizeof(vyr::Gun)> storage{};
    // Valid for 0 to 3, the slots in the storage. The size of a type is a multiple of its
    // alignment, so each slot is aligned.
    vyr::Gun* Gun(int i) { return reinterpret_cast<vyr::Gun*>(&storage[size_t(i) * sizeof(vyr::Gun)]); }
    // What the replaced reader answers for each gun: whether it is still on the aircraft, its
    // rounds, and its magazines in store, with -1 for no store. A gun must be entered before it is
    // listed, since at() throws for an unknown key.
    std::map<const vyr::Gun*, IndicatorsList::GunAmmo> guns;
    // Must stay declared before the aircraft, because members are initialized in order of
    // declaration and the aircraft is created in this scene.
    engine::Scene scene;
    vyr::VyrAircraft* aircraft = scene.CreateObject("Aircraft")->AddComponent<vyr::VyrAircraft>();

    // Taken while the fixture is constructed, before SetUp replaces the reader.
    decltype(IndicatorsList::readGun) shipped = IndicatorsList::readGun;
    void SetUp() override
    {
        // The function captures this fixture, so it must not outlive the test; TearDown puts the
        // shipped reader back.
        IndicatorsList::readGun = [this](const vyr::Gun& g, const vyr::VyrAircraft&) { return guns.at(&g); };
    }
    void TearDown() override { IndicatorsList::readGun = shipped; }

    std::string Line(std::initializer_list<int> listed)
    {
        std::vector<vyr::Gun*> list;
        for (int i : listed) list.push_back(Gun(i));
        std::string out;
        IndicatorsList::AppendAmmo(out, "PRM", list, *aircraft);
        return out;
    }
};

TEST_F(AmmoLine, CountsOnlyTheGunsStillOnTheAircraft)
{
    guns[Gun(0)] = {true, 251, 3};
    guns[Gun(1)] = {true, 250, -1};
    guns[Gun(2)] = {false, 400, 5}; // torn off with its wing, or destroyed
    // 251 and 250 rounds add up to 501. The magazines are those of the first listed gun still
    // aboard, not a sum.
    EXPECT_EQ(Line({0, 1}), "PRM : 501 | 3 ") << "the first gun's store gives the magazines";
    EXPECT_EQ(Line({2, 0, 1}), "PRM : 501 | 3 ") << "a gun that is gone counts for nothing, nor does its store";
    // The same two guns in the other order: gun 1 comes first and has no store, so the 3 magazines
    // of gun 0 are not shown.
    EXPECT_EQ(Line({1, 0}), "PRM : 501 ") << "the first gun has no store: no magazines";
    EXPECT_EQ(Line({2}), "") << "no gun left: no line";
    EXPECT_EQ(Line({}), "");
    IndicatorsList::readGun = nullptr;
    EXPECT_EQ(Line({0, 1}), "") << "no reader, no ammunition line";
}

TEST(IndicatorsList, StoredChoicesNarrowTheStationsLines)
{
    engine::SettingsStore store{std::filesystem::path()};
    IndicatorsList pilot;
    pilot.ReadSettings(&store);
    EXPECT_TRUE(pilot.gsp && pilot.alt && pilot.thr && pilot.ammo && pilot.temp) << "on by default";
    EXPECT_FALSE(pilot.ias || pilot.roc || pilot.gfr || pilot.hdg) << "off by default";

    store.SetInt("IAS", 1);
    store.SetInt("GSP", 0);
    store.SetInt("HDG", 2); // only 1 turns a line on
    // A fresh list, because reading the settings switches flags off and the earlier list has
    // already been narrowed.
    IndicatorsList chosen;
    chosen.ReadSettings(&store);
    EXPECT_TRUE(chosen.ias);
    EXPECT_FALSE(chosen.gsp);
    EXPECT_FALSE(chosen.hdg);

    IndicatorsList gunner;
    // The flag set before reading says whether the station has the line at all. IAS is stored as 1
    // here, yet a line needs both the station and the stored choice.
    gunner.ias = false;
    gunner.ReadSettings(&store);
    EXPECT_FALSE(gunner.ias) << "a line the station does not have stays off whatever is stored";
}

TEST(UIGauge, MarkingsAndLabelsByRate)
{
    struct Case {
        const char* name;
        // markings counts intervals, so there is one marking more than its value. A rate of n
        // labels every nth marking from the first, 0 labels all of them, and a negative one labels
        // the first alone.
        int markings, rate;
        size_t count;
        std::vector<int> labeled; // marking indices with labels
    };
    // With 10 intervals and a rate of 4 the labels fall on 0, 4 and 8; the end marking gets none,
    // as 10 is not a multiple of 4.
    const Case cases[] = {
        {"50 by 10", 50, 10, 51, {0, 10, 20, 30, 40, 50}},
        {"every marking", 4, 0, 5, {0, 1, 2, 3, 4}},
        {"only the first", 4, -1, 5, {0}},
        {"rate not dividing", 10, 4, 11, {0, 4, 8}},
        {"a broken negative rate reads as only the first", 4, -3, 5, {0}},
        {"no intervals", 0, 10, 1, {0}},
    };
    engine::Scene scene;
    for (const Case& c : cases) {
        auto* g = scene.CreateObject(c.name)->AddComponent<UIGauge>();
        g->minValue = 0.0f;
        g->maxValue = 250.0f;
        g->markings = c.markings;
        g->labeledMarkingsRate = c.rate;
        g->BuildMarkings();
        ASSERT_EQ(g->Markings().size(), c.count) << c.name;
        std::vector<int> labeled;
        for (size_t i = 0; i < g->Markings().size(); ++i)
            if (g->Markings()[i].labeled) labeled.push_back(int(i));
        EXPECT_EQ(labeled, c.labeled) << c.name;
        EXPECT_FLOAT_EQ(g->Markings().front().angle, g->minDegree) << c.name;
        // With no intervals the only marking is both first and last, so it sits at the start
        // angle.
        EXPECT_FLOAT_EQ(g->Markings().back().angle, c.markings > 0 ? g->maxDegree : g->minDegree) << c.name;
    }

    auto* g = scene.CreateObject("Speed")->AddComponent<UIGauge>();
    g->maxValue = 250.0f;
    g->BuildMarkings();
    std::vector<std::string> labels;
    for (const auto& m : g->Markings())
        if (m.labeled) labels.push_back(m.label);
    // The interval count and the rate are left at their defaults, which put a label at every 50 of
    // the 250.
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "50", "100", "150", "200", "250"}));
    g->format = "0.0";
    EXPECT_EQ(g->Label(12.345f), "12.3");
}

TEST(UIGauge, CustomMarkingsSpreadEvenlyAndTheNeedleStaysInRange)
{
    engine::Scene scene;
    auto* g = scene.CreateObject("Gauge")->AddComponent<UIGauge>();
    g->minDegree = 90.0f;
    g->maxDegree = -90.0f;
    g->customMarkings = true;
    g->labels = {"E", "1/2", "F"};
    g->BuildMarkings();
    ASSERT_EQ(g->Markings().size(), 3u);
    // Three labels over the 180 degrees from 90 to -90 lie 90 degrees apart, which puts the middle
    // one at 0.
    EXPECT_FLOAT_EQ(g->Markings()[1].angle, 0.0f);
    EXPECT_EQ(g->Markings()[2].label, "F");

    g->minValue = 0.0f;
    g->maxValue = 200.0f;
    struct Case {
        float value, angle;
    };
    // 150 of 200 is three quarters of the sweep: 90 - 0.75 * 180 = -45. Values outside the range
    // stop at the nearer end, and one that is not a number rests at the start.
    for (const Case c : {Case{0.0f, 90.0f}, Case{100.0f, 0.0f}, Case{150.0f, -45.0f}, Case{500.0f, -90.0f},
                         Case{-20.0f, 90.0f}, Case{std::nanf(""), 90.0f}}) {
        g->SetIndicatorValue(c.value);
        EXPECT_FLOAT_EQ(g->NeedleAngle(), c.angle) << c.value;
    }
    // The range is now zero wide, and the needle must fall back to the start angle whatever the
    // value.
    g->maxValue = g->minValue;
    g->SetIndicatorValue(10.0f);
    EXPECT_FLOAT_EQ(g->NeedleAngle(), 90.0f) << "an empty range: no division by zero";
}

} // namespace
