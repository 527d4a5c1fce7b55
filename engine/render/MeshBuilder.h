#pragma once
// Procedural meshes: everything the world is drawn with is built from shape data
// at run time, so content needs no art files.
//
//   Surface          a closed body over chords from root to tip (any twist, taper or
//                    sweep), thickened by a thickness profile of any shape, with top,
//                    bottom and end faces; PanelStations gives the chords of a flat
//                    four-cornered panel
//   LoftedBody       a body skinned over cross-section outlines along an axis
//   Terrain          a height grid with height- and slope-based vertex colours
//   SeaPlane, SkyDome, Box
// The shapes of particular things (airfoils, wings, propellers) are their owners'.
//
// All units are metres in the mesh's own frame (x right, y up, z forward); colours
// are RGBA 0…1 vertex colours, multiplied with the material's colour. Degenerate
// input (a corner or point that is not finite, too few sections) gives an empty mesh.

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class MeshBuilder {
public:
    /// Full thickness over chord at chord fraction x (0 leading edge … 1 trailing edge).
    using ThicknessProfile = std::function<float(float x)>;

    /// One chord of a profiled surface.
    struct SurfaceStation {
        Vector3 leading{0.0f, 0.0f, 0.5f}; ///< m
        Vector3 trailing{0.0f, 0.0f, -0.5f};
        /// Unit, toward the top side, across the chord.
        Vector3 up = kUp;
    };

    struct ProfiledSurface {
        /// At least two, from root to tip.
        std::vector<SurfaceStation> stations;
        /// Full thickness over chord along the chord; null gives an empty mesh. Values that
        /// are negative or not finite count as 0.
        ThicknessProfile thickness;
        /// Points along the chord on each side (cosine spaced, denser at the edges).
        int chordSegments = 16;
        bool closeRoot = true;
        bool closeTip = true;
        Vector4 color{1.0f};
        const char* name = "Surface";
    };
    static Mesh Surface(const ProfiledSurface& surface);
    /// The chords of a flat panel given by its four corners, spanSegments + 1 of them, each
    /// one's up the panel's normal on the side of `up` (only its sign counts). Empty when a
    /// corner is not finite.
    static std::vector<SurfaceStation> PanelStations(const Vector3& rootLeading, const Vector3& rootTrailing,
                                                     const Vector3& tipLeading, const Vector3& tipTrailing,
                                                     const Vector3& up, int spanSegments = 1);

    struct LoftSection {
        /// m: where the outline's origin lies.
        Vector3 center{0.0f};
        /// Closed outline in the section plane: x along the loft's right, y along its up.
        std::vector<Vector2> outline;
    };

    struct Loft {
        /// At least two, in order along the body.
        std::vector<LoftSection> sections;
        /// The body's long axis and the outline's x axis (made perpendicular to it).
        Vector3 axis = kForward;
        Vector3 right = kRight;
        /// Points per ring; 0: the largest outline's count. Outlines are resampled to it.
        int ringPoints = 0;
        bool capStart = true;
        bool capEnd = true;
        Vector4 color{1.0f};
    };
    /// An ellipse of the given full width (x) and height (y) centred on the origin.
    static std::vector<Vector2> Ellipse(float width, float height, int points = 24);
    static Mesh LoftedBody(const Loft& loft);

    /// Heights in metres on a regular grid: heights[k × width + i] is the sample at
    /// x = i × cellSize, z = k × cellSize.
    struct HeightGrid {
        int width = 0;
        int length = 0;
        float cellSize = 1.0f;
        std::vector<float> heights;

        /// The sample nearest to (i, k) inside the grid; 0 for an empty grid.
        float At(int i, int k) const;
        bool Valid() const { return width >= 2 && length >= 2 && heights.size() == size_t(width) * size_t(length); }
    };

    struct TerrainColors {
        Vector4 sand{0.76f, 0.70f, 0.52f, 1.0f};
        Vector4 grass{0.30f, 0.42f, 0.18f, 1.0f};
        Vector4 grassDry{0.46f, 0.48f, 0.25f, 1.0f};
        Vector4 forest{0.18f, 0.28f, 0.12f, 1.0f};
        Vector4 rock{0.45f, 0.42f, 0.38f, 1.0f};
        Vector4 snow{0.93f, 0.94f, 0.97f, 1.0f};
        Vector4 seaFloor{0.50f, 0.47f, 0.36f, 1.0f};
        /// m: below this height the ground turns to sand (beaches).
        float sandHeight = 6.0f;
        /// m: above this height flat ground is snow.
        float snowHeight = 850.0f;
        /// Normal's up component below which slopes turn to rock (0.8 ≈ 37°).
        float rockSlope = 0.8f;
    };

    struct TerrainOptions {
        /// The part of the grid to build: cells from (firstX, firstZ), count −1 = to the edge.
        int firstX = 0;
        int firstZ = 0;
        int cellsX = -1;
        int cellsZ = -1;
        /// Every step-th sample (coarser levels of detail).
        int step = 1;
        /// m: depth of the curtain hung from the region's edges, hiding cracks between
        /// neighbouring regions of different steps (0: none).
        float skirtDepth = 0.0f;
        /// m: samples at or below sea level (0 m, "no terrain") are lowered this far in
        /// open water, so the sea plane covers them cleanly; next to land they stay
        /// shallower, so that the waterline does not follow the grid's staircase.
        float seaFloorDepth = 30.0f;
        TerrainColors colors;
        /// When it holds one colour per grid sample (row k × width + i), the ground takes
        /// these instead of `colors` (a land-use layer's); shared, since every chunk and
        /// level reads it.
        std::shared_ptr<const std::vector<Vector4>> sampleColors;
        /// m covered by one repeat of the material's texture (0: no texture coordinates).
        float uvTile = 0.0f;
    };
    /// Vertices at (i × cellSize, height, k × cellSize) relative to the region's grid
    /// origin (sample (0, 0) of the whole grid, not of the region).
    static Mesh Terrain(const HeightGrid& grid, const TerrainOptions& options);
    /// The ground colour at a height (m) with a surface normal's up component, and a
    /// variation value 0…1 (dry grass, woods).
    static Vector4 TerrainColor(float height, float normalUp, float variation, const TerrainColors& colors);

    /// A flat square at y = 0 centred on the origin, facing up, size m a side.
    static Mesh SeaPlane(float size, int cells, const Vector4& color);

    struct SkyColors {
        Vector3 zenith{0.22f, 0.42f, 0.78f};
        Vector3 horizon{0.66f, 0.78f, 0.90f};
        Vector3 ground{0.55f, 0.60f, 0.64f};
        /// Added near the horizon on the sun's side.
        Vector3 sunGlow{0.30f, 0.22f, 0.10f};
    };
    /// A unit sphere seen from inside with the sky's gradient as vertex colours; the
    /// sun lies opposite sunDirection (the direction its light travels).
    static Mesh SkyDome(const SkyColors& colors, const Vector3& sunDirection, int segments = 48, int rings = 24);

    /// A box of the given full size centred on the origin, flat-shaded.
    static Mesh Box(const Vector3& size, const Vector4& color = Vector4(1.0f));
};

} // namespace engine
