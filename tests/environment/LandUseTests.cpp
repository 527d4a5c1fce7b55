#include "environment/GroundColors.h"

#include "game/LandUse.h"
#include "game/MapData.h"

#include "engine/assets/ContentFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vyr {
namespace {

// The shipped map's layer: every sample classed, the sea where the grid is at sea
// level, the airfields' flat ground mown grass, and the land a mixture of covers.
TEST(LandUse, ShippedMapHasAPlausibleLayer)
{
    MapData map;
    engine::ErrorReport report;
    ASSERT_TRUE(map.Load(engine::ContentFolder() / "maps/channel/map.json", report)) << report.Errors().front().ToString();
    const int columns = int(map.heightMap.size()), rows = int(map.heightMap.front().array.size());
    ASSERT_EQ(map.landUse.size(), size_t(columns) * size_t(rows));
    std::array<size_t, kLandUseCount> count{};
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < columns; ++i) {
            const uint8_t c = map.LandUseAt(i, k);
            ASSERT_LT(c, kLandUseCount);
            ++count[c];
            const bool sea = map.heightMap[size_t(i)].array[size_t(k)] == -32768;
            ASSERT_EQ(sea, c == uint8_t(LandUse::Sea)) << i << ", " << k;
        }
    for (const MapData::AirfieldSite& a : map.airfields) {
        const int i = int(std::lround((a.position.x - map.origin.x) / map.spaceBetweenPoints));
        const int k = int(std::lround((a.position.z - map.origin.y) / map.spaceBetweenPoints));
        EXPECT_EQ(map.LandUseAt(i, k), uint8_t(LandUse::Airfield)) << a.airfieldName;
    }
    size_t land = 0;
    for (int c = 1; c < kLandUseCount; ++c) land += count[size_t(c)];
    for (LandUse c : {LandUse::Beach, LandUse::Cliff, LandUse::Pasture, LandUse::Wheat, LandUse::Ploughed, LandUse::Crops,
                      LandUse::Woods, LandUse::Town, LandUse::Downs})
        EXPECT_GT(count[size_t(c)], land / 2000) << "class " << int(c) << " is (almost) missing";
    EXPECT_LT(count[size_t(LandUse::Town)], land / 10);
    EXPECT_TRUE(std::any_of(map.airfields.begin(), map.airfields.end(), [](const auto& a) { return a.pavedRunway; }));
    EXPECT_TRUE(std::any_of(map.airfields.begin(), map.airfields.end(), [](const auto& a) { return !a.pavedRunway; }));
}

TEST(LandUse, GroundColoursTellTheCoversApartAndBareTheWoodsInWinter)
{
    using environment::GroundColor;
    const auto woods = GroundColor(uint8_t(LandUse::Woods), 50.0f, 1.0f, 0.5f, false);
    const auto wheat = GroundColor(uint8_t(LandUse::Wheat), 50.0f, 1.0f, 0.5f, false);
    EXPECT_GT(wheat.r, woods.r + 0.3f);
    const auto winterWoods = GroundColor(uint8_t(LandUse::Woods), 50.0f, 1.0f, 0.5f, true);
    EXPECT_GT(winterWoods.r, woods.r) << "bare branches are browner than leaves";
    const auto cliff = GroundColor(uint8_t(LandUse::Downs), 200.0f, 0.5f, 0.5f, false);
    EXPECT_GT(cliff.r, 0.75f) << "a steep face of the downs is chalk";
    EXPECT_EQ(GroundColor(200, 10.0f, 1.0f, 0.5f, false), GroundColor(uint8_t(LandUse::Pasture), 10.0f, 1.0f, 0.5f, false))
        << "an unknown class is drawn as pasture";
}

} // namespace
} // namespace vyr
