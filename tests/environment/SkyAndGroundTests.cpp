#include "environment/GroundBoard.h"
#include "environment/SkyLighting.h"
#include "environment/Vegetation.h"
#include "environment/World.h"

#include "game/LandUse.h"
#include "game/MapData.h"

#include "engine/assets/ContentFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace vyr::environment {
namespace {

float Luma(const engine::Vector3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(SkyLighting, FollowsTheSunFromNoonThroughSunsetToNight)
{
    const SkyLighting noon = SkyLighting::For(60.0f, 0.0f), sunset = SkyLighting::For(1.0f, 0.0f);
    const SkyLighting twilight = SkyLighting::For(-8.0f, 0.0f), night = SkyLighting::For(-30.0f, 0.0f);
    const SkyLighting moonlit = SkyLighting::For(-30.0f, 1.0f);
    EXPECT_GT(Luma(noon.dome.zenith), Luma(sunset.dome.zenith));
    EXPECT_GT(Luma(sunset.dome.zenith), Luma(twilight.dome.zenith));
    EXPECT_GT(Luma(twilight.dome.zenith), Luma(night.dome.zenith));
    EXPECT_GT(noon.dome.zenith.b, noon.dome.zenith.r) << "a blue noon sky";
    EXPECT_GT(sunset.dome.horizon.r, sunset.dome.horizon.b + 0.2f) << "an orange sunset horizon";
    EXPECT_GT(sunset.sunColor.r, sunset.sunColor.b + 0.4f) << "a red low sun";
    EXPECT_NEAR(noon.sunColor.r, noon.sunColor.b, 0.2f) << "a white high sun";
    EXPECT_FLOAT_EQ(noon.stars, 0.0f);
    EXPECT_FLOAT_EQ(night.stars, 1.0f);
    EXPECT_GT(Luma(moonlit.ambientSky), Luma(night.ambientSky)) << "the moon lights the night";
    EXPECT_LT(Luma(night.ambientSky), 0.06f);
    // The fog is the sky's colour at the horizon, so far ground melts into it.
    EXPECT_LT(glm::length(sunset.fogColor - sunset.dome.horizon), 0.25f);
    const SkyLighting broken = SkyLighting::For(NAN, NAN);
    EXPECT_TRUE(std::isfinite(Luma(broken.fogColor)));
}

TEST(WorldBudget, CostlyPartsGoDownWithTheQuality)
{
    for (int level = 1; level < 4; ++level) {
        EXPECT_GE(BudgetAt(level).clouds, BudgetAt(level - 1).clouds);
        EXPECT_GE(BudgetAt(level).treeRings, BudgetAt(level - 1).treeRings);
        EXPECT_GE(BudgetAt(level).grassRings, BudgetAt(level - 1).grassRings);
    }
    EXPECT_EQ(BudgetAt(0).grassRings, 0) << "no grass at the lowest level";
    EXPECT_EQ(BudgetAt(-5).clouds, BudgetAt(0).clouds);
    EXPECT_EQ(BudgetAt(99).clouds, BudgetAt(3).clouds);
}

TEST(GroundBoard, FollowsTheCameraSinksItsEdgeAndHidesHighUp)
{
    engine::Scene scene;
    engine::Camera* camera = scene.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto* board = scene.CreateObject("Board")->AddComponent<GroundBoard>();
    board->cellSize = 50.0f;
    board->rings = 3;
    board->sinkDepth = 0.5f;
    board->maxHeight = 200.0f;
    int built = 0;
    board->builder = [&built](int, int) {
        ++built;
        return engine::MeshBuilder::Box({1.0f, 1.0f, 1.0f});
    };
    camera->GetTransform().SetPosition({10.0f, 2.0f, 10.0f});
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(board->CellCount(), 49);
    EXPECT_EQ(built, 49);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(built, 49) << "nothing is made again while the camera stays in its cell";
    camera->GetTransform().SetPosition({60.0f, 2.0f, 10.0f});
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(board->CellCount(), 49);
    EXPECT_EQ(built, 56) << "one column of seven comes on, one leaves";
    // The centre stands on the ground; the corners are sunk.
    const engine::Transform& t = board->GetTransform();
    float centre = 1.0f, corner = 1.0f;
    for (int i = 0; i < t.ChildCount(); ++i) {
        const engine::Transform& c = *t.GetChild(i);
        const std::string& name = c.Object().Name();
        if (name == "Board 1,0") centre = c.LocalPosition().y;
        if (name == "Board 4,3") corner = c.LocalPosition().y;
    }
    EXPECT_FLOAT_EQ(centre, 0.0f);
    EXPECT_FLOAT_EQ(corner, -0.5f);
    camera->GetTransform().SetPosition({60.0f, 500.0f, 10.0f});
    scene.Frame(1.0f / 60.0f);
    EXPECT_FALSE(t.GetChild(0)->Object().ActiveSelf()) << "high above the ground the board is not drawn";
}

struct ShippedGround : ::testing::Test {
    engine::Scene scene;
    MapData* map = nullptr;
    engine::Terrain* terrain = nullptr;

    void SetUp() override
    {
        map = scene.CreateObject("Map")->AddComponent<MapData>();
        engine::ErrorReport report;
        ASSERT_TRUE(map->Load(engine::ContentFolder() / "maps/channel/map.json", report));
        engine::MeshBuilder::HeightGrid grid;
        grid.width = int(map->heightMap.size());
        grid.length = int(map->heightMap.front().array.size());
        grid.cellSize = map->spaceBetweenPoints;
        grid.heights.resize(size_t(grid.width) * size_t(grid.length));
        for (int k = 0; k < grid.length; ++k)
            for (int i = 0; i < grid.width; ++i)
                grid.heights[size_t(k) * size_t(grid.width) + size_t(i)] =
                    MapData::DecodeHeight(map->heightMap[size_t(i)].array[size_t(k)], map->maxHeight);
        terrain = scene.CreateObject("Terrain")->AddComponent<engine::Terrain>();
        terrain->chunkCells = 1024; // one chunk is enough for the look-up
        terrain->Build(grid);
    }

    // The first cell of `size` whose middle sample has the class.
    bool FindCell(LandUse want, float size, int& ci, int& cj) const
    {
        const int cells = int(float(map->heightMap.size() - 1) * map->spaceBetweenPoints / size);
        for (cj = 0; cj < cells; ++cj)
            for (ci = 0; ci < cells; ++ci) {
                const float x = (float(ci) + 0.5f) * size, z = (float(cj) + 0.5f) * size;
                const int i = int(std::lround(x / map->spaceBetweenPoints)), k = int(std::lround(z / map->spaceBetweenPoints));
                bool all = true;
                for (int dk = -1; dk <= 1; ++dk)
                    for (int di = -1; di <= 1; ++di) all = all && map->LandUseAt(i + di, k + dk) == uint8_t(want);
                if (all) return true;
            }
        return false;
    }
};

TEST_F(ShippedGround, WoodsGrowTreesAndTheSeaNone)
{
    VegetationSettings s;
    int i = 0, j = 0;
    ASSERT_TRUE(FindCell(LandUse::Woods, 300.0f, i, j));
    const engine::Mesh woods = TreeCell(*map, *terrain, i, j, 300.0f, s);
    EXPECT_GT(woods.TriangleCount(), 100u * 12u) << "a wood of at least a hundred trees";
    for (const engine::Vector3& v : woods.Vertices()) {
        EXPECT_GE(v.x, float(i) * 300.0f - 20.0f);
        EXPECT_LE(v.x, float(i + 1) * 300.0f + 20.0f);
        EXPECT_GT(v.y, terrain->HeightAt(v.x, v.z) - 40.0f) << "trees stand on the ground";
    }
    EXPECT_EQ(TreeCell(*map, *terrain, 0, 0, 300.0f, s).TriangleCount(), 0u) << "the map's corner is open sea";
    EXPECT_EQ(GrassCell(*map, *terrain, 0, 0, 40.0f, s).TriangleCount(), 0u);
    s.winter = true;
    EXPECT_EQ(TreeCell(*map, *terrain, i, j, 300.0f, s).TriangleCount(), woods.TriangleCount())
        << "winter bares the same trees";
}

TEST_F(ShippedGround, NoGrassOnThePavedRunway)
{
    const MapData::AirfieldSite* paved = nullptr;
    for (const auto& a : map->airfields)
        if (a.pavedRunway) paved = &a;
    ASSERT_NE(paved, nullptr);
    EXPECT_TRUE(OnPavement(*map, paved->position.x, paved->position.z));
    const float h = paved->runwayHeading * 0.01745329f;
    const engine::Vector3 across(std::cos(h), 0.0f, -std::sin(h));
    const engine::Vector3 beside = paved->position + across * 100.0f;
    EXPECT_FALSE(OnPavement(*map, beside.x, beside.z)) << "between runway and track lies grass";
    // The 40 m cell across the runway's edge grows tufts beside it, none on it.
    const engine::Vector3 edge = paved->position + across * (paved->runwayWidth * 0.5f);
    const float lx = edge.x - map->origin.x, lz = edge.z - map->origin.y;
    const int ci = int(std::floor(lx / 40.0f)), cj = int(std::floor(lz / 40.0f));
    const engine::Mesh grass = GrassCell(*map, *terrain, ci, cj, 40.0f, VegetationSettings{});
    const engine::Vector3 along(std::sin(h), 0.0f, std::cos(h));
    EXPECT_GT(grass.Vertices().size(), 100u);
    for (const engine::Vector3& v : grass.Vertices()) {
        const engine::Vector3 d = v + engine::Vector3(map->origin.x, 0.0f, map->origin.y) - paved->position;
        const bool onRunway = std::abs(glm::dot(d, across)) < paved->runwayWidth * 0.5f &&
                              std::abs(glm::dot(d, along)) < paved->runwayLength * 0.5f;
        EXPECT_FALSE(onRunway) << v.x << ", " << v.z;
    }
}

} // namespace
} // namespace vyr::environment
