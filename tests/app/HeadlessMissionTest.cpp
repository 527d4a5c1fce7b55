#include "app/HeadlessMission.h"

#include "support/TestFolder.h"

#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json Fly(const std::filesystem::path& report, uint64_t seed, engine::SettingsStore& store, double seconds = 5.0,
                   bool artificialPilots = true)
{
    vyr::app::HeadlessOptions options;
    options.seed = seed;
    options.duration = seconds;
    options.reportFile = report.string();
    options.settings = &store;
    options.artificialPilots = artificialPilots;
    EXPECT_EQ(vyr::app::RunHeadlessMission(options), 0);
    std::ifstream in(report);
    return nlohmann::json::parse(in);
}

TEST(HeadlessMission, TheStoredMissionFliesAndTheSameSeedGivesTheSameResult)
{
    engine::test::TestFolder dir;
    engine::SettingsStore fresh(dir / "fresh.json", [](const std::string&) {});
    engine::SettingsStore other(dir / "other.json", [](const std::string&) {});
    const nlohmann::json first = Fly(dir / "first.json", 11, fresh);
    EXPECT_EQ(fresh.GetInt("SquadronsAmount", 0), 2) << "a fresh store gets the default mission";
    const nlohmann::json second = Fly(dir / "second.json", 11, other);
    // The second flight of the first store reads the mission it stored.
    const nlohmann::json again = Fly(dir / "again.json", 11, fresh);
    ASSERT_EQ(first["aircraft"].size(), 4u);
    EXPECT_EQ(first["aircraft"], second["aircraft"]);
    EXPECT_EQ(first["aircraft"], again["aircraft"]);
    int axis = 0;
    for (const auto& a : first["aircraft"]) {
        EXPECT_FALSE(a["destroyed"].get<bool>());
        if (a["team"] == "Axis") {
            ++axis;
            EXPECT_GT(a["speed"].get<float>(), 50.0f) << "the enemy starts in the air";
            EXPECT_GT(a["altitude"].get<float>(), 1000.0f);
        } else {
            // Headless, no one sits in the player's pair: its artificial pilots start the
            // engines and roll for take-off.
            EXPECT_GT(a["speed"].get<float>(), 1.0f);
            EXPECT_LT(a["altitude"].get<float>(), 100.0f);
        }
    }
    EXPECT_EQ(axis, 2);
    EXPECT_EQ(first["aircraft"][0]["aircraft"], "p51d");
    EXPECT_EQ(first["aircraft"][1]["wing"], 1);
    EXPECT_EQ(first["aircraft"][3]["squadron"], 1);
}

TEST(HeadlessMission, AnEmptyStoredMissionFliesNothing)
{
    engine::test::TestFolder dir;
    engine::SettingsStore store(dir / "settings.json", [](const std::string&) {});
    store.SetInt("SquadronsAmount", 0);
    EXPECT_TRUE(Fly(dir / "report.json", 3, store)["aircraft"].empty());
}

TEST(HeadlessMission, TheReportGivesEachAircraftsStateAndTheMapsEdge)
{
    engine::test::TestFolder dir;
    engine::SettingsStore store(dir / "settings.json", [](const std::string&) {});
    // The default mission without artificial pilots: the Bf 109s fly hands-off out over
    // the map's edge (51.2 km from its centre) in about ten minutes; nothing turns them
    // back yet, and the player's pair stays parked.
    const nlohmann::json report = Fly(dir / "report.json", 1, store, 700.0, false);
    ASSERT_EQ(report["aircraft"].size(), 4u);
    for (const auto& a : report["aircraft"]) {
        SCOPED_TRACE(a.dump());
        if (a["team"] == "Axis") {
            EXPECT_EQ(a["state"], "flying");
            EXPECT_FALSE(a["insideMap"].get<bool>());
            EXPECT_GT(a["leftMapAt"].get<double>(), 60.0);
            EXPECT_LT(a["leftMapAt"].get<double>(), 700.0);
        } else {
            EXPECT_EQ(a["state"], "parked") << "a parked aircraft is not flying";
            EXPECT_TRUE(a["insideMap"].get<bool>());
            EXPECT_FALSE(a.contains("loss"));
        }
    }
}

TEST(HeadlessMission, ALossIsReportedWithItsTimeAndCause)
{
    engine::test::TestFolder dir;
    engine::SettingsStore store(dir / "settings.json", [](const std::string&) {});
    Fly(dir / "first.json", 1, store, 0.0); // stores the default mission
    // The enemy pair starts 8 m up, hands off, and flies into the ground.
    store.SetFloat("Squadron1PosY", 8.0f);
    const nlohmann::json report = Fly(dir / "report.json", 1, store, 30.0, false);
    int lost = 0;
    for (const auto& a : report["aircraft"]) {
        if (a["team"] != "Axis") continue;
        SCOPED_TRACE(a.dump());
        EXPECT_EQ(a["state"], "destroyed");
        ASSERT_TRUE(a.contains("loss"));
        EXPECT_GT(a["loss"]["time"].get<double>(), 0.0);
        EXPECT_LT(a["loss"]["time"].get<double>(), 30.0);
        EXPECT_FALSE(a["loss"]["cause"].get<std::string>().empty());
        EXPECT_TRUE(a["damage"].is_array()) << "what the damage model tore off, if anything";
        ++lost;
    }
    EXPECT_EQ(lost, 2);
}

} // namespace
