#pragma once
// TestFlight: one aircraft of a type alone in its own scene and physics world,
// started in the air in a given state and flown by the Autopilot one fixed step
// at a time. The whole component model flies (every wing section, engine,
// propeller, tank); nothing is simplified. Each flight seeds the shared random
// generator itself, so a test point gives the same figures every run.

#include "app/flighttest/Autopilot.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Template;
}

namespace vyr {
class ObjectData;
class VyrAircraft;
}

namespace vyr::app {

class TestFlight {
public:
    struct Start {
        float altitude = 1000.0f; ///< m above sea level
        float tas = 100.0f;       ///< true airspeed. unit: m/s
        float alpha = 2.0f;       ///< angle of attack to start at. unit: degrees
        float path = 0.0f;        ///< flight-path angle, positive climbing. unit: degrees
        float throttle = 1.0f;    ///< 0…1; 0 stops the engines (a power-off glide)
        bool boost = false;       ///< emergency power
        bool flaps = false;       ///< flaps fully down (when the type has a flap system)
        float weight = 0.0f;      ///< kg: fuel drained (or added, up to full tanks) to it; 0 as loaded
    };

    /// Spawns the template's aircraft in the start state with its engines running;
    /// null when the template has no VyrAircraft on its root or lacks what an aircraft
    /// needs to fly (`refused`, when given, says why).
    static std::unique_ptr<TestFlight> Create(const engine::Template& plane, const Start& start, uint64_t seed = 1,
                                              std::string* refused = nullptr);
    ~TestFlight();

    VyrAircraft& Aircraft() { return *aircraft_; }
    /// The aircraft's mass now. unit: kg
    float Weight() const;
    ObjectData& Data();
    Autopilot pilot;

    /// Flies `seconds` of fixed steps under the autopilot; `afterStep` (optional) sees
    /// each step and may end the flight early by returning false.
    void Fly(float seconds, const std::function<bool()>& afterStep = {});
    /// Sets the speed along the current direction of flight. unit: m/s
    void SetSpeed(float tas);
    /// Simulated time since the start. unit: s
    float Time() const { return float(steps_) * step_; }
    float Step() const { return step_; }
    /// Specific energy: altitude plus speed height, m.
    float EnergyHeight();

private:
    TestFlight() = default;

    engine::Scene scene_{"FlightTest"};
    engine::PhysicsWorld world_{scene_};
    VyrAircraft* aircraft_ = nullptr;
    long steps_ = 0;
    float step_ = 1.0f / 60.0f;
};

} // namespace vyr::app
