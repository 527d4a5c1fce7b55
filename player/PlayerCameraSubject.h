#pragma once
// PlayerCameraSubject: the player camera's view of the player, over the player
// manager and the squadrons, and the player's input for the camera. One per flying
// scene, beside the player manager.
//
// When it wakes it becomes PlayerCamera::subject and binds CameraCommands (views,
// reset, dynamic mode, free look, zoom) to the player camera; it lets go of both when
// destroyed. Each frame, before the camera's late update, it hands the camera the
// look, free-flight and pitch inputs of the "General" map (found once).
//
// The camera may ask every frame: nothing here allocates. Main thread only.

#include "camera/CameraSubject.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class InputAction;
}

namespace vyr {

class PlayerCameraSubject : public engine::Component, public CameraSubject {
public:
    // CameraSubject.
    VyrObject* PlayerObject() const override;
    Seat SeatKind() const override;
    const engine::Transform* SeatTransform() const override;
    std::optional<engine::Vector3> SeatDefaultDirection() const override;
    engine::Vector3 ExternalViewPoint() const override;
    std::optional<engine::Vector3> PlayerEyesPosition() const override;
    std::optional<engine::Vector3> EyesPosition(const VyrObject& object) const override;
    const engine::Transform* BombsightEye() const override;
    void SetPlayer(VyrObject& object) override;
    VyrObject* Aircraft(int squad, int wing) const override;
    VyrObject* FirstAircraft() const override;
    engine::Event<>* SeatChangeEvent() override;

    /// Becomes the camera's subject and binds the camera commands.
    void Awake() override;
    /// Finds the camera's input actions.
    void Start() override;
    /// The camera's input of this frame.
    void Update() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList&) {}

private:
    /// Look units a second of the gunner's aiming stick at full deflection (the camera
    /// turns 0.1 degree per unit at sensitivity 1: 90 degrees a second).
    static constexpr float kStickLook = 900.0f;

    engine::InputAction* look_ = nullptr;
    engine::InputAction* gunnerAim_ = nullptr; // the Gunner map's basic axis (right stick)
    engine::InputAction* pitch_ = nullptr;
    engine::InputAction* freeMove_ = nullptr;
    engine::InputAction* freeVertical_ = nullptr;
    engine::InputAction* freeFast_ = nullptr;
};

} // namespace vyr
