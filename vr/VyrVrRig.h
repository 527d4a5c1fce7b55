#pragma once
// VyrVrRig: the scene's VR rig — the head and the two hands of the headset, seated at
// the eye point of whatever seat the player occupies. It enables the cockpit controls
// of the player's object and disables those of the object left behind (on every seat
// change), gives a closing hand the nearest control within reach (the whole hand for
// grip controls, the index finger's trigger for buttons and switches), remembers which
// control each hand holds, measures each hand's movement per frame, and answers for a
// control how far the hand that holds it presses its trigger and grip. A closing hand
// that finds no control stays free (nothing to ask a pose of).
//
// The headset (`device`) is not owned: the window's loop or a test hands it over, and
// the rig polls it each frame. With an input service (`input`) it also writes the
// controllers into its virtual device's XR controls and attaches the "XR Actions" set
// (content/input/XrActions.json, from `contentRoot`): the left hand's Menu opens the
// pause menu, and the General map's XR bindings (seat switches) work. Hand poses are the device's, in the rig's frame (the
// eye point's axes, metres); a broken reading (NaN) leaves the head or hand where it was.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/xr/XrControllerWriter.h"
#include "engine/xr/XrDevice.h"

#include <array>
#include <filesystem>
#include <memory>

namespace engine {
class InputActionAsset;
class InputSystem;
}

namespace vyr {

class CockpitInteractable;
class HandGrip;
class VyrObject;

class VyrVrRig : public engine::Component {
public:
    /// Before the cockpit controls read the hands.
    static constexpr int kExecutionOrder = -100;
    enum Hand { Left = 0, Right = 1 };

    /// The rig of the scene (null without one).
    static inline VyrVrRig* instance = nullptr;

    VyrVrRig();
    ~VyrVrRig() override;

    engine::XrDevice* device = nullptr;   ///< the headset, not owned; null: the rig stands still
    engine::InputSystem* input = nullptr; ///< where the controllers' values go, or null
    std::filesystem::path contentRoot;    ///< where input/XrActions.json is; empty: no action set
    std::unique_ptr<engine::InputActionAsset> actions; ///< "XR Actions", once attached
    engine::SceneObject* head = nullptr;  ///< child posed as the headset
    std::array<engine::SceneObject*, 2> hands{};       ///< children posed as the controllers
    std::array<CockpitInteractable*, 2> handTarget{};  ///< the control each hand holds
    std::array<HandGrip*, 2> xrGrip{};                 ///< the free hands' poses
    std::array<HandGrip*, 2> handGrip{};               ///< the poses the player's hands take this frame
    std::array<engine::Vector3, 2> handDelta{};        ///< world m: each hand's movement in the last frame
    engine::Ref<VyrObject> currentObject;              ///< whose controls are enabled

    /// Cockpit controls of `obj`'s hierarchy get (lose) their grab handles.
    static void EnableVR(VyrObject* obj);
    static void DisableVR(VyrObject* obj);

    /// The values of the hand holding `control` (neutral when no hand holds it).
    float Grip(const CockpitInteractable* control) const;
    float Trigger(const CockpitInteractable* control) const;
    bool PrimaryButton(const CockpitInteractable* control) const;
    bool SecondaryButton(const CockpitInteractable* control) const;
    engine::Vector2 Stick(const CockpitInteractable* control) const;

    /// The rig onto the player's eye point; free hands show the controllers' poses.
    void ResetView();
    /// Follows a seat change: the view, then the controls of the new object.
    void ResetPlayer();

    /// The hand's world position and rotation this frame.
    engine::Vector3 HandPosition(Hand hand) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandGrab(Hand hand, bool index);
    void HandRelease(Hand hand);
    const engine::XrHandState* HandOf(const CockpitInteractable* control) const;

    engine::XrControllerWriter writer_;
    engine::Event<>::Handle seatChange_{};
    bool subscribed_ = false;
    std::array<engine::Vector3, 2> previousHandPos_{};
    std::array<bool, 2> gripWas_{}, triggerWas_{};
    std::array<bool, 2> byIndex_{};
};

} // namespace vyr
