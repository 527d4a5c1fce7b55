// Where a projected aircraft goes on the screen: a marker in front, an arrow at the
// border for one off the screen or behind, and the arrow's roll.
#include "ui/hud/AircraftMarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vyr::AircraftMarker;
using engine::Vector2;
using engine::Vector3;

TEST(AircraftMarker, PlacementOnTheScreen)
{
    const Vector2 screen(1280.0f, 720.0f);
    const float s = 30.0f;
    struct Case {
        const char* name;
        Vector3 projected; // x, y pixels, z depth
        bool inFront, clamped;
        Vector2 point;
        float roll;
    };
    const Case cases[] = {
        {"in front, on the screen", {900, 500, 300}, true, false, {900, 500}, -std::atan2(260.0f, 140.0f) * 57.29578f},
        {"in front, in the centre", {640, 360, 300}, true, false, {640, 360}, 0.0f},
        {"in front, far right", {5000, 360, 300}, true, true, {1250, 360}, -90.0f},
        {"in front, too near the top", {640, 710, 300}, true, true, {640, 690}, 0.0f},
        {"in front, off a corner", {-400, -900, 300}, true, true, {30, 30}, -std::atan2(-610.0f, -330.0f) * 57.29578f},
        // Behind the eye the projection is mirrored: a target behind and to the left
        // projects to the right; the arrow goes back to the left border.
        {"behind, to the left", {1000, 360, -300}, false, true, {30, 360}, 90.0f},
        {"behind, low and right", {340, 660, -300}, false, true, {970, 30}, -std::atan2(330.0f, -330.0f) * 57.29578f},
        {"straight behind", {640, 360, -300}, false, true, {640, 30}, 180.0f},
        {"behind, mirrored far off", {-1e9f, 360, -1e-6f}, false, true, {1250, 360}, -90.0f},
    };
    for (const Case& c : cases) {
        const AircraftMarker::Placement p = AircraftMarker::Place(c.projected, screen, s);
        EXPECT_EQ(p.inFront, c.inFront) << c.name;
        EXPECT_EQ(p.clamped, c.clamped) << c.name;
        EXPECT_NEAR(p.point.x, c.point.x, 0.01f) << c.name;
        EXPECT_NEAR(p.point.y, c.point.y, 0.01f) << c.name;
        // 180 and −180 are the same arrow.
        EXPECT_NEAR(std::remainder(p.arrowRoll - c.roll, 360.0f), 0.0f, 0.01f) << c.name;
    }
    const AircraftMarker::Placement broken = AircraftMarker::Place({std::nanf(""), 0, 1}, screen, s);
    EXPECT_FALSE(broken.inFront);
    EXPECT_TRUE(std::isfinite(broken.point.x) && std::isfinite(broken.arrowRoll)) << "a broken projection draws no NaN";
}

TEST(AircraftMarker, ArrowRollIsDefinedEverywhere)
{
    const Vector2 screen(100.0f, 100.0f);
    struct Case {
        Vector2 point;
        float roll;
    };
    for (const Case c : {Case{{50, 100}, 0.0f}, Case{{100, 50}, -90.0f}, Case{{0, 50}, 90.0f}, Case{{50, 0}, 180.0f},
                         Case{{100, 0}, -135.0f}, Case{{50, 50}, 0.0f}}) {
        const float roll = AircraftMarker::ArrowRoll(c.point, screen);
        ASSERT_TRUE(std::isfinite(roll)) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(std::remainder(roll - c.roll, 360.0f), 0.0f, 1e-3f) << c.point.x << ", " << c.point.y;
    }
}

} // namespace
