#pragma once
// AircraftLook: the meshes an aircraft is drawn with, one per part node, so that a
// piece torn off takes its own geometry along and the level-of-detail manager merges
// the rest. Built from the type's AircraftShape and the template's own aerodynamic
// quads (the drawn wing is the wing that flies), once per type, then shared by every
// aircraft of that type.
//
// Each part node gets a child "<node> Look" with a renderer (and "<node> Glass" for
// glazing): fuselage stations on the nodes that carry them, every lifting surface and
// control surface on its own node (flaps, ailerons and elevators cut out of the
// section's chord, both halves of one profile), wheels on the wheels, legs on their
// struts, the propeller (blades, spinner, a translucent disc, a broken stub) on the
// propeller, the pilot in his seat, and the shape file's bodies (canopy, radiators,
// exhausts) where it puts them. Painted parts share one material with a generated
// camouflage texture (AircraftPaint), laid out as an atlas of four views (upper,
// lower, left, right): each triangle takes the view its normal faces. Parts of one
// colour (tyres, legs, pilot) use a white corner of the same atlas and their vertex
// colour, so that they merge with the paint.
//
// Dress() is called once per aircraft after its parts set up their structure (the
// quads exist), and only where aircraft are drawn (`enabled`): headless runs and the
// simulation never see it.

#include "aircraft/AircraftShape.h"

#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Texture;
class Transform;
}

namespace vyr {

class VyrAircraft;

class AircraftLook {
public:
    /// Set by the modes that draw aircraft (the game window, the render benchmark, tests).
    static inline bool enabled = false;

    /// TailLeg, TailWheel: castor about `axis` through `pivot`. BrokenEdge: the torn skin round a part's root, shown once the part is off; Stump: the
    /// same on the part it was torn from (`cutFrom` names the part that left).
    enum class Role { Fixed, ControlSurface, Flap, Canopy, GearLeg, Wheel, GearDoors, Propeller, Disc, Stub, BrokenEdge, Stump, TailLeg, TailWheel };
    struct PartMesh {
        std::string node;  ///< path under the root ("" the root)
        std::string name;  ///< the look object's name
        Role role = Role::Fixed;
        AircraftShape::Finish finish = AircraftShape::Finish::Paint;
        std::shared_ptr<engine::Mesh> mesh; ///< in the node's frame
        engine::Vector3 pivot{0.0f};   ///< node frame: hinge point of a hinged part
        engine::Vector3 axis{1.0f, 0.0f, 0.0f}; ///< node frame: hinge axis (positive angles lower it)
        float angle = 0.0f;            ///< degrees: full travel (flaps, legs, canopy hinge)
        engine::Vector3 slide{0.0f};   ///< node frame: canopy travel when open
        std::string cutFrom;           ///< Stump: path of the part whose loss shows it
    };
    /// Where the pilot's office sits, root frame. `opened`: his eye is above the hull's top,
    /// so the hull is opened above its sills from behind his seat to the panel (and lined
    /// inside); otherwise he sits within the hull (a glazed nose) and nothing is cut.
    struct Cockpit {
        bool present = false, opened = false;
        engine::Vector3 eye{0.0f};
        float panelZ = 0.0f;      ///< the panel's face
        float coaming = 0.0f;     ///< height of the panel's top edge
        float panelWidth = 0.6f, panelHeight = 0.26f;
        float openFrom = 0.0f, openTo = 0.0f; ///< z range of the opening (front, back)
        float sill = -1e9f; ///< height of the opening's sides: the hood's foot (none: by the stations)
    };
    struct TypeLook {
        std::vector<PartMesh> parts;
        Cockpit cockpit;
        std::shared_ptr<engine::Material> paint, glass, propeller, disc, broken;
        engine::Vector3 boundsMin{0.0f}, boundsMax{0.0f}; ///< root frame, the painted parts
        engine::Vector3 span{0.0f};  ///< root frame: wing tips (x), nose and tail (z), fin top (y), measured
        engine::Vector3 rightTip{0.0f}; ///< root frame: the middle of the right wing's tip chord
        engine::Vector3 exhaust{0.0f};  ///< root frame: the right exhaust's outlet
        size_t triangles = 0;
    };

    /// The type's look, built from this aircraft at its first call (it must stand in its rest
    /// pose) and cached by the card's template id.
    static std::shared_ptr<const TypeLook> For(const VyrAircraft& aircraft);
    /// Builds a look without the cache.
    static std::shared_ptr<TypeLook> Build(const VyrAircraft& aircraft, const AircraftShape& shape);
    /// Gives the aircraft its look objects, its paint and its animator; returns the transforms
    /// of parts that move on their own (for the level-of-detail manager's moving set).
    static std::vector<const engine::Transform*> Dress(VyrAircraft& aircraft);
    static void ClearCache();

    /// The atlas position of a painted point (root frame) seen from view 0 upper, 1 lower,
    /// 2 left, 3 right, for a look with these bounds.
    static engine::Vector2 AtlasUv(const engine::Vector3& p, int view, const engine::Vector3& min,
                                   const engine::Vector3& max);
    /// The atlas's white corner: colour-only parts sample it.
    static constexpr float kWhiteU = 0.25f, kWhiteV = 0.502f;
};

} // namespace vyr
