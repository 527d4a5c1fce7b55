#pragma once
// VyrPart: a component with a mass. Loads (fuel, ammunition, ordnance) override
// Mass() to add what they carry. A part registers in its complex's `parts` after
// the component list, each time it is attached.

#include "core/VyrComponent.h"
#include "engine/math/Types.h"

namespace vyr {

class VyrPart : public VyrComponent {
public:
    float emptyMass = 0.0f; ///< template setting, kg

    /// kg: the current mass; here emptyMass.
    virtual float Mass() const { return emptyMass; }
    /// kg: the mass without loads; here emptyMass.
    virtual float EmptyMass() const { return emptyMass; }
    /// kg: an estimate of the empty mass from the part's size, which the automatic mass
    /// distribution scales; here emptyMass. Airframe sections estimate from their area.
    virtual float ApproximateMass() const { return emptyMass; }
    /// Where the part's mass sits, in its own node's frame: the node itself here. A part
    /// whose node is not its middle (a wing section hinged at the centre line) says where.
    virtual engine::Vector3 MassCentre() const { return engine::Vector3(0.0f); }

    void AttachNewVyrObject(VyrObject* vyrObj) override;

    /// Template fields: emptyMass.
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr
