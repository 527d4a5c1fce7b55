#include "app/HeadlessMission.h"

#include "support/TestFolder.h"

#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json Fly(const std::filesystem::path& report, uint64_t seed, engine::SettingsStore& store)
{
    vyr::app::HeadlessOptions options;
    options.seed = seed;
    options.duration = 5.0;
    options.reportFile = report.string();
    options.settings = &store;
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

} // namespace
