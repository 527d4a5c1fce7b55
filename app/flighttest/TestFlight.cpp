#include "app/flighttest/TestFlight.h"

#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "flight/AircraftParts.h"
#include "flight/FuelTank.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <cmath>

namespace vyr::app {

std::unique_ptr<TestFlight> TestFlight::Create(const engine::Template& plane, const Start& start, uint64_t seed,
                                               std::string* refused)
{
    engine::Random::Shared().Seed(seed);
    std::unique_ptr<TestFlight> flight(new TestFlight());
    flight->step_ = flight->scene_.GetTime().fixedDeltaTime;
    // Nose up by the angle of attack over the flight path; the flow then meets the
    // wing at `alpha` from the first step.
    const engine::Quaternion attitude = engine::Euler(-(start.alpha + start.path), 0.0f, 0.0f);
    engine::SceneObject* o = plane.Instantiate(flight->scene_, {0.0f, start.altitude, 0.0f}, attitude);
    auto* a = o ? o->GetComponent<VyrAircraft>() : nullptr;
    const std::string missing = a ? MissingAircraftParts(*o) : "the template has no VyrAircraft on its root";
    if (!missing.empty()) {
        if (refused) *refused = missing;
        return nullptr;
    }
    flight->aircraft_ = a;
    a->Initialize(); // no squadron: an air start, engines on, gear up
    VyrAircraft::SetThrottle(*a, start.throttle);
    // No throttle is a power-off glide: the engine stopped, the propeller windmilling.
    VyrAircraft::SetEngines(*a, start.throttle > 0.0f, true);
    a->boost = start.boost;
    if (start.weight > 0.0f) {
        // The fuel takes the difference, each tank its share of the capacity.
        float capacity = 0.0f;
        for (FuelTank* t : a->fuelTanks) capacity += t ? t->capacity : 0.0f;
        const float change = start.weight - a->rb->Mass();
        for (FuelTank* t : a->fuelTanks)
            if (t && capacity > 0.0f) t->ShiftCurrentAmount(change * t->capacity / capacity);
        a->UpdateRbMass(true);
    }
    if (start.flaps && a->flaps) a->flaps->SetInstant(true);
    const float path = start.path * 0.017453292f;
    a->rb->SetVelocity(engine::Vector3(0.0f, std::sin(path), std::cos(path)) * start.tas);
    a->rb->SetAngularVelocity(engine::Vector3(0.0f));
    a->data->ResetVelocityHistory();
    flight->pilot.altitude = start.altitude;
    flight->pilot.Reset(start.alpha);
    return flight;
}

TestFlight::~TestFlight() = default;

float TestFlight::Weight() const { return aircraft_->rb->Mass(); }

ObjectData& TestFlight::Data() { return *aircraft_->data; }

void TestFlight::Fly(float seconds, const std::function<bool()>& afterStep)
{
    const long n = long(std::lround(seconds / step_));
    for (long i = 0; i < n; ++i) {
        // The commands go straight to the surfaces: the autopilot is the pilot's hand.
        aircraft_->SetControls(pilot.Step(*aircraft_, step_), false, false);
        scene_.Frame(step_); // one fixed step and one frame on the simulated clock
        ++steps_;
        if (afterStep && !afterStep()) return;
    }
}

void TestFlight::SetSpeed(float tas)
{
    const engine::Vector3 v = aircraft_->rb->Velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (speed > 1e-3f) aircraft_->rb->SetVelocity(v * (tas / speed));
    aircraft_->data->ResetVelocityHistory();
}

float TestFlight::EnergyHeight()
{
    const engine::Vector3 v = aircraft_->rb->Velocity();
    return aircraft_->rb->GetTransform().Position().y + (v.x * v.x + v.y * v.y + v.z * v.z) / (2.0f * 9.81f);
}

} // namespace vyr::app
