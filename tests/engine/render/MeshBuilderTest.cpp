// Procedural meshes: their sizes, thickness and closed, outward-facing skins.
#include "engine/render/MeshBuilder.h"
#include "support/MeshMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace {

using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;
using engine::test::ProjectedArea;
using engine::test::SignedVolume;
using engine::test::ThicknessAt;

// Every triangle's front faces up.
bool FacesUp(const Mesh& m)
{
    // The sign of y in the cross product of two edges gives the side, so corners (0,0,0), (0,0,1),
    // (1,0,0) face up. A vertical or degenerate triangle has y = 0 and fails.
    const auto& p = m.Vertices();
    const auto& idx = m.Indices();
    // Adding to t instead of subtracting from the unsigned size keeps an empty index list from
    // wrapping round. Such a mesh returns true, so check its counts separately.
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        if (glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]).y <= 0.0f) return false;
    return true;
}

bool Near(const Vector4& a, const Vector4& b) { return glm::length(a - b) < 1e-5f; }

// An elliptic thickness profile, `ratio` thick at mid-chord.
MeshBuilder::ThicknessProfile Elliptic(float ratio)
{
    // At x = 0.5 the root is 0.5 and the result is ratio; at 0 and 1 it is 0. The max keeps an x
    // rounded slightly outside 0…1 from giving the root of a negative number, which is NaN.
    return [ratio](float x) { return ratio * 2.0f * std::sqrt(std::max(0.0f, x * (1.0f - x))); };
}

Mesh Panel(const Vector3& rl, const Vector3& rt, const Vector3& tl, const Vector3& tt, const Vector3& up,
           MeshBuilder::ThicknessProfile profile)
{
    MeshBuilder::ProfiledSurface s;
    s.stations = MeshBuilder::PanelStations(rl, rt, tl, tt, up);
    s.thickness = std::move(profile);
    return MeshBuilder::Surface(s);
}

TEST(MeshBuilder, APanelGivesItsPlanformAreaAndItsProfilesThickness)
{
    // A tapered panel: 2 m chord at the root, 1 m at the tip, 5 m span, an elliptic
    // profile 15 % thick.
    MeshBuilder::ProfiledSurface s;
    s.stations = MeshBuilder::PanelStations({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {5.0f, 0.0f, 0.5f},
                                            {5.0f, 0.0f, -0.5f}, engine::kUp, 2);
    s.thickness = Elliptic(0.15f);
    s.chordSegments = 64;
    const Mesh m = MeshBuilder::Surface(s);
    std::string error;
    ASSERT_TRUE(m.Validate(error)) << error;

    const double planform = 5.0 * (2.0 + 1.0) / 2.0;
    // The upper and lower skins both count in the projection, giving about 15 m², so half of it is
    // compared with the planform's 7.5.
    EXPECT_NEAR(ProjectedArea(m, engine::kUp) / 2.0, planform, planform * 0.005);
    EXPECT_NEAR(ThicknessAt(m, 0.0f), 0.15f * 2.0f, 0.15f * 2.0f * 0.01f);
    EXPECT_NEAR(ThicknessAt(m, 2.5f), 0.15f * 1.5f, 0.15f * 1.5f * 0.01f);
    EXPECT_NEAR(ThicknessAt(m, 5.0f), 0.15f * 1.0f, 0.15f * 1.0f * 0.01f);
    // Closed and facing out; the enclosed volume is span × mean chord² × the profile's
    // area (π/4 × 0.15 for an ellipse).
    const double meanSquareChord = (4.0 + 2.0 + 1.0) / 3.0;
    // Chord and thickness both shrink toward the tip, so a section's area goes with the chord
    // squared. For a linear taper from 2 to 1 the mean of that square is (4 + 2 + 1) / 3 = 2.33,
    // not 1.5² = 2.25, and the volume comes to about 1.374.
    EXPECT_NEAR(SignedVolume(m), 5.0 * meanSquareChord * engine::kPi / 4.0 * 0.15, 0.02);
    float top = -1.0f;
    for (const Vector3& v : m.Vertices()) top = std::max(top, v.y);
    // Half of the root's 0.3 thickness lies above the chord plane at y = 0. The thickness checks
    // above would also pass if the whole of it lay on one side.
    EXPECT_NEAR(top, 0.15f, 0.002f) << "the top on +y";
}

TEST(MeshBuilder, SectionsFaceOutwardWhateverTheirOrientation)
{
    struct Case {
        const char* name;
        Vector3 rl, rt, tl, tt, up;
    };
    // The left wing is the right one with x negated, and the upside-down case has its up vector
    // reversed; either change flips the triangles' winding unless the builder corrects for it. The
    // fin stands up along y, so its thickness direction is x.
    const Case cases[] = {
        {"right wing", {0, 0, 1}, {0, 0, -1}, {5, 0, 0.5f}, {5, 0, -0.5f}, engine::kUp},
        {"left wing", {0, 0, 1}, {0, 0, -1}, {-5, 0, 0.5f}, {-5, 0, -0.5f}, engine::kUp},
        {"fin", {0, 0, 1}, {0, 0, -1}, {0, 2, 0.2f}, {0, 2, -1.0f}, engine::kRight},
        {"upside-down hint", {0, 0, 1}, {0, 0, -1}, {5, 0, 0.5f}, {5, 0, -0.5f}, engine::kDown},
        {"swept, dihedral", {0, 0, 1}, {0, 0, -1}, {5, 0.8f, -1.0f}, {5, 0.8f, -2.0f}, engine::kUp},
    };
    for (const Case& c : cases) EXPECT_GT(SignedVolume(Panel(c.rl, c.rt, c.tl, c.tt, c.up, Elliptic(0.12f))), 0.0) << c.name;
    // A profile with an open trailing edge is closed by its own face.
    const Mesh m = Panel({0, 0, 0.5f}, {0, 0, -0.5f}, {1, 0, 0.5f}, {1, 0, -0.5f}, engine::kUp,
                         [](float x) { return 0.1f * (1.0f - 0.5f * x); });
    EXPECT_NEAR(SignedVolume(m), 0.075, 0.003); // chord 1, span 1, mean thickness 0.075
}

TEST(MeshBuilder, LoftEnclosesItsSectionsWhicheverWayTheyRun)
{
    // An elliptic cylinder 4 m long, 2 m wide, 1 m tall: volume π × 1 × 0.5 × 4.
    for (bool backwards : {false, true})
        for (bool clockwise : {false, true}) {
            // Running the sections toward -z and reversing the outline each mirror the winding,
            // and doing both cancels out, so the four combinations cover both signs.
            MeshBuilder::Loft loft;
            for (float z : {0.0f, 2.0f, 4.0f}) {
                auto outline = MeshBuilder::Ellipse(2.0f, 1.0f, 64);
                if (clockwise) std::reverse(outline.begin(), outline.end());
                loft.sections.push_back({{0.0f, 0.0f, backwards ? -z : z}, outline});
            }
            const Mesh m = MeshBuilder::LoftedBody(loft);
            // With its 64 corners on the ellipse the polygon has about 0.16 % less area, some 0.01
            // of the 6.283 volume, well inside the tolerance. The streamed flags tell which
            // combination failed.
            EXPECT_NEAR(SignedVolume(m), engine::kPi * 0.5 * 4.0, 0.05) << backwards << clockwise;
            EXPECT_NEAR(m.GetBounds().Size().x, 2.0f, 1e-3f);
            EXPECT_NEAR(m.GetBounds().Size().y, 1.0f, 1e-3f);
        }
    // Outlines of different counts are resampled to one ring size.
    MeshBuilder::Loft mixed;
    mixed.sections.push_back({{0, 0, 0}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
    mixed.sections.push_back({{0, 0, 2}, MeshBuilder::Ellipse(2.0f, 2.0f, 32)});
    const Mesh m = MeshBuilder::LoftedBody(mixed);
    std::string error;
    EXPECT_TRUE(m.Validate(error)) << error;
    EXPECT_GT(SignedVolume(m), 0.0);
}

TEST(MeshBuilder, BrokenShapesGiveEmptyMeshes)
{
    EXPECT_TRUE(MeshBuilder::PanelStations({0, 0, 0.5f}, {0, 0, -0.5f}, {std::nanf(""), 0, 0.5f}, {1, 0, -0.5f},
                                           engine::kUp)
                    .empty());
    MeshBuilder::ProfiledSurface noProfile;
    noProfile.stations = MeshBuilder::PanelStations({0, 0, 0.5f}, {0, 0, -0.5f}, {1, 0, 0.5f}, {1, 0, -0.5f}, engine::kUp);
    EXPECT_EQ(MeshBuilder::Surface(noProfile).VertexCount(), 0u) << "no thickness profile";
    MeshBuilder::Loft one;
    one.sections.push_back({{0, 0, 0}, MeshBuilder::Ellipse(1, 1)});
    EXPECT_EQ(MeshBuilder::LoftedBody(one).VertexCount(), 0u);
    MeshBuilder::HeightGrid wrongSize;
    wrongSize.width = wrongSize.length = 4;
    wrongSize.heights.resize(15);
    EXPECT_EQ(MeshBuilder::Terrain(wrongSize, {}).VertexCount(), 0u);
    // A thickness function returning NaN or negatives gives a flat, still valid panel.
    const Mesh flat = Panel({0, 0, 0.5f}, {0, 0, -0.5f}, {1, 0, 0.5f}, {1, 0, -0.5f}, engine::kUp,
                            [](float x) { return x < 0.5f ? std::nanf("") : -1.0f; });
    // The profile gives NaN for x below 0.5 and -1 from there on, so no point of the chord has a
    // usable thickness.
    std::string error;
    EXPECT_TRUE(flat.Validate(error)) << error;
}

TEST(MeshBuilder, TerrainColoursFollowHeightAndSlope)
{
    const MeshBuilder::TerrainColors c;
    // Variation 0.35 is plain grass (neither dry nor wooded).
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(1.0f, 1.0f, 0.35f, c), c.sand));
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(0.0f, 1.0f, 0.35f, c), c.seaFloor));
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(200.0f, 1.0f, 0.35f, c), c.grass));
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(200.0f, 0.5f, 0.35f, c), c.rock));
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(1000.0f, 1.0f, 0.35f, c), c.snow));
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(1000.0f, 0.4f, 0.35f, c), c.rock)) << "snow does not hold on cliffs";
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(200.0f, 1.0f, 0.0f, c), c.forest));
    EXPECT_TRUE(Near(MeshBuilder::TerrainColor(200.0f, 1.0f, 1.0f, c), c.grassDry));
}

TEST(MeshBuilder, TerrainSamplesTheGridAtItsStep)
{
    MeshBuilder::HeightGrid g;
    g.width = 9;
    g.length = 5;
    g.cellSize = 10.0f;
    // Rows are appended one after another, so sample (i, k) sits at k × width + i. Each height
    // names its own sample, 203 being i = 3, k = 2, which would expose swapped axes.
    for (int k = 0; k < g.length; ++k)
        for (int i = 0; i < g.width; ++i) g.heights.push_back(float(i) + 100.0f * float(k));
    MeshBuilder::TerrainOptions o;
    const Mesh full = MeshBuilder::Terrain(g, o);
    EXPECT_EQ(full.VertexCount(), 45u);
    EXPECT_EQ(full.TriangleCount(), 8u * 4u * 2u);
    // Vertex (i, k) at (10 i, height, 10 k), in the whole grid's frame.
    EXPECT_EQ(full.Vertices()[9 * 2 + 3], Vector3(30.0f, 203.0f, 20.0f));
    EXPECT_TRUE(FacesUp(full));
    for (const Vector3& n : full.Normals()) EXPECT_GT(n.y, 0.0f);

    // Starting at column 4 and stepping by 2 takes columns 4, 6 and 8 and rows 0, 2 and 4, hence 3
    // × 3 vertices. The first column keeps its place at x = 4 × 10 = 40.
    o.step = 2;
    o.firstX = 4;
    o.cellsX = 4;
    const Mesh coarse = MeshBuilder::Terrain(g, o);
    EXPECT_EQ(coarse.VertexCount(), 3u * 3u);
    EXPECT_EQ(coarse.GetBounds().Min().x, 40.0f);
    // Skirts hang below the region's edge, facing out.
    o.skirtDepth = 25.0f;
    const Mesh skirted = MeshBuilder::Terrain(g, o);
    // Each of the four sides has two edges, and each edge gets a quad of two triangles: 8 + 16 =
    // 24.
    EXPECT_EQ(skirted.TriangleCount(), coarse.TriangleCount() + 4u * 2u * 2u);
    EXPECT_NEAR(skirted.GetBounds().Min().y, coarse.GetBounds().Min().y - 25.0f, 1e-3f);

    // Sea samples sink below sea level: deep in open water, shallow next to land.
    MeshBuilder::HeightGrid sea;
    sea.width = sea.length = 7;
    sea.heights.assign(49, 0.0f);
    for (int k = 0; k < 7; ++k) sea.heights[size_t(k) * 7] = 5.0f; // land along the left edge
    const Mesh water = MeshBuilder::Terrain(sea, {});
    // Column 6 lies six samples from the land and column 1 right beside it. Both have a height of
    // 0 in the grid, so the difference comes from the distance to land.
    EXPECT_LT(water.Vertices()[3 * 7 + 6].y, -29.0f);
    EXPECT_GT(water.Vertices()[3 * 7 + 1].y, -20.0f);
    EXPECT_LT(water.Vertices()[3 * 7 + 1].y, 0.0f);
}

TEST(MeshBuilder, SkyDomeFacesItsCentreAndBrightensTowardTheSun)
{
    const Vector3 sunTravel = glm::normalize(Vector3(0.0f, -0.3f, 1.0f)); // sun low in the -z sky
    const Mesh sky = MeshBuilder::SkyDome({}, sunTravel);
    EXPECT_LT(SignedVolume(sky), 0.0) << "seen from inside";
    Vector4 towardSun(0.0f), away(0.0f);
    // -2 is below what a component of a unit direction can be, so the first vertex in the band is
    // taken. With no vertex in the band both colours stay 0 and the check at the end fails.
    float bestToward = -2.0f, bestAway = -2.0f;
    for (size_t i = 0; i < sky.VertexCount(); ++i) {
        const Vector3 d = sky.Vertices()[i];
        if (std::abs(d.y - 0.1f) > 0.08f) continue;
        if (-d.z > bestToward) bestToward = -d.z, towardSun = sky.Colors()[i];
        if (d.z > bestAway) bestAway = d.z, away = sky.Colors()[i];
    }
    EXPECT_GT(towardSun.r, away.r + 0.1f);
}

} // namespace
