// The shipped map, read as the game reads it: the content itself is under test here
// (tests run from the source folder).
#include "game/MapData.h"
#include "game/MapTool.h"

#include "engine/assets/ContentFolder.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vyr {
namespace {

class ShippedMap : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        map = new MapData();
        loaded = map->Load(engine::ContentFolder() / "maps/channel/map.json", report);
    }
    static void TearDownTestSuite()
    {
        delete map;
        map = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(loaded) << report.ToString();
        tool = scene.CreateObject("GameManager")->AddComponent<MapTool>();
        tool->SetMapData(map);
    }

    static inline MapData* map = nullptr;
    static inline engine::ErrorReport report;
    static inline bool loaded = false;
    engine::Scene scene;
    MapTool* tool = nullptr;
};

TEST_F(ShippedMap, IsAboutAHundredKilometresSquareWithSeaCoastAndHills)
{
    const float extentX = float(tool->xLength - 1) * map->spaceBetweenPoints;
    const float extentZ = float(tool->zLength - 1) * map->spaceBetweenPoints;
    EXPECT_NEAR(extentX, 100000.0f, 5000.0f);
    EXPECT_NEAR(extentZ, 100000.0f, 5000.0f);

    int sea = 0, land = 0, hills = 0;
    int16_t highest = -32768;
    for (const MapData::HeightArrayShort& column : map->heightMap)
        for (int16_t s : column.array) {
            (s == -32768 ? sea : land) += 1;
            if (MapData::DecodeHeight(s, map->maxHeight) > 300.0f) ++hills;
            highest = std::max(highest, s);
        }
    const float total = float(sea + land);
    EXPECT_GT(sea / total, 0.2f);
    EXPECT_GT(land / total, 0.3f);
    EXPECT_GT(hills / total, 0.01f) << "hills inland";
    EXPECT_LT(highest, 32767) << "terrain stays below maxHeight, where the encoding ends";

    // The grid ends in sea all round, so beyond it (where the edge carries on) is sea too.
    for (int i = 0; i < tool->xLength; ++i) {
        EXPECT_EQ(map->heightMap[size_t(i)].array.front(), -32768) << "south edge, column " << i;
        EXPECT_EQ(map->heightMap[size_t(i)].array.back(), -32768) << "north edge, column " << i;
    }
    for (int k = 0; k < tool->zLength; ++k) {
        EXPECT_EQ(map->heightMap.front().array[size_t(k)], -32768) << "west edge, row " << k;
        EXPECT_EQ(map->heightMap.back().array[size_t(k)], -32768) << "east edge, row " << k;
    }
    EXPECT_EQ(tool->HeightAtPoint({-4e5f, 0.0f, 3e5f}), 0.0f);
}

TEST_F(ShippedMap, EachSideHasTwoFlatAirfieldsWithSpawnPlaces)
{
    int perTeam[3] = {0, 0, 0};
    for (const MapData::AirfieldSite& a : map->airfields) {
        SCOPED_TRACE(a.airfieldName);
        ASSERT_GE(a.team, 0);
        ASSERT_LE(a.team, 2);
        ++perTeam[a.team];
        EXPECT_GT(a.position.y, 2.0f) << "on land, above the sea";
        EXPECT_FLOAT_EQ(tool->HeightAtPoint(a.position), a.position.y);

        // Level over the whole runway, and wherever aircraft are parked.
        const float rad = a.runwayHeading * 3.14159265f / 180.0f;
        const engine::Vector3 along{std::sin(rad), 0.0f, std::cos(rad)};
        const engine::Vector3 across{std::cos(rad), 0.0f, -std::sin(rad)};
        for (float t = -0.5f; t <= 0.5f; t += 0.05f)
            for (float s = -0.5f; s <= 0.5f; s += 0.25f) {
                const engine::Vector3 p = a.position + along * (t * a.runwayLength) + across * (s * a.runwayWidth);
                EXPECT_NEAR(tool->HeightAtPoint(p), a.position.y, 0.01f) << t << ", " << s;
            }
        EXPECT_GE(a.spawnLocations.size(), 8u);
        for (const MapData::SpawnPlace& place : a.spawnLocations) {
            EXPECT_NEAR(tool->HeightAtPoint(place.position), a.position.y, 0.01f);
            EXPECT_FLOAT_EQ(place.position.y, a.position.y);
        }
    }
    EXPECT_GE(perTeam[0], 2) << "Ally airfields";
    EXPECT_GE(perTeam[1], 2) << "Axis airfields";
}

} // namespace
} // namespace vyr
