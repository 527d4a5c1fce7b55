#include "app/BenchMode.h"

#include "engine/assets/ContentFolder.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// A powered test aircraft: the flight tests' sailplane with a Merlin III, its propeller
// and tanks, in a content folder that borrows the shipped presets.
void WriteTestContent(const std::filesystem::path& root)
{
    for (const char* folder : {"airfoils", "engines", "propellers"})
        std::filesystem::create_directory_symlink(engine::ContentFolder() / folder, root / folder);
    std::ifstream in(VYR_FLIGHT_TEST_DIR "/glider.json");
    nlohmann::json t = nlohmann::json::parse(in);
    t["components"][0] = {{"type", "VyrAircraft"}, {"maxG", 8}, {"maxSpeed", 190}};
    const nlohmann::json material = {{"hp", 20}, {"hpPerSq", 5}};
    t["children"].push_back({{"name", "Fuel"}, {"components", {{{"type", "FuelTank"}, {"capacity", 200}}}}});
    t["children"].push_back({{"name", "Oil"}, {"components", {{{"type", "LiquidTank"}, {"capacity", 30}}}}});
    t["children"].push_back({{"name", "Coolant"}, {"components", {{{"type", "LiquidTank"}, {"capacity", 40}}}}});
    t["children"].push_back(nlohmann::json::parse(R"({ "name": "Engine", "position": [0, 0, 2],
        "components": [ { "type": "PistonEngine", "preset": "engines/merlin_iii", "oil": "Oil", "water": "Coolant" } ],
        "children": [ { "name": "Propeller", "position": [0, 0, 1.2],
          "components": [ { "type": "Propeller", "preset": "propellers/dehavilland_constant_speed", "emptyMass": 150 } ] } ] })"));
    for (auto& c : t["children"])
        for (auto& comp : c["components"])
            if (!comp.contains("material")) comp["material"] = material;
    engine::test::TestFolder::Write(root / "aircraft" / "trainer.json", t.dump(2));
}

TEST(BenchMode, FliesTheRequestedAircraftAndReportsTheCost)
{
    engine::test::TestFolder dir;
    WriteTestContent(dir.Path());
    vyr::app::BenchOptions options;
    options.aircraft = "trainer";
    options.count = 4;
    options.seconds = 2.0;
    options.json = true;
    options.contentDir = dir.Path();
    ::testing::internal::CaptureStdout();
    const int rc = vyr::app::RunBench(options);
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    const nlohmann::json report = nlohmann::json::parse(printed, nullptr, false);
    ASSERT_TRUE(report.is_object()) << printed;
    EXPECT_EQ(report.value("destroyed", -1), 0);
    // Where the time goes: the systems' own scopes and a line per stepping class, with no
    // list of names in the bench; with the rest they share out the whole profiled pass.
    const nlohmann::json& shares = report["timeShares"];
    for (const char* scope : {"aerodynamics", "propellers", "engines", "air data", "physics: Bullet step",
                              "PistonEngine hooks", "FuelTank hooks", "the rest"})
        EXPECT_TRUE(shares.contains(scope)) << scope;
    double total = 0.0;
    for (const auto& [name, share] : shares.items()) {
        EXPECT_GE(share.get<double>(), 0.0) << name;
        total += share.get<double>();
    }
    EXPECT_NEAR(total, 1.0, 0.01);
}

TEST(BenchMode, ABattleReportsItsCostNextToTheHandsOffOne)
{
    vyr::app::BenchOptions options;
    options.count = 4;
    options.seconds = 2.0;
    options.json = true;
    options.battle = true;
    testing::internal::CaptureStdout();
    ASSERT_EQ(vyr::app::RunBench(options), 0);
    const nlohmann::json out = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    const nlohmann::json& b = out.at("battle");
    EXPECT_GT(b.at("usPerAircraftStep").get<double>(), 0.0);
    EXPECT_GT(b.at("usPerAircraftStepHandsOff").get<double>(), 0.0);
}

TEST(BenchMode, WithGunsTheShippedFighterFiresAndTheRoundsAreCounted)
{
    vyr::app::BenchOptions options;
    options.aircraft = "p51d";
    options.count = 4;
    options.seconds = 2.0;
    options.json = true;
    options.guns = true;
    testing::internal::CaptureStdout();
    const int rc = vyr::app::RunBench(options);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    const nlohmann::json j = nlohmann::json::parse(out);
    const nlohmann::json& g = j.at("guns");
    // Four aircraft, six guns each at 800 a minute, for about 2 s.
    EXPECT_NEAR(g.at("roundsFired").get<double>(), 4 * 6 * 800 / 60.0 * 2.0, 40.0);
    EXPECT_GT(g.at("usPerRoundStep").get<double>(), 0.0);
    EXPECT_GT(g.at("peakRoundsInFlight").get<int>(), 100);
    EXPECT_EQ(g.at("aircraftHits").get<int>(), 0) << "line abreast, nobody in another's line of fire";
    EXPECT_EQ(g.at("roundsDropped").get<int>(), 0);
}

TEST(BenchMode, AnUnknownAircraftIsAnErrorNotACrash)
{
    engine::test::TestFolder dir;
    vyr::app::BenchOptions options;
    options.aircraft = "nothing";
    options.contentDir = dir.Path();
    EXPECT_EQ(vyr::app::RunBench(options), 1);
    options.aircraft = "../../etc/passwd"; // ids never leave the content folder
    EXPECT_EQ(vyr::app::RunBench(options), 1);
}

} // namespace
