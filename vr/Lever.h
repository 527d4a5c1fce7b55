#pragma once
// Lever and Pedal: cockpit parts that are only animated. A Lever turns about its local
// right axis by up to maxAngleOffset degrees with one of the aircraft's commands
// (throttle, mixture, propeller speed, flaps, gear, brake), moving toward it at `speed`
// per second. A Pedal moves and/or turns with the aircraft's yaw command.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {
class FieldList;
}

namespace vyr {

class VyrAircraft;

class Lever : public engine::Component {
public:
    enum class LeverInput { Throttle = 0, Mixture = 1, PropSpeed = 2, Flaps = 3, Gear = 4, Brake = 5 };

    LeverInput inputType = LeverInput::Throttle;
    float maxAngleOffset = 20.0f; ///< degrees
    float speed = 5.0f;           ///< per second
    float input = 0.0f;           ///< PropSpeed: the position set by whoever works it
    float trueInput = 0.0f;       ///< the shown position, 0…1
    VyrAircraft* controller = nullptr;

    void Start() override;
    void Update() override;

    /// Template fields: inputType, maxAngleOffset, speed.
    static void DeclareFields(engine::FieldList& f);

private:
    engine::Quaternion originalRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

class Pedal : public engine::Component {
public:
    bool offset = false;
    float maxOffset = 0.1f;       ///< m
    bool rotation = false;
    float maxRotation = 10.0f;    ///< degrees
    engine::Vector3 axis{1.0f, 0.0f, 0.0f};
    VyrAircraft* controller = nullptr;

    void Start() override;
    void Update() override;

    /// Template fields: offset, maxOffset, rotation, maxRotation, axis.
    static void DeclareFields(engine::FieldList& f);

private:
    engine::Vector3 originalPos_{0.0f};
    engine::Quaternion originalRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace vyr
