#pragma once
// Aero: the force element of one airframe part. Each physics step it measures the
// flow at the quad's centre of pressure, asks for the drag and lift coefficients
// at that angle of attack, and pushes on the owner's rigid body there, so that
// every moment of the aircraft comes from where its surfaces are.
//
// One quad's force (ApplyForcesSpecificQuad):
//   v    = the body's velocity at P, the quad's centreAero in world space
//   aoa  = signed angle, about aeroDir, from the chord to v, both projected on the
//          plane normal to aeroDir (degrees; positive when the flow meets the
//          surface from below, for a fin when the point moves to the right)
//   lift = (v × aeroDir) × tas × ½ × area × ρ × Cl × integrity³
//   drag = Cd × ρ × v × tas × (−½) × area × (3 − 2 × integrity)
// with tas and ρ of the whole complex's air data, not values at P. The force acts at P
// while the flow is attached (|aoa| up to 12° from the nearer edge) and, separated,
// at a point that moves back to mid-chord at 90° (PressureCentre). A quad at or
// below sea level, or one that the air barely moves past, gets no force.
//
// Variants: ComplexAero (wings, tailplanes, fins: flaps, slats, controls, induced
// drag, ground effect) and DoubleAero (fuselage sections: two quads).
// Owned by its airframe part; built with the part's structure and never rebuilt in
// flight. Applying a force neither allocates nor looks anything up.

#include "flight/Quad.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Transform;
}

namespace vyr {

class Airfoil;
class BoundedAirframe;
class ControlSurface;
class Flap;
class Slat;
class VyrAirframe;

class Aero {
public:
    /// Flow slower than this at the pressure point gives no force (and an aoa of 0): at rest the
    /// angle of a zero vector means nothing. unit: m/s
    static constexpr float minFlowSpeed = 1e-3f;

    /// Stores the part, quad and airfoil; finds the part as a BoundedAirframe (the fallback
    /// coefficient source); rebuilds the airfoil's curves (load time only: it allocates).
    Aero(VyrAirframe* airframe, const Quad& quad, std::shared_ptr<Airfoil> airfoil);
    virtual ~Aero() = default;
    Aero(const Aero&) = delete;
    Aero& operator=(const Aero&) = delete;

    /// Surface area. unit: m²
    virtual float Area() const;
    /// (Cd, Cl) at aoa (degrees): the airfoil's clean pair, else the bounded part's simplified
    /// pair, else (0, 0) with "No Airfoil Profile Assigned" logged once for this element.
    virtual engine::Vector2 Coefficients(float aoa);
    /// The part's structural integrity, 1 intact … 0 destroyed.
    virtual float Integrity() const;
    /// Applies the force of the main quad; returns its angle of attack (degrees).
    virtual float ApplyForces();

    /// Applies the force of quad q (one of this element's) to the part's body; returns its aoa.
    float ApplyForcesSpecificQuad(const Quad& q);

    /// Where q's force acts at aoa (degrees), world: its quarter chord while the flow is
    /// attached, moving back to mid-chord at 90° (from the trailing edge's quarter chord when
    /// the flow comes from behind).
    static engine::Vector3 PressureCentre(const Quad& q, float aoa);

    const engine::Transform* tr = nullptr;  ///< the quad's node
    VyrAirframe* airframe = nullptr;        ///< the owning part (not owned)
    BoundedAirframe* bounded = nullptr;     ///< the part as a bounded body, or null
    std::shared_ptr<Airfoil> airfoil;       ///< shared with the part; null for none
    // The overlapping surfaces sit on parts of their own, which can be torn off and freed
    // with their debris while this element flies on: held by references that know it.
    engine::Ref<ControlSurface> control;    ///< overlapping control surface (ComplexAero only)
    engine::Ref<Flap> flap;                 ///< overlapping flap (ComplexAero only)
    engine::Ref<Slat> slat;                 ///< overlapping slat (ComplexAero only)
    Quad quad;
    /// Share of the mean chord the pressure centre stands aft of PressureCentre's point, set by
    /// Coefficients (a wing's shock past its divergence Mach number: the tuck); 0 otherwise.
    float pressureShift = 0.0f;

private:
    bool loggedNoAirfoil_ = false;
};

} // namespace vyr
