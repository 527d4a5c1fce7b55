#pragma once
// Steering: the steering unit of a wheel contact that is not a Wheel module (a
// tail wheel on a fixed strut, a skid). It turns its contact, and its parent node
// for the look, by the aircraft's yaw command, less and less as the ground speed
// rises: fully at rest, not at all from maxSteerSpeed up. A contact behind the
// aircraft's root (rootPos.z < 0) steers the other way, so that both ends turn the
// nose the way the pedals ask.
//
// The steering wheel contact must not sit below the node it turns, or the turn
// would count twice (the contact's own frame turning with it).
//
// Frames: steer angles in degrees about the contact's up axis, positive turning
// right; positive yaw command turns the nose left.

#include "core/VyrModule.h"

#include "engine/math/Types.h"

namespace engine {
class Transform;
class WheelCollider;
}

namespace vyr {

class WheelHost;

class Steering : public VyrModule {
public:
    /// Steer angle change rate of the contact. unit: degrees/s
    static constexpr float steerRate = 2.0f;

    // Template settings.
    bool steering = false;                  ///< the unit steers
    float maxSteerAngle = 30.0f;            ///< unit: degrees
    float maxSteerSpeed = 16.666668f;       ///< ground speed from which it no longer steers (60 km/h). unit: m/s
    /// The wheel contact it turns; may sit on a part that is torn off and freed with its debris.
    engine::Ref<engine::WheelCollider> wheel;

    // Run-time state.
    float steeringInput = 0.0f;             ///< commanded steer angle. unit: degrees
    engine::Quaternion defaultLocalRot{1.0f, 0.0f, 0.0f, 0.0f}; ///< the parent node's rest rotation
    engine::Vector3 rootPos{0.0f};          ///< position in the aircraft root's frame. unit: m

    /// The steering rule shared with steering wheels, for one fixed step of dt s:
    /// steeringInput = −k × yaw × maxSteerAngle × sign(rootZ), k = clamp01((maxSteerSpeed −
    /// groundSpeed) / maxSteerSpeed); the contact's steer angle moves towards it by at most
    /// steerRate × dt; `node` (may be null) is reset to `restRotation` and turned about its up
    /// axis by the steer angle. Returns the new steeringInput.
    static float Steer(engine::WheelCollider& contact, engine::Transform* node, const engine::Quaternion& restRotation,
                       float yaw, float groundSpeed, float maxSteerAngle, float maxSteerSpeed, float rootZ, float dt);

    /// The node a steering unit or wheel turns for the look: its parent, or null when that is
    /// the aircraft's root (or it has none).
    static engine::Transform* SteeredNode(const VyrComponent& unit);

    /// Module references, then the aircraft's WheelHost (none off an aircraft).
    void SetReferences(VyrObject* vyrObj) override;
    /// Records defaultLocalRot and rootPos.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Steers while it has a contact, time runs, `steering` is set and it is on an aircraft.
    void FixedUpdate() override;

    /// Template fields: VyrModule's, steering, maxSteerAngle, maxSteerSpeed, wheel.
    static void DeclareFields(engine::FieldList& f);

private:
    const WheelHost* host_ = nullptr; // the aircraft; null on a piece torn off
};

} // namespace vyr
