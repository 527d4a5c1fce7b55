#include "flight/EnginePreset.h"

#include "core/Aerodynamics.h"

#include "engine/assets/JsonReader.h"
#include "engine/math/Scalar.h"
#include "engine/scene/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace vyr {
namespace {

/// Friction and drive share of the Gagg-Farrar relation: P / P1 = s − (1 − s) / 7.55.
constexpr float kGaggFarrar = 1.0f / 7.55f;

float AirDensity(float altitude)
{
    return Aerodynamics::GetAirDensity(Aerodynamics::GetTemperature(altitude), Aerodynamics::GetPressure(altitude));
}

using engine::FieldRange;

/// A curve needs at least one key: an empty one would make the engine produce nothing.
void ReadCurve(const engine::JsonReader& r, std::string_view name, engine::ResponseCurve& curve, const FieldRange& range)
{
    engine::ResponseCurve read;
    if (!engine::ReadField(r, name, read, range)) return;
    if (read.Empty())
        r.Error(name, "needs at least one key; the curve keeps its default");
    else
        curve = std::move(read);
}

// Two bounds in `range` that must rise from low to high: both are taken, or (reported) neither.
void ReadRising(const engine::JsonReader& r, const char* lowName, const char* highName, float& low, float& high,
                const FieldRange& range)
{
    float lo = low, hi = high;
    r.Read(lowName, lo, range);
    r.Read(highName, hi, range);
    if (hi > lo) {
        low = lo;
        high = hi;
    } else {
        r.Error(highName, std::string("must be above ") + lowName + "; both keep their defaults");
    }
}

// Shaft speeds (rad/s; 5,000 is near 48,000 rpm), temperatures (°C), altitudes (m).
constexpr FieldRange kShaftSpeed = FieldRange::Positive(5000);
constexpr FieldRange kTemperature = FieldRange::Between(-60, 1000);
constexpr FieldRange kAltitude = FieldRange::Between(-500, 30000);

} // namespace

EnginePreset::EnginePreset() : gear1(engine::ResponseCurve::Linear(0.0f, 1000.0f, 10000.0f, 1000.0f)),
                               gear2(engine::ResponseCurve::Linear(0.0f, 1000.0f, 10000.0f, 1000.0f))
{
}

float EnginePreset::TargetRPS(float thr, bool boost) const
{
    return boost ? boostRPS : engine::Lerp(idleRPS, nominalRPS, thr);
}

float EnginePreset::RpmPowerEffectiveness(float radSec, bool boost) const
{
    const float a = boost ? boostRPS : nominalRPS;
    if (radSec < a) {
        const float x = radSec / a;
        return engine::Lerp(minPowEff, 1.0f, x * x);
    }
    return engine::Clamp01((2.0f * a - radSec) / a);
}

float EnginePreset::ConsumptionCoeff(float thr) const
{
    return 2.0f * thr * thr * (fullConsumption + idleConsumption - 2.0f * halfConsumption) + idleConsumption +
           (4.0f * halfConsumption - 3.0f * idleConsumption - fullConsumption) * thr;
}

float EnginePreset::Friction(bool on, bool ripped) const
{
    if (on) return 0.0f;
    return ripped ? rippedFriction : engineFriction;
}

float EnginePreset::Boost(float altitude) const
{
    // Load guarantees boostMaxAltitude > boostBestAltitude.
    const float t = (altitude - boostBestAltitude) / (boostMaxAltitude - boostBestAltitude);
    return engine::Lerp(boostValue, 1.0f, engine::Clamp01(t));
}

float EnginePreset::RatedPower(float altitude) const
{
    const auto keys = gear1.Keys();
    if (keys.empty()) return 0.0f;
    const engine::Keyframe& last = keys.back();
    if (altitude <= last.time) return gear1.Evaluate(altitude) * hpToWatt;
    // Past the curve the supercharger is long at full throttle: the indicated power falls with
    // the density of the charge while friction and the supercharger's drive stay (Gagg and
    // Farrar's relation of supercharged engines), to nothing in air a ninth as dense.
    const float s = AirDensity(altitude) / AirDensity(last.time);
    return last.value * hpToWatt * std::max(0.0f, s - (1.0f - s) * kGaggFarrar);
}

EnginePreset EnginePreset::Load(const engine::JsonReader& r)
{
    EnginePreset p;
    if (!r.Present()) return p;
    r.Read("designation", p.designation);
    r.Read("constructor", p.constructor);
    r.Required("source", p.source);
    r.Read("notes", p.notes);
    r.Child("sources"); // the source of each figure, by field: an object (reported otherwise)
    r.ReadEnum("type", p.type,
               {{"V", Type::V}, {"Radial", Type::Radial}, {"Inverted", Type::Inverted}, {"Jet", Type::Jet}});
    r.ReadEnum("fuelMixer", p.fuelMixer,
               {{"Carburettor", FuelMixerType::Carburettor}, {"Injection", FuelMixerType::Injection}});
    r.ReadInRange("cylinders", p.cylinders, 0, 64);
    r.Read("weight", p.weight, FieldRange::Positive(1e4)); // kg
    engine::ReadField(r, "material", p.material);

    // The shaft model needs 0 < idle < nominal ≤ boost: the power-based throttle divides
    // by nominal − idle, the power curve by nominal and boost.
    float idle = p.idleRPS, nominal = p.nominalRPS, boost = p.boostRPS;
    r.Read("idleRPS", idle, kShaftSpeed);
    r.Read("nominalRPS", nominal, kShaftSpeed);
    r.Read("boostRPS", boost, kShaftSpeed);
    if (idle > 0.0f && nominal > idle && boost >= nominal) {
        p.idleRPS = idle;
        p.nominalRPS = nominal;
        p.boostRPS = boost;
    } else if (r.Has("idleRPS") || r.Has("nominalRPS") || r.Has("boostRPS")) {
        r.Error("nominalRPS", "shaft speeds must satisfy 0 < idleRPS < nominalRPS <= boostRPS; all three keep "
                              "their defaults");
    }
    r.Read("ignitionTime", p.ignitionTime, FieldRange::Positive(600)); // s
    r.ReadInRange("gears", p.gears, 0, 4);
    r.Read("boostValue", p.boostValue, FieldRange::Positive(10)); // a power factor
    r.Read("boostTime", p.boostTime, FieldRange::NonNegative(1e5)); // s
    ReadRising(r, "boostBestAltitude", "boostMaxAltitude", p.boostBestAltitude, p.boostMaxAltitude, kAltitude);
    // Power in hp against altitude: no piston engine gave 10,000.
    ReadCurve(r, "gear1", p.gear1, FieldRange::NonNegative(1e4));
    ReadCurve(r, "gear2", p.gear2, FieldRange::NonNegative(1e4));
    r.Read("maxThrust", p.maxThrust, FieldRange::NonNegative(1e6)); // N
    r.Read("waterTemperature", p.waterTemperature, kTemperature);
    r.Read("oilTemperature", p.oilTemperature, kTemperature);
    ReadRising(r, "tempIdle", "tempFull", p.tempIdle, p.tempFull, kTemperature);
    // Specific consumption figures.
    r.Read("idleConsumption", p.idleConsumption, FieldRange::NonNegative(100));
    r.Read("halfConsumption", p.halfConsumption, FieldRange::NonNegative(100));
    r.Read("fullConsumption", p.fullConsumption, FieldRange::NonNegative(100));
    r.Read("fullRps", p.fullRps, kShaftSpeed);
    r.Read("ignitionEffect", p.ignitionEffect);
    r.Read("boostEffect", p.boostEffect);
    r.Read("overHeatEffect", p.overHeatEffect);
    r.Read("startUpAudio", p.startUpAudio);
    r.Read("shutDownAudio", p.shutDownAudio);
    r.Read("idleAudioCockpit", p.idleAudioCockpit);
    r.Read("fullAudioCockpit", p.fullAudioCockpit);
    r.Read("idleAudioExtSelf", p.idleAudioExtSelf);
    r.Read("fullAudioExtSelf", p.fullAudioExtSelf);
    r.Read("spatialAudio", p.spatialAudio);
    r.Read("enginePops", p.enginePops);
    r.ReportUnknownFields({"designation", "constructor", "source", "notes", "type", "fuelMixer", "cylinders",
                           "weight", "material", "nominalRPS", "boostRPS", "idleRPS", "ignitionTime", "gears",
                           "boostValue", "boostTime", "boostBestAltitude", "boostMaxAltitude", "gear1", "gear2",
                           "maxThrust", "waterTemperature", "oilTemperature", "tempIdle", "tempFull",
                           "idleConsumption", "halfConsumption", "fullConsumption", "fullRps", "ignitionEffect",
                           "boostEffect", "overHeatEffect", "startUpAudio", "shutDownAudio", "idleAudioCockpit",
                           "fullAudioCockpit", "idleAudioExtSelf", "fullAudioExtSelf", "spatialAudio",
                           "enginePops", "sources"});
    return p;
}

const std::shared_ptr<const EnginePreset>& EnginePreset::Default()
{
    static const std::shared_ptr<const EnginePreset> preset = std::make_shared<const EnginePreset>();
    return preset;
}

} // namespace vyr
