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

TEST(Arena, CountsEveryRunAndTheSameSeedGivesTheSameResults)
{
    vyr::app::ArenaOptions options;
    options.a = "p51d:1";
    options.b = "bf109e4:0";
    options.runs = 2;
    options.seconds = 60.0;
    options.json = true;
    const nlohmann::json first = Engagements(options);
    EXPECT_EQ(first["wins"].get<int>() + first["losses"].get<int>() + first["draws"].get<int>(), 2);
    EXPECT_EQ(Engagements(options), first);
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
}

} // namespace
