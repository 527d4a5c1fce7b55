// The aircraft's own shapes: the NACA thickness, a wing panel's area, thickness and
// volume, the propeller's blades, and the placeholder fighter.
#include "aircraft/AircraftMeshes.h"

#include "support/MeshMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::Mesh;
using engine::Vector3;
using engine::test::SignedVolume;
using engine::test::ThicknessAt;
using vyr::AircraftMeshes;

TEST(AircraftMeshes, NacaThicknessPeaksAtThirtyPercentAndClosesAtTheEdges)
{
    EXPECT_NEAR(AircraftMeshes::NacaThickness(0.3f, 0.12f), 0.12f, 1e-4f);
    EXPECT_FLOAT_EQ(AircraftMeshes::NacaThickness(0.0f, 0.12f), 0.0f);
    EXPECT_NEAR(AircraftMeshes::NacaThickness(1.0f, 0.12f), 0.0f, 1e-5f);
    for (float x : {0.1f, 0.2f, 0.4f, 0.6f, 0.9f}) EXPECT_LT(AircraftMeshes::NacaThickness(x, 0.12f), 0.12f) << x;
    // Outside the chord the profile is the edge's, never negative or wild.
    EXPECT_FLOAT_EQ(AircraftMeshes::NacaThickness(-2.0f, 0.12f), 0.0f);
    EXPECT_NEAR(AircraftMeshes::NacaThickness(7.0f, 0.12f), 0.0f, 1e-5f);
}

TEST(AircraftMeshes, AWingPanelIsThickenedByTheNacaProfile)
{
    // A tapered panel: 2 m chord at the root, 1 m at the tip, 5 m span, 15 % thick. Its
    // volume is span × mean chord² × the NACA 4-digit thickness's area (0.681 t/c).
    AircraftMeshes::Panel s;
    s.rootLeading = {0.0f, 0.0f, 1.0f};
    s.rootTrailing = {0.0f, 0.0f, -1.0f};
    s.tipLeading = {5.0f, 0.0f, 0.5f};
    s.tipTrailing = {5.0f, 0.0f, -0.5f};
    s.thickness = AircraftMeshes::Naca4(0.15f);
    s.chordSegments = 32;
    s.spanSegments = 2;
    const Mesh m = AircraftMeshes::Wing(s);
    std::string error;
    ASSERT_TRUE(m.Validate(error)) << error;
    const double meanSquareChord = (4.0 + 2.0 + 1.0) / 3.0;
    EXPECT_NEAR(SignedVolume(m), 5.0 * meanSquareChord * 0.681 * 0.15, 0.02);
    EXPECT_NEAR(ThicknessAt(m, 0.0f), 0.15f * 2.0f, 0.003f);
    // Without a profile of its own a panel is a NACA 0012.
    s.thickness = nullptr;
    EXPECT_NEAR(SignedVolume(AircraftMeshes::Wing(s)), 5.0 * meanSquareChord * 0.681 * 0.12, 0.02);
}

TEST(AircraftMeshes, PropellerBladesReachTheirRadiusAndTurnAboutZ)
{
    AircraftMeshes::PropellerShape p;
    p.blades = 4;
    p.radius = 1.7f;
    const Mesh m = AircraftMeshes::PropellerBlades(p);
    float reach = 0.0f;
    int tips = 0;
    for (const Vector3& v : m.Vertices()) {
        const float r = std::hypot(v.x, v.y);
        reach = std::max(reach, r);
        EXPECT_GT(r, p.hubRadius * 0.9f);
    }
    // Four blades' tips on the x and y axes.
    for (const Vector3& v : m.Vertices())
        if (std::hypot(v.x, v.y) > 1.65f) ++tips;
    EXPECT_NEAR(reach, 1.7f, 0.02f);
    EXPECT_GT(tips, 4);
    EXPECT_GT(SignedVolume(m), 0.0);
    EXPECT_LT(m.GetBounds().Size().z, 0.5f) << "thin along the axis";
}

TEST(AircraftMeshes, ThePlaceholderFighterIsValidAndOfAFightersSize)
{
    const AircraftMeshes::Placeholder p = AircraftMeshes::PlaceholderFighter({0.3f, 0.3f, 0.2f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f});
    ASSERT_TRUE(p.airframe && p.propeller);
    std::string error;
    EXPECT_TRUE(p.airframe->Validate(error)) << error;
    EXPECT_TRUE(p.propeller->Validate(error)) << error;
    const Vector3 size = p.airframe->GetBounds().Size();
    EXPECT_NEAR(size.x, 11.0f, 0.2f) << "span";
    EXPECT_NEAR(size.z, 9.5f, 0.2f) << "length";
    float reach = 0.0f;
    for (const Vector3& v : p.propeller->Vertices()) reach = std::max(reach, std::hypot(v.x, v.y));
    EXPECT_NEAR(reach, 1.6f, 0.02f) << "a 1.6 m propeller";
}

} // namespace
