#pragma once
// CockpitInteractable: a cockpit control a VR hand can take hold of (stick, throttle,
// switches, buttons, hydraulic selectors, fuel cocks and pumps, bolt handles,
// magazines, the bail-out handle). Only in VR and only on the aircraft the player
// occupies does it have a grab handle (VrEnabled); while a hand holds the handle the
// control turns the hand's pose into its own motion and a command (VRInteraction);
// otherwise it is animated to show the aircraft's state, so a lever moved by a key or
// by the artificial pilot moves in the cockpit too.
//
// The grab handle is not a physics collider: the rig (VyrVrRig) finds the handle
// nearest a closing hand within grabRadius of `grip`. Rounds, the proximity bubble and
// the ground never see it.
//
// Each concrete control calls CockpitInteractableUpdate() first in its frame update.
// Frames: `gripOffset` in the aircraft's frame; VRInteraction poses in world space.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <array>

namespace engine {
class FieldList;
class Transform;
}

namespace vyr {

class HandGrip;
class VyrAircraft;

class CockpitInteractable : public engine::Component {
public:
    /// After the rig (which hands over the hands' poses) and before the cameras.
    static constexpr int kExecutionOrder = -50;

    // Template settings.
    engine::SceneObject* grip = nullptr; ///< where the hand holds; the control's own node when unset
    bool indexSelect = false;            ///< worked with the index finger (buttons, switches)
    float grabRadius = 0.08f;            ///< m: how near a hand must close to take hold

    // Run-time state.
    VyrAircraft* aircraft = nullptr;       ///< the aircraft above, found before the first frame
    HandGrip* handGrip = nullptr;          ///< the HandGrip at `grip`, or null
    engine::Vector3 gripOffset{0.0f};      ///< where the hand took hold, relative to the grip point then (aircraft frame)
    engine::Vector3 gripDefaultPos{0.0f};  ///< grip's local position at first initialization
    engine::Vector3 defaultPos{0.0f};      ///< own local position at first initialization
    engine::Quaternion defaultRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool wasSelected = false;

    /// The hand pose the rig shows while a hand holds the control.
    virtual HandGrip* CurrentGrip() { return handGrip; }
    /// The player moves into (out of) the aircraft: the grab handle appears (goes).
    virtual void EnableVR();
    virtual void DisableVR();
    bool VrEnabled() const { return vrEnabled_; }
    /// A hand can take hold of it now (a handle behind a shut canopy cannot be reached).
    virtual bool Reachable() const { return true; }

    /// Held: the hand's pose (world) each frame, corrected for where it took hold.
    virtual void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) = 0;
    virtual void OnGrab();
    virtual void OnRelease() {}

    /// The rig's side: a hand (0 left, 1 right) takes hold of the free handle nearest it,
    /// moves it each frame, lets go of it; Release() lets go of every handle.
    void Grab(int hand, const engine::Vector3& handPos, const engine::Quaternion& handRot);
    void MoveHandle(int hand, const engine::Vector3& handPos, const engine::Quaternion& handRot);
    void Release(int hand);
    void Release();
    /// Every handle is held (one handle for most controls, two for a two-handed one):
    /// only then does the control act.
    bool Held() const;
    /// The hand holds one of the control's handles.
    bool HeldBy(int hand) const;
    /// A handle is free for another hand.
    bool HasFreeHandle() const;
    /// The hand holding the first handle (0 left, 1 right), or −1.
    int Holder() const { return holders_[0]; }
    /// The hand holding `handle`, or −1.
    int HandleHolder(int handle) const { return handle >= 0 && handle < 2 ? holders_[size_t(handle)] : -1; }
    /// The hand pose shown for `hand` while it holds a handle (CurrentGrip for the first).
    virtual HandGrip* GripFor(int hand);
    /// World point of the grab handle: the hand (the hands' midpoint) while held, else
    /// the grip point (the grips' midpoint).
    engine::Vector3 HandlePosition() const;
    /// The grip point (world).
    engine::Vector3 GripPosition() const;
    /// Handles: 1, or 2 for a two-handed control; the grip point of each (world).
    virtual int HandleCount() const { return 1; }
    virtual engine::Vector3 HandleGripPosition(int handle) const;

    /// Once, before the first frame or the first EnableVR: the rest pose and references
    /// (Setup); later calls do nothing.
    void Start() final;

    /// Template fields: grip, indexSelect, grabRadius.
    static void DeclareFields(engine::FieldList& f);

protected:
    /// The one-time set-up; overrides call the base first.
    virtual void Setup();
    /// The common per-frame handling: grab and release edges, VRInteraction while held.
    void CockpitInteractableUpdate();
    engine::Transform& GripTransform() const;

    /// The grips' midpoint (world): where a held control's hands are measured from.
    engine::Vector3 GripPoint() const;
    /// The handle `hand` holds, or −1.
    int HandleOf(int hand) const;

private:
    bool vrEnabled_ = false;
    std::array<int, 2> holders_{-1, -1};             // per handle, the hand holding it
    std::array<engine::Vector3, 2> handPos_{};        // per handle
    std::array<engine::Quaternion, 2> handRot_{engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                               engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)};
    bool started_ = false;
};

} // namespace vyr
