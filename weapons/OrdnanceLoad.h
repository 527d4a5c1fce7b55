#pragma once
// OrdnanceLoad: bombs or rockets on one group of launch positions of an aircraft
// (a bomb bay's racks, a wing's rails). The aircraft's release actions pick the
// best load of a kind (OptimalLoad: priority, then ordnance left) and launch one
// item from it and one from its symmetrical partner on the other wing.
//
// Launch releases one item here and then one from the partner, without asking the
// partner to launch in turn: a pair that names each other empties evenly, one item
// each per release, and never loops.
//
// Mass: the load itself weighs emptyMass; what it carries is counted by each kind
// (bombs are parts of their own; rockets are added here and shifted off the
// aircraft at launch).

#include "core/VyrPart.h"

#include "engine/math/Types.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
class FieldList;
}

namespace vyr {

class OrdnanceLoad : public VyrPart {
public:
    // Template settings.
    std::vector<engine::Vector3> launchPositions; ///< m, in the load's frame: one per item
    std::vector<std::string> launchClips;         ///< sound clip ids (for the sound system)
    OrdnanceLoad* symmetrical = nullptr;          ///< the partner released together with this one
    int priority = 0;                             ///< only loads of priority 0 or more are chosen

    // Run-time state.
    float ordnanceMass = 0.0f; ///< kg of items still carried
    int fireIndex = 0;         ///< the next item to release

    int Positions() const { return int(launchPositions.size()); }
    bool HasOrdnanceLeft() const { return fireIndex < Positions(); }
    /// kg: one item; 0 here.
    virtual float SingleMass() const { return 0.0f; }
    /// kg carried: SingleMass × the items left.
    float OrdnanceMass() const { return SingleMass() * float(std::max(Positions() - fireIndex, 0)); }

    /// Nothing left (fireIndex = positions).
    virtual void Clear();
    /// One item from here, then one from the partner (see the banner). False when this
    /// load released nothing (empty, or a bomb bay that is not open).
    bool Launch(float delayFuse);
    /// Full again: Clear, then fireIndex 0 and the ordnance mass of every position.
    void Rearm() override;
    /// Re-spaces the launch positions evenly between the first and the last.
    void InterpolatePositions();

    /// The best of `loads` (see LoadChoice.h), or null.
    static OrdnanceLoad* OptimalLoad(const std::vector<OrdnanceLoad*>& loads);
    /// Launches the best load with `fuze`; false when there is none or it released nothing.
    static bool LaunchOptimal(const std::vector<OrdnanceLoad*>& loads, float fuze);

    /// Template fields: VyrPart's, launchPositions, launchClips, priority.
    static void DeclareFields(engine::FieldList& f);

protected:
    /// Releases the item at fireIndex; false when it cannot. The bookkeeping is Launch's.
    virtual bool ReleaseItem(float delayFuse) = 0;

private:
    bool LaunchOne(float delayFuse);
};

} // namespace vyr
