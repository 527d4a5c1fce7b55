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

TEST(HeadlessMission, TheBattleReportCreditsEachKillToTheShooterAndAddsUpPerSquadron)
{
    engine::test::TestFolder dir;
    engine::SettingsStore store(dir / "settings.json", [](const std::string&) {});
    // The shipped default mission: an aircraft is shot down within 5 minutes at nearly every
    // seed; the first of a few seeds where one is.
    nlohmann::json report;
    std::string printed;
    for (uint64_t seed = 7; seed < 11; ++seed) {
        testing::internal::CaptureStdout();
        report = Fly(dir / "report.json", seed, store, 300.0);
        printed = testing::internal::GetCapturedStdout();
        if (printed.find("shot down by squadron") != std::string::npos) break;
    }
    ASSERT_EQ(report["aircraft"].size(), 4u);
    ASSERT_EQ(report["squadrons"].size(), 2u);
    int shotDown = 0, kills = 0;
    for (const auto& a : report["aircraft"]) {
        SCOPED_TRACE(a.dump());
        kills += a["kills"].get<int>();
        EXPECT_EQ(a["lost"].get<bool>(), a["destroyed"].get<bool>());
        if (!a.contains("loss") || a["loss"]["cause"] != "shot down") continue;
        ++shotDown;
        EXPECT_GT(a["hitsTaken"].get<long>(), 0);
        EXPECT_FALSE(a["loss"]["detail"].get<std::string>().empty()) << "the immediate cause is kept";
        const auto& by = a["loss"]["by"];
        ASSERT_TRUE(by.contains("squadron"));
        EXPECT_NE(by["team"], a["team"]) << "credited to an enemy";
        const auto& killer = report["aircraft"][by["squadron"].get<size_t>() * 2 + by["wing"].get<size_t>()];
        EXPECT_GE(killer["kills"].get<int>(), 1);
        EXPECT_GT(killer["hitsGiven"].get<long>(), 0);
        EXPECT_GT(killer["roundsFired"].get<long>(), killer["hitsGiven"].get<long>());
    }
    EXPECT_GE(shotDown, 1);
    EXPECT_EQ(kills, shotDown) << "every kill is one aircraft shot down";
    // Each squadron's totals are its aircraft's sums; hits one side gave, the other took.
    long given[2] = {0, 0}, taken[2] = {0, 0};
    for (const auto& sq : report["squadrons"]) {
        SCOPED_TRACE(sq.dump());
        const int id = sq["squadron"].get<int>();
        int lost = 0, squadronKills = 0;
        long rounds = 0;
        for (const auto& a : report["aircraft"]) {
            if (a["squadron"] != id) continue;
            lost += a["lost"].get<bool>();
            squadronKills += a["kills"].get<int>();
            rounds += a["roundsFired"].get<long>();
        }
        EXPECT_EQ(sq["amount"].get<int>(), 2);
        EXPECT_EQ(sq["lost"].get<int>(), lost);
        EXPECT_EQ(sq["kills"].get<int>(), squadronKills);
        EXPECT_EQ(sq["roundsFired"].get<long>(), rounds);
        given[id] = sq["hitsGiven"].get<long>();
        taken[id] = sq["hitsTaken"].get<long>();
    }
    EXPECT_LE(given[0], taken[1]);
    EXPECT_LE(given[1], taken[0]);
    EXPECT_NE(printed.find("shot down by squadron"), std::string::npos) << printed;
    EXPECT_NE(printed.find("squadron 0 (Ally, p51d)"), std::string::npos) << printed;
}

} // namespace
