#pragma once
// ComplexAero: the force element of wings, tailplanes and fins. On top of the
// plain element it finds, once, the moving surfaces that overlap its quad (a
// slat, a flap, a control surface: the last of each kind found wins) and lets
// them change its coefficients; a wing section adds its induced drag, which the
// ground lessens.
//
// Coefficients(aoa), in order:
//   1. slat (not ripped): aoa −= extend × aoaEffect × clamp01((aoa − 15) / (2 aoaEffect)):
//      an extended slat delays the stall by up to aoaEffect degrees;
//   2. no airfoil: the plain element's coefficients;
//   3. the clean airfoil off an aircraft, without an overlapping flap or with that
//      flap ripped; else the airfoil at the aircraft's flap state;
//   4. control (not ripped): Cl += controlSqrt × clean lift slope (per radian) × sinControlAngle
//      × the airfoil's ControlEffectiveness at the aircraft's Mach number × its ControlLiftShare
//      at aoa (the hinged surface fades with its own section's stall); Cd += the airfoil's
//      WaveDrag there, and a wing's pressure centre moves aft by its PressureShift (the
//      tuck; compressibility: see Airfoil);
//   5. wings only: with φ = 1 / the aircraft's ground-effect factor (1 off an aircraft)
//      and k = 2π × 2 totalArea / (wingSpan² π oswald), Cl × (1 + k) / (1 + k φ) (the lift
//      slope the ground gives back), then Cd += Cl² × totalArea × 2 / (wingSpan² × π ×
//      oswald) × φ, wingSpan the aircraft's (5 m off an aircraft).
// The surfaces are found when the element is built, inside the search node (the
// root wing's node for a wing, else the quad's node); an overlap is more than half
// of this quad's span.

#include "flight/Aero.h"

namespace vyr {

class Wing;
class WingSkin;

class ComplexAero : public Aero {
public:
    /// Induced drag off an aircraft uses this span. unit: m
    static constexpr float defaultWingSpan = 5.0f;
    /// Stall angle from which an extended slat starts to act. unit: degrees
    static constexpr float slatOnsetAngle = 15.0f;
    /// Share of this quad's span another surface must cover to count as overlapping.
    static constexpr float minOverlap = 0.5f;

    /// Builds the element and finds the overlapping surfaces (see the banner); they are given this
    /// element's airfoil, and a control surface rebuilds its structure at once.
    ComplexAero(VyrAirframe* airframe, const Quad& quad, std::shared_ptr<Airfoil> airfoil);

    engine::Vector2 Coefficients(float aoa) override;
    /// The skin's integrity when the wing has a skin, else the part's.
    float Integrity() const override;
    /// Records the aircraft's flap state into flapsInput, then applies the quad's force.
    float ApplyForces() override;

    /// True when that airframe, its structure (re)built first, covers more than half of this quad's span.
    bool Overlaps(VyrAirframe& other) const;

    Wing* wing = nullptr;          ///< the owning part as a wing, or null
    WingSkin* skin = nullptr;      ///< the wing's skin, set when the wing makes it; null for none
    float controlSqrt = 0.0f;      ///< √(control quad MidChord / own quad MidChord)
    float totalArea = 0.0f;        ///< m²: the whole wing chain's area for a wing, else the part's
    float flapsInput = 0.0f;       ///< the flap state seen in the last step, 0…1 (stored, not read back)
};

} // namespace vyr
