#pragma once
// AircraftMeshes: the aircraft's own shapes, built on the engine's general
// mesh builders (engine/render/MeshBuilder): wing, tail and fin panels thickened
// by the NACA 4-digit thickness, propeller blades twisted for a constant pitch,
// and the placeholder fighter the aircraft wear until each type builds its own
// meshes from its airframe.
//
// Metres in the mesh's own frame (x right, y up, z forward); colours RGBA 0…1.
// Degenerate input (a corner that is not finite) gives an empty mesh.

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <memory>

namespace vyr {

class AircraftMeshes {
public:
    /// The NACA 4-digit symmetric thickness distribution with a closed trailing edge,
    /// as full thickness over chord at chord fraction x: its maximum, thicknessRatio,
    /// lies at x = 0.3.
    static float NacaThickness(float x, float thicknessRatio);
    static engine::MeshBuilder::ThicknessProfile Naca4(float thicknessRatio);

    /// A flat surface given by its four corners (a wing, tail or fin panel, a control
    /// surface), thickened by an airfoil's thickness into a closed body.
    struct Panel {
        engine::Vector3 rootLeading{0.0f, 0.0f, 0.5f}; ///< m
        engine::Vector3 rootTrailing{0.0f, 0.0f, -0.5f};
        engine::Vector3 tipLeading{1.0f, 0.0f, 0.5f};
        engine::Vector3 tipTrailing{1.0f, 0.0f, -0.5f};
        /// Null: NACA 0012.
        engine::MeshBuilder::ThicknessProfile thickness;
        /// Which side of the quad is the top (only its sign against the quad's normal counts).
        engine::Vector3 up = engine::kUp;
        int chordSegments = 16;
        int spanSegments = 1;
        bool closeRoot = true;
        bool closeTip = true;
        engine::Vector4 color{1.0f};
    };
    static engine::Mesh Wing(const Panel& panel);

    struct PropellerShape {
        int blades = 3;
        float radius = 1.5f;    ///< m: the tips
        float hubRadius = 0.15f; ///< m: where the blades start
        float rootChord = 0.25f; ///< m
        float tipChord = 0.12f;  ///< m
        /// Degrees: blade angle to the disc at 75 % of the radius; the blade is twisted for a
        /// constant geometric pitch.
        float bladeAngle = 25.0f;
        float thicknessRatio = 0.08f;
        int spanSegments = 6;
        int chordSegments = 8;
        engine::Vector4 color{0.08f, 0.08f, 0.08f, 1.0f};
    };
    /// Blades in the x-y plane, turning about +z, the leading edges toward +z.
    static engine::Mesh PropellerBlades(const PropellerShape& shape);

    /// A coarser copy for far views: vertices within one cell of `cell` metres become one
    /// (their mean position; the first one's normal, colour and texture coordinate) and the
    /// triangles that collapse are dropped.
    static engine::Mesh Clustered(const engine::Mesh& mesh, float cell);

    struct Placeholder {
        std::shared_ptr<engine::Mesh> airframe;  ///< fuselage, canopy, wings, tailplane and fin
        std::shared_ptr<engine::Mesh> propeller; ///< blades and spinner, turning about +z
    };
    /// A single-engine fighter of about 9.5 m length and 11 m span, nose toward +z, its
    /// upper surfaces painted `top` and the under side `bottom`.
    static Placeholder PlaceholderFighter(const engine::Vector4& top, const engine::Vector4& bottom);
};

} // namespace vyr
