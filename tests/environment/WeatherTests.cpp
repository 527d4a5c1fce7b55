#include "environment/Weather.h"

#include "game/MapData.h"

#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyr::environment {
namespace {

TEST(Weather, StoredHourWrapsIntoTheDay)
{
    struct Case {
        float hour;
        int h, m;
    } cases[] = {{23.5f, 23, 30}, {24.0f, 0, 0}, {-1.0f, 23, 0}, {-25.5f, 22, 30}, {50.25f, 2, 15}, {NAN, 10, 0}};
    for (const Case& c : cases) {
        engine::SettingsStore store{std::filesystem::path()};
        store.SetFloat("Hour", c.hour);
        Weather w;
        w.ReadMission(store);
        EXPECT_GE(w.currentTime, 0.0) << c.hour;
        EXPECT_LT(w.currentTime, Weather::kDay) << c.hour;
        EXPECT_EQ(w.currentHour, c.h) << c.hour;
        EXPECT_EQ(w.currentMinute, c.m) << c.hour;
    }
    EXPECT_EQ(Weather::WrapDayTime(-1e-12), 0.0) << "a tiny negative time is midnight, never 86400";
}

TEST(Weather, ClockRunsPastMidnight)
{
    Weather w;
    w.SetHour(23.5);
    EXPECT_EQ(w.currentHour, 23);
    EXPECT_EQ(w.currentMinute, 30);
    EXPECT_EQ(w.currentSecond, 0);
    for (int i = 0; i < 1800 * 4; ++i) w.Advance(0.25f);
    EXPECT_NEAR(w.currentTime, 0.0, 1e-6);
    EXPECT_EQ(w.currentHour, 0);
    w.multiplier = 60.0f;
    w.Advance(90.0f);
    EXPECT_EQ(w.currentHour, 1);
    EXPECT_EQ(w.currentMinute, 30);
}

TEST(Weather, TemperatureFollowsTheMapsClimateLessTheWinterOffset)
{
    MapData map;
    map.temperature = engine::ResponseCurve::Linear(0.0f, 10.0f, 24.0f, 22.0f);
    map.winterOffset = 10.0f;
    engine::SettingsStore store{std::filesystem::path()};
    store.SetFloat("Hour", 12.0f);
    Weather w;
    w.map = &map;
    w.ReadMission(store);
    EXPECT_NEAR(w.localTemperature, 16.0f, 1e-4f);
    store.SetInt("Winter", 1);
    w.ReadMission(store);
    EXPECT_TRUE(w.winter);
    EXPECT_NEAR(w.localTemperature, 6.0f, 1e-4f);
}

} // namespace
} // namespace vyr::environment
