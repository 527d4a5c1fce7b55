#pragma once
// ObjectData: the step-cached air data of a complex (speeds, altitudes, air
// density, attitude, angle of attack and slip, ground effect, load factor).
//
// Dozens of components ask the same questions in one physics step, so each Value
// is computed at its first Get after the start of a step and returned unchanged
// until the next step begins; a value nobody reads is never computed. Derived
// values read other values, so one chain of reads fills its whole dependency tree
// (ias reads tas and relativeDensity, which reads density, temperature, pressure
// and altitude).
//
// Rules:
//   - One ObjectData sits on the root of every complex (VyrComplex creates it).
//   - Its FixedUpdate runs before every other component (kExecutionOrder) and
//     starts the step: the caches are dropped by bumping a step stamp, so the
//     reset costs the same whatever the number of values. OnValuesReset is then
//     raised for outside subscribers.
//   - For aircraft it then measures the last step's acceleration and load factor;
//     for every other complex those stay 0.
//   - A value read between two steps (in a frame update) is the one cached in the
//     last step, or is computed on the spot if nobody read it then.
//
// Frames and units: world space, SI units, angles in degrees. The terrain height
// comes from the scene's height look-up (the map's MapTool; sea level 0 without one);
// the wing span for the ground effect from the complex (VyrComplex::WingSpan).

#include "core/VyrComponent.h"

#include "engine/math/Types.h"
#include "engine/scene/Event.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace vyr {

class HeightLookup;

class ObjectData : public VyrComponent {
public:
    static constexpr int kExecutionOrder = -1000;

    /// s: length of the load-factor averaging window.
    static constexpr float gInterval = 0.3f;
    /// s²/m: 1 / 9.81.
    static constexpr float invertGravity = 0.101936795f;
    /// m: the lowest height above the terrain that relativeAltitude reports.
    static constexpr float minRelativeAltitude = 0.5f;

    /// A lazily computed, step-cached value. Bound once to its formula (a member of
    /// ObjectData) and to its owner; a plain member-function call, no allocation.
    template <typename T>
    class Value {
    public:
        using Compute = T (ObjectData::*)();

        Value(Compute compute, ObjectData& owner) : compute_(compute), owner_(&owner) {}
        Value(const Value&) = delete;
        Value& operator=(const Value&) = delete;

        /// The value of the current step, computed now if this is its first read.
        T Get()
        {
            if (stamp_ != owner_->step_) {
                VYR_PROFILE_SCOPE("air data");
                value_ = (owner_->*compute_)();
                stamp_ = owner_->step_;
            }
            return value_;
        }
        /// True when the value has been computed since the last reset.
        bool Updated() const { return stamp_ == owner_->step_; }

    private:
        Compute compute_;
        ObjectData* owner_;
        uint64_t stamp_ = ~uint64_t(0); // never equal to a step: computed at the first read
        T value_{};
    };

    /// Raised at the start of each fixed step, after the caches were dropped.
    engine::Event<> OnValuesReset;

    Value<float> gsp{&ObjectData::ComputeGsp, *this};            ///< m/s, speed over ground
    Value<float> vsp{&ObjectData::ComputeVsp, *this};            ///< m/s, vertical speed (up positive)
    Value<float> tas{&ObjectData::ComputeTas, *this};            ///< m/s, true airspeed (no wind: gsp)
    Value<float> invertTas{&ObjectData::ComputeInvertTas, *this}; ///< s/m, 1 / tas (infinite at rest)
    Value<float> ias{&ObjectData::ComputeIas, *this};            ///< m/s, tas × √relativeDensity
    Value<float> energy{&ObjectData::ComputeEnergy, *this};      ///< J/kg, kinetic plus potential
    Value<float> altitude{&ObjectData::ComputeAltitude, *this};  ///< m above sea level (world y)
    /// m above the terrain under the object, never below minRelativeAltitude.
    Value<float> relativeAltitude{&ObjectData::ComputeRelativeAltitude, *this};
    Value<float> heading{&ObjectData::ComputeHeading, *this};    ///< degrees, yaw in [0, 360)
    Value<float> density{&ObjectData::ComputeDensity, *this};    ///< kg/m³
    Value<float> relativeDensity{&ObjectData::ComputeRelativeDensity, *this}; ///< ratio, 1 at sea level
    Value<float> temperature{&ObjectData::ComputeTemperature, *this}; ///< °C
    Value<float> pressure{&ObjectData::ComputePressure, *this};  ///< Pa
    Value<float> pitchAngle{&ObjectData::ComputePitchAngle, *this}; ///< degrees, nose up positive
    Value<float> bankAngle{&ObjectData::ComputeBankAngle, *this}; ///< degrees in (−180, 180], the roll
    /// degrees, positive when the velocity points right of the nose.
    Value<float> angleOfSlip{&ObjectData::ComputeAngleOfSlip, *this};
    /// degrees, positive when the velocity points below the nose.
    Value<float> angleOfAttack{&ObjectData::ComputeAngleOfAttack, *this};
    /// factor ≥ 1; 1 for a complex that is not an aircraft.
    Value<float> groundEffect{&ObjectData::ComputeGroundEffect, *this};
    Value<engine::Vector3> forward{&ObjectData::ComputeForward, *this}; ///< world unit vector
    Value<engine::Vector3> up{&ObjectData::ComputeUp, *this};           ///< world unit vector
    Value<engine::Vector3> right{&ObjectData::ComputeRight, *this};     ///< world unit vector
    Value<engine::Vector3> position{&ObjectData::ComputePosition, *this}; ///< world, m

    ObjectData() = default;
    ObjectData(const ObjectData&) = delete;
    ObjectData& operator=(const ObjectData&) = delete;

    /// World velocity at the end of the previous step. unit: m/s
    const engine::Vector3& prevVel() const { return prevVel_; }
    /// Last step's acceleration in the object's local axes. unit: m/s²
    const engine::Vector3& acceleration() const { return acceleration_; }
    /// Instantaneous load factor along the object's up axis. unit: g
    float truegForce() const { return truegForce_; }
    /// Load factor averaged over the last completed window of about gInterval. unit: g
    float gForce() const { return gForce_; }

    /// The base steps; drops every earlier subscriber of OnValuesReset; InitializeValues;
    /// the velocity history starts from the body's current velocity.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Drops every cached value (the values are bound to their formulas at construction).
    void InitializeValues();
    /// Starts the velocity history again from the body's velocity at the next step, so
    /// the step after a velocity was set from outside (an air start, a teleport) shows no
    /// false acceleration. Also clears the load-factor window. The first step after
    /// initialization does this by itself.
    void ResetVelocityHistory();

    /// The terrain height look-up; found in the scene at initialization when not set.
    void SetHeightLookup(const HeightLookup* lookup);
    /// Terrain height under a world point (y ignored), m above sea level, from the same
    /// look-up as relativeAltitude: sea level (0) without one.
    float TerrainHeight(const engine::Vector3& point) const;

    /// Starts the step: drops the caches, raises OnValuesReset, then (aircraft only)
    /// ComputeAcceleration.
    void FixedUpdate() override;
    /// Measures the acceleration since the previous step and the load factor.
    void ComputeAcceleration();

private:
    float ComputeGsp();
    float ComputeVsp();
    float ComputeTas();
    float ComputeInvertTas();
    float ComputeIas();
    float ComputeEnergy();
    float ComputeAltitude();
    float ComputeRelativeAltitude();
    float ComputeHeading();
    float ComputeDensity();
    float ComputeRelativeDensity();
    float ComputeTemperature();
    float ComputePressure();
    float ComputePitchAngle();
    float ComputeBankAngle();
    float ComputeAngleOfSlip();
    float ComputeAngleOfAttack();
    float ComputeGroundEffect();
    engine::Vector3 ComputeForward();
    engine::Vector3 ComputeUp();
    engine::Vector3 ComputeRight();
    engine::Vector3 ComputePosition();

    engine::Vector3 Velocity() const;

    uint64_t step_ = 0; // bumped at each reset; a Value is fresh when its stamp equals it

    engine::Vector3 prevVel_{0.0f};
    engine::Vector3 acceleration_{0.0f};
    float truegForce_ = 0.0f;
    float gForce_ = 0.0f;
    float totalG_ = 0.0f;        // g·s over the current window
    float gForceCounter_ = 0.0f; // s, length of the current window
    bool historyPending_ = true; // take prevVel at the next step instead of measuring

    bool isAircraft_ = false;
    const VyrComplex* spanSource_ = nullptr; // the aircraft, whose wing span sets the ground effect
    engine::Ref<const HeightLookup> heightLookup_;
};

} // namespace vyr
