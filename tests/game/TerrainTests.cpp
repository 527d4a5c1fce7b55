#include "game/Terrain.h"

#include "engine/assets/ContentFolder.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Layers.h"
#include "game/MapData.h"
#include "game/MapTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vyr {
namespace {

constexpr int kTerrainLayer = 11;

class TerrainTest : public ::testing::Test {
protected:
    TerrainTest() : world(scene)
    {
        previousName = engine::Layers::Name(kTerrainLayer);
        engine::Layers::SetName(kTerrainLayer, "Terrain");
        tool = scene.CreateObject("GameManager")->AddComponent<MapTool>();
    }
    ~TerrainTest() override { engine::Layers::SetName(kTerrainLayer, previousName); }

    /// The height where a ray straight down at (x, z) meets the terrain layer, or NaN.
    float RayHeight(float x, float z)
    {
        world.SyncTransforms();
        engine::RaycastHit hit;
        if (!world.Raycast({x, 2000.0f, z}, {0.0f, -1.0f, 0.0f}, 4000.0f, engine::Layers::Bit(kTerrainLayer), false,
                           hit))
            return std::numeric_limits<float>::quiet_NaN();
        return hit.point.y;
    }

    engine::Scene scene;
    engine::PhysicsWorld world;
    MapTool* tool = nullptr;
    std::string previousName;
};

TEST_F(TerrainTest, ColliderAndLookUpAgreeOnTheShippedMap)
{
    MapData map;
    engine::ErrorReport report;
    ASSERT_TRUE(map.Load(engine::ContentFolder() / "maps/channel/map.json", report)) << report.ToString();
    tool->SetMapData(&map);
    engine::SceneObject* terrain = CreateTerrain(scene, map);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Name(), "Terrain");
    EXPECT_EQ(terrain->Layer(), kTerrainLayer);
    auto* collider = terrain->GetComponent<engine::HeightfieldCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Width(), tool->xLength);
    EXPECT_EQ(collider->Length(), tool->zLength);

    // On samples, over land and hills, and on every airfield.
    for (int i = 3; i < tool->xLength; i += 97)
        for (int k = 5; k < tool->zLength; k += 89) {
            const float x = map.origin.x + float(i) * map.spaceBetweenPoints;
            const float z = map.origin.y + float(k) * map.spaceBetweenPoints;
            EXPECT_NEAR(RayHeight(x, z), tool->HeightAtPoint({x, 0.0f, z}), 0.05f) << i << ", " << k;
        }
    for (const MapData::AirfieldSite& a : map.airfields)
        EXPECT_NEAR(RayHeight(a.position.x, a.position.z), a.position.y, 0.05f) << a.airfieldName;
}

TEST_F(TerrainTest, SmallGridSitsAtItsOrigin)
{
    MapData map;
    map.maxHeight = 65536.0f; // 1 m per step
    map.spaceBetweenPoints = 10.0f;
    map.origin = {100.0f, 200.0f};
    map.heightMap = {{{-32768 + 0, -32768 + 10}}, {{-32768 + 20, -32768 + 30}}}; // h = 2·(x − 100) + (z − 200)
    engine::SceneObject* terrain = CreateTerrain(scene, map);
    ASSERT_NE(terrain, nullptr);
    struct Case {
        float x, z, y;
    };
    // Inside the one cell (its plane, so both of its triangles agree); its very rim is left alone.
    for (const Case& c : {Case{101.0f, 201.0f, 3.0f}, Case{109.0f, 201.0f, 19.0f}, Case{109.0f, 209.0f, 27.0f},
                          Case{101.0f, 209.0f, 11.0f}, Case{105.0f, 205.0f, 15.0f}})
        EXPECT_NEAR(RayHeight(c.x, c.z), c.y, 0.01f) << c.x << ", " << c.z;
    EXPECT_TRUE(std::isnan(RayHeight(95.0f, 205.0f))) << "no terrain beyond the grid";
}

TEST_F(TerrainTest, MapsWithoutAUsableGridAreReported)
{
    MapData empty;
    MapData line;
    line.heightMap = {{{0, 0, 0}}}; // one column
    for (const MapData* map : {&empty, &line}) {
        engine::DebugCapture capture;
        EXPECT_EQ(CreateTerrain(scene, *map), nullptr);
        EXPECT_TRUE(capture.Contains("no height grid"));
    }

    MapData ragged;
    ragged.spaceBetweenPoints = 10.0f;
    ragged.heightMap = {{{0, 0, 0}}, {{0, 0}}};
    engine::DebugCapture capture;
    engine::SceneObject* terrain = CreateTerrain(scene, ragged);
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(capture.Contains("ragged"));
    EXPECT_EQ(terrain->GetComponent<engine::HeightfieldCollider>()->Length(), 2);
}

} // namespace
} // namespace vyr
