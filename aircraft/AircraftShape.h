#pragma once
// AircraftShape: what a type looks like, as content (content/aircraft/shapes/<type>.json,
// named by the card's "shape"). Everything is in the aircraft's root frame (metres,
// x right, y up, z forward), taken from the type's published general-arrangement
// drawings; the file names its source. The lifting surfaces are not in it: their
// outlines are the aerodynamic quads of the template, so what is drawn is what flies;
// the file only adds their thickness and rounded tips.
//
//   fuselage    cross-sections by station, front to back (width, top and bottom
//               heights, squareness: 2 an ellipse, larger ever more box-like), and the
//               part nodes that carry them: each node from its "from" station aft to
//               the next node's
//   surfaces    per surface (named without " L"/" R": "Wing Outer", "Aileron"):
//               thickness ratio, the share of the span rounded off at the tip
//   bodies      lofts, boxes and tubes on named nodes (canopy, radiators, exhausts,
//               struts), "mirror" naming the node of the mirrored copy
//   propeller   blade count and planform, spinner
//   gear        leg top (right side), how far and which way the legs fold, tyre width
//   canopy      how the hood opens: slides back, or swings about a hinge line
//   paint       upper colours and pattern, underside, demarcation, national markings
//
// A type without a shape file (or with a broken one, reported by field) is drawn
// from its template alone: a fuselage of its sections' bounds and its surfaces.

#include "engine/math/Types.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class ErrorReport;
}

namespace vyr {

struct AircraftShape {
    struct Section {
        float z = 0.0f;          ///< m, along the body
        float width = 0.5f;      ///< m, full width
        float top = 0.25f;       ///< m: height of the top above y = 0 (the thrust line)
        float bottom = -0.25f;   ///< m: height of the bottom
        float squareness = 2.0f; ///< superellipse exponent: 2 ellipse … 8 nearly a box
        float x = 0.0f;          ///< m: sideways offset of the section's middle
    };
    struct FuselageNode {
        std::string node; ///< part node path under the root ("" the root itself)
        float from = 0.0f; ///< m: the node holds the stations from here aft
    };
    enum class Finish { Paint, Glass, Dark, Metal, Colour };
    struct Body {
        enum class Kind { Loft, Box, Tube };
        Kind kind = Kind::Loft;
        std::string node;   ///< part node path ("" the root)
        std::string mirror; ///< node for the copy mirrored across x = 0 ("" none)
        Finish finish = Finish::Paint;
        engine::Vector4 color{1.0f}; ///< for Finish::Colour
        std::vector<Section> sections; ///< Loft
        engine::Vector3 center{0.0f}, size{0.1f}; ///< Box (m)
        engine::Vector3 from{0.0f}, to{0.0f, 0.0f, 0.1f}; ///< Tube ends (m)
        float radius = 0.05f; ///< Tube (m)
    };
    struct Surface {
        std::string name;       ///< side-neutral part name ("Wing Outer")
        float thickness = 0.12f; ///< of the whole section's chord
        float tipRound = 0.0f;   ///< share of the span over which the tip closes (0: square)
    };
    struct Propeller {
        int blades = 3;
        float radius = 0.0f;     ///< m; 0: the propeller's collision sphere
        float rootChord = 0.24f; ///< m
        float tipChord = 0.16f;  ///< m
        float bladeAngle = 30.0f; ///< degrees at 75 % radius
        float spinnerLength = 0.6f; ///< m, ahead of the propeller node
        float spinnerRadius = 0.25f; ///< m
        float spinnerBack = 0.15f; ///< m behind the node
        engine::Vector4 spinnerColor{0.1f, 0.1f, 0.1f, 1.0f};
        engine::Vector4 tipColor{0.9f, 0.8f, 0.1f, 1.0f};
    };
    struct Gear {
        engine::Vector3 legTop{1.0f, -0.4f, 0.7f}; ///< right leg's top (root frame)
        float legRadius = 0.06f;
        engine::Vector3 foldAxis{0.0f, 0.0f, 1.0f}; ///< right leg, root frame
        float foldAngle = 88.0f; ///< degrees from down to up
        float tyreWidth = 0.0f;  ///< m; 0: 0.55 × the wheel's radius
        float tailLeg = 0.25f;   ///< m, the tail wheel's leg
    };
    struct Canopy {
        float slide = 0.0f;      ///< m back when open
        engine::Vector3 hingePoint{0.0f}; ///< root frame, when it swings
        engine::Vector3 hingeAxis{0.0f, 0.0f, 1.0f};
        float hingeAngle = 0.0f; ///< degrees open
        std::vector<float> frames; ///< stations (z, m) of the framing bars across the glazing
    };
    /// The pilot's office: the panel hangs under the coaming (the fuselage's top at the
    /// panel's station), and the hull is opened above its sills from behind the seat to it.
    struct Cockpit {
        float panelAhead = 0.65f;  ///< m from the eye to the panel's face
        float panelWidth = 0.60f;  ///< m
        float panelHeight = 0.26f; ///< m, down from the coaming
        float openingBack = 0.55f; ///< m behind the eye where the opening ends
        float sill = 0.65f;        ///< without a hood over the eye: share of the station's half-height above its middle where the opening's sides are
    };
    struct Marking {
        enum class Kind { Roundel, Star, Cross, Bar, Letters };
        Kind kind = Kind::Roundel;
        enum class View { Top, Bottom, Side };
        View view = View::Side;
        engine::Vector2 at{0.0f}; ///< top/bottom: (x, z); side: (z, y)
        float size = 0.8f;        ///< m: diameter or height
        bool mirror = true;       ///< top/bottom: also at −x
        std::vector<engine::Vector4> colors; ///< the insignia's colours, outside first
        std::string text;         ///< Letters
    };
    struct Paint {
        std::vector<engine::Vector4> upper{{0.30f, 0.34f, 0.22f, 1.0f}}; ///< camouflage colours
        engine::Vector4 under{0.62f, 0.66f, 0.66f, 1.0f};
        enum class Pattern { Plain, Disruptive, Splinter, Mottle };
        Pattern pattern = Pattern::Disruptive;
        float patternScale = 1.6f;   ///< m: size of the patches
        float demarcation = -0.2f;   ///< m: on the sides, below this height is the underside colour
        engine::Vector4 antiGlare{0.0f}; ///< alpha > 0: panel ahead of the windscreen
        float antiGlareFrom = 0.0f, antiGlareTo = 0.0f; ///< z range (m)
        int seed = 1;
        std::vector<Marking> markings;
    };

    std::string source;
    std::vector<Section> fuselage;
    std::vector<FuselageNode> fuselageNodes;
    std::vector<Surface> surfaces;
    std::vector<Body> bodies;
    Propeller propeller;
    Gear gear;
    Canopy canopy;
    Cockpit cockpit;
    Paint paint;
    float flapAngle = 45.0f; ///< degrees, flaps fully down
    /// Root frame: the right exhaust's outlet (mirrored for the left); y = −100: none given,
    /// beside the engine's node.
    engine::Vector3 exhaust{0.0f, -100.0f, 0.0f};
    bool present = false;    ///< read from a file

    /// The settings of a surface by its part name, " L"/" R" ignored; defaults when none.
    const Surface& SurfaceFor(const std::string& partName) const;
    /// The part name without its side (" L", " R" as whole words).
    static std::string SideNeutral(const std::string& partName);

    /// Reads a shape file; broken fields are reported (file and field) and keep defaults.
    static AircraftShape FromJson(const nlohmann::json& j, const std::string& file, engine::ErrorReport& report);
};

} // namespace vyr
