#pragma once
// TouchControls: the flat-screen game's touch controls (`vyr play --touch`), laid over
// the picture: the stick (right), the throttle bar with its boost at the top (left), the
// fire and guns buttons, engines, gear and flaps buttons, and a camera pad in the middle.
// They write the controls the shipped bindings read — the stick "<Gamepad>/rightStick"
// (Pitch, Roll), the throttle "<Gamepad>/leftTrigger", fire "<Gamepad>/rightTrigger",
// the guns "<Gamepad>/buttonWest", engines "<Gamepad>/buttonEast", gear
// "<Gamepad>/buttonNorth", flaps "<Keyboard>/v" and "/f", boost "<Keyboard>/m", the camera
// "<Mouse>/delta" — so the player's actions fly the aircraft unchanged.
//
// With the stored "TiltInput" 1 (the default) and an accelerometer the device's tilt steers
// instead of the stick (sensitivities "PitchSensitivity", "RollSensitivity"); the camera
// pad follows "TouchSensitivity" and "InvertTouch". The window hands
// every SDL event to HandleEvent; the controls update after the input service each frame.

#include "engine/scene/Component.h"
#include "engine/touch/TouchLayer.h"

union SDL_Event;

namespace engine {
class InputSystem;
class OnScreenButton;
class OnScreenDragger;
class OnScreenGunTrigger;
class OnScreenStick;
class OnScreenThrottle;
class Scene;
class SettingsStore;
}

namespace vyr {

class TouchControls : public engine::Component {
public:
    /// The controls of the flying scene, or null.
    static inline TouchControls* instance = nullptr;

    engine::TouchLayer layer;
    engine::OnScreenStick* stick = nullptr;       ///< null while tilt steers
    engine::OnScreenThrottle* throttle = nullptr;
    engine::OnScreenGunTrigger* fire = nullptr;
    engine::OnScreenButton* guns = nullptr;
    engine::OnScreenButton* engines = nullptr;
    engine::OnScreenButton* gear = nullptr;
    engine::OnScreenButton* flapsDown = nullptr;
    engine::OnScreenButton* flapsUp = nullptr;
    engine::OnScreenDragger* camera = nullptr;

    /// A canvas with the overlay and the controls, writing `input`'s virtual device, on a
    /// screen of `screen` pixels. Problems (a stored sensitivity out of range) go to stderr.
    static TouchControls* Create(engine::Scene& scene, engine::InputSystem& input, const engine::SettingsStore* store,
                                 const engine::Vector2& screen);

    void HandleEvent(const SDL_Event& event) { layer.HandleEvent(event); }

    void Awake() override { instance = this; }
    void Update() override;
    void OnDestroy() override;

private:
    engine::InputSystem* input_ = nullptr;
};

} // namespace vyr
