#include "app/Arena.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json Engagements(const vyr::app::ArenaOptions& options)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(vyr::app::RunArena(options), 0);
    return nlohmann::json::parse(testing::internal::GetCapturedStdout());
}

/// JSON results of `runs` engagements of at most `seconds`.
vyr::app::ArenaOptions Options(const char* a, const char* b, int runs, double seconds)
{
    vyr::app::ArenaOptions options;
    options.a = a;
    options.b = b;
    options.runs = runs;
    options.seconds = seconds;
    options.json = true;
    return options;
}

TEST(Arena, CountsEveryRunAndTheSameSeedGivesTheSameResults)
{
    const vyr::app::ArenaOptions options = Options("p51d:1", "bf109e4:0", 2, 60.0);
    const nlohmann::json first = Engagements(options);
    EXPECT_EQ(first["wins"].get<int>() + first["losses"].get<int>() + first["draws"].get<int>(), 2);
    EXPECT_EQ(Engagements(options), first);
}

TEST(Arena, TheSameSeedGivesTheSameRunsWhateverTheNumberOfJobs)
{
    vyr::app::ArenaOptions options = Options("p51d:1", "bf109e4:0", 3, 90.0);
    const nlohmann::json alone = Engagements(options);
    options.jobs = 2;
    const nlohmann::json two = Engagements(options);
    options.jobs = 8; // more workers than runs
    const nlohmann::json many = Engagements(options);
    ASSERT_EQ(alone["engagements"].size(), 3u);
    EXPECT_EQ(two, alone);
    EXPECT_EQ(many, alone);
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(alone["engagements"][r]["seed"].get<uint64_t>(), 1 + r);
}

TEST(Arena, SquadronsOfFourFightInFormationAndEverySortieIsCounted)
{
    vyr::app::ArenaOptions options = Options("spitfire1", "bf109e4", 1, 120.0);
    options.count = 4;
    const nlohmann::json out = Engagements(options);
    EXPECT_EQ(out["sorties"].get<int>(), 8);
    EXPECT_GT(out["roundsFired"][0].get<long>() + out["roundsFired"][1].get<long>(), 0) << "the pilots fight";
    EXPECT_LE(out["lost"][0].get<int>(), 4);
    EXPECT_LE(out["lost"][1].get<int>(), 4);
}

TEST(Arena, AnUnknownTypeOrSkillIsAnErrorNotACrash)
{
    vyr::app::ArenaOptions options;
    options.runs = 1;
    options.a = "nothing";
    EXPECT_EQ(vyr::app::RunArena(options), 1);
    options.a = "p51d:expert";
    EXPECT_EQ(vyr::app::RunArena(options), 1);
    options.a = "p51d:1.5";
    EXPECT_EQ(vyr::app::RunArena(options), 1);
    options.a = "p51d";
    options.jobs = 0;
    EXPECT_EQ(vyr::app::RunArena(options), 1);
}

} // namespace
