#pragma once
// Mass: a mass and its centre, the unit of the mass-and-balance sums of a complex.
//
// A value type: the operators return new masses and never change their operands.
// Adding a negative mass removes it and moves the centre away from the removed
// point; a sum whose total is not positive is mass 0 at the origin (never a
// division by zero).
//
// Frames: `center` is in the local frame of the object the mass describes; a
// part's centre is where its mass sits (VyrPart::MassCentre: its node, or the
// middle of an airframe section's outline) in the frame of its VyrObject (the
// complex's root), or of the top of its hierarchy when it has none yet
// (templates being authored). Units: kg, m, kg·m².

#include "engine/math/Types.h"

#include <vector>

namespace vyr {

class VyrObject;
class VyrPart;

class Mass {
public:
    float mass = 0.0f;               ///< kg
    engine::Vector3 center{0.0f};    ///< m, local frame of the object described

    Mass() = default;
    Mass(float mass, const engine::Vector3& center) : mass(mass), center(center) {}
    /// The part's EmptyMass() when empty, else its Mass(), at the part's position.
    Mass(const VyrPart& part, bool empty);
    /// The sum over the parts (null entries skipped), centre the mass-weighted mean.
    Mass(const std::vector<VyrPart*>& parts, bool empty);

    /// Total of both; centre the weighted mean, or mass 0 at the origin when the total
    /// is not positive.
    friend Mass operator+(const Mass& a, const Mass& b);
    /// a + (−b): removes b from a. Leaves b as it is.
    friend Mass operator-(const Mass& a, const Mass& b);
    /// The same centre with the mass negated.
    Mass operator-() const { return Mass(-mass, center); }
    Mass& operator+=(const Mass& b) { return *this = *this + b; }
    Mass& operator-=(const Mass& b) { return *this = *this - b; }

    /// A part's position in the frame its masses are summed in (see the banner).
    static engine::Vector3 PartPosition(const VyrPart& part);

    /// Point-mass principal moments (Ix, Iy, Iz) of the parts about the axes of their
    /// frame's origin (not the centre of mass); products of inertia ignored. kg·m²
    static engine::Vector3 InertiaMoment(const std::vector<VyrPart*>& parts, bool empty);

    /// The sum of the sections' ApproximateMass() at the mass-weighted mean of their
    /// positions; mass 0 at the origin for no sections or no estimated mass.
    static Mass ApproximateMass(const std::vector<VyrPart*>& airframes);

    /// The target of ComputeAutoMass from a complex's template settings: targetEmptyMass
    /// at cogForwardDistance along the root's z axis.
    static Mass AutoMassTarget(float targetEmptyMass, float cogForwardDistance);

    /// Authoring, never during play: gives the airframe sections (parts of vyrObject's
    /// hierarchy, whose ApproximateMass() estimates them) the empty masses that make
    /// the whole empty aircraft weigh target.mass with its centre of gravity at
    /// target.center.z (root frame; only z is balanced). The other parts in the
    /// hierarchy are fixed. Returns false, logs the error with the aircraft as context
    /// and changes nothing when it cannot be done: "Target mass is too small, fixed
    /// mass parts already go above that weight !" or "Target center of gravity is
    /// impossible to reach" (no section ahead of or behind the centre the airframe
    /// must have), or when the sections estimate no mass at all.
    static bool ComputeAutoMass(VyrObject& vyrObject, const std::vector<VyrPart*>& airframes, const Mass& target);
};

} // namespace vyr
