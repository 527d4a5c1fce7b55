#pragma once
// CockpitTwoHands: a cockpit control with two handles, worked with both hands (a heavy
// crank, a twin-handled lever). It counts as held only while a hand holds each handle;
// then VRInteraction receives the midpoint of the two hands and the first hand's
// rotation. One hand alone works nothing: letting go of either handle releases the
// control. A control worked with the index fingers (indexSelect) is also let go when
// either hand squeezes its grip beyond 0.7 (the hand closes round something else).
//
// The second handle is `secondGrip` (a HandGrip below it shows the second hand's pose);
// without one the control is one-handed, like any other. Handles are points found by
// distance, as the first one is: let go, both are where their grips are.

#include "vr/CockpitInteractable.h"

namespace vyr {

class CockpitTwoHands : public CockpitInteractable {
public:
    // Template settings.
    engine::SceneObject* secondGrip = nullptr; ///< where the second hand holds

    // Run-time state.
    HandGrip* secondHandGrip = nullptr;             ///< the HandGrip at secondGrip, or null
    engine::Vector3 secondGripDefaultPos{0.0f};     ///< secondGrip's local position at first initialization

    int HandleCount() const override { return secondGrip ? 2 : 1; }
    engine::Vector3 HandleGripPosition(int handle) const override;
    HandGrip* GripFor(int hand) override;

    /// Template fields: CockpitInteractable's, secondGrip.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;
};

} // namespace vyr
