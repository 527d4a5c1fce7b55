#pragma once
// EnginePreset: the design data of one engine type (content/engines/*.json),
// shared read-only by every engine of that type. Power curves are in horsepower
// against altitude in metres (× hpToWatt on use); shaft speeds named "RPS" are
// angular speeds in rad/s (3000 rpm = 314.15927); temperatures in °C;
// consumption coefficients are per hour of the tank unit (kg) per horsepower.
//
// A preset file:
//   { "designation": "…", "constructor": "…", "source": "…", "notes": "…",
//     "type": "V" | "Radial" | "Inverted" | "Jet",
//     "fuelMixer": "Carburettor" | "Injection",
//     "cylinders": 12, "weight": 745, "material": { module material } | null,
//     "nominalRPS": …, "boostRPS": …, "idleRPS": …, "ignitionTime": …, "gears": …,
//     "boostValue": …, "boostTime": …, "boostBestAltitude": …, "boostMaxAltitude": …,
//     "gear1": [[alt, hp, inTangent, outTangent], …], "gear2": […], "maxThrust": …,
//     "waterTemperature": …, "oilTemperature": …, "tempIdle": …, "tempFull": …,
//     "idleConsumption": …, "halfConsumption": …, "fullConsumption": …, "fullRps": …,
//     "ignitionEffect" … "enginePops": presentation ids (strings) }
// Every field is optional and keeps the default below; a value that would break
// the model (speeds not increasing, a boost band of no width) is reported with its
// file and field and the default is kept.

#include "core/ModuleMaterial.h"
#include "engine/math/Curve.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

namespace vyr {

class EnginePreset {
public:
    enum class Type { V = 0, Radial = 1, Inverted = 2, Jet = 3 };
    enum class FuelMixerType { Carburettor = 0, Injection = 1 };

    /// Share of the power left at a standing shaft (see RpmPowerEffectiveness).
    static constexpr float minPowEff = 0.6f;
    /// Friction torque of a stopped engine on its shaft. unit: N·m
    static constexpr float engineFriction = -300.0f;
    /// Friction torque of a stopped, ripped (seized) engine. unit: N·m
    static constexpr float rippedFriction = -6000.0f;
    /// unit: W per hp
    static constexpr float hpToWatt = 745.7f;

    std::string designation = "Engine";  ///< display name of the type
    std::string constructor;             ///< maker, for display
    std::string source;                  ///< where the figures come from
    std::string notes;                   ///< which figures are approximate, and why
    Type type = Type::V;                 ///< Radial is air-cooled, other piston types water-cooled; jets never boost
    FuelMixerType fuelMixer = FuelMixerType::Carburettor; ///< only carburettors starve under negative g
    int cylinders = 12;                  ///< carried, not evaluated
    float weight = 500.0f;               ///< the engine module's mass. unit: kg
    std::shared_ptr<const ModuleMaterial> material; ///< the engine module's material; null for none

    float nominalRPS = 314.15927f;  ///< shaft speed at full throttle. unit: rad/s
    float boostRPS = 314.15927f;    ///< shaft speed with emergency boost; the shaft's limit. unit: rad/s
    float idleRPS = 31.415926f;     ///< shaft speed at idle. unit: rad/s
    float ignitionTime = 2.0f;      ///< length of the ignition sequence. unit: s
    int gears = 1;                  ///< supercharger gears; carried, not evaluated
    float boostValue = 1.1f;        ///< throttle equivalent of emergency boost at and below boostBestAltitude
    float boostTime = 300.0f;       ///< how long boost may be used. unit: s
    float boostBestAltitude = 4500.0f; ///< unit: m
    float boostMaxAltitude = 5000.0f;  ///< boost gives nothing extra from here up. unit: m
    engine::ResponseCurve gear1;    ///< rated power (hp) against altitude (m); the one evaluated
    engine::ResponseCurve gear2;    ///< carried, not evaluated
    float maxThrust = 0.0f;         ///< jets: thrust at full throttle at sea-level density. unit: N
    float waterTemperature = 110.0f; ///< coolant temperature at full engine temperature. unit: °C
    float oilTemperature = 90.0f;   ///< oil temperature at full engine temperature. unit: °C
    float tempIdle = 120.0f;        ///< engine temperature at idle. unit: °C
    float tempFull = 250.0f;        ///< engine temperature at full throttle. unit: °C
    float idleConsumption = 0.4f;   ///< specific consumption coefficient at throttle 0
    float halfConsumption = 0.25f;  ///< … at throttle 0.5
    float fullConsumption = 0.3f;   ///< … at throttle 1
    float fullRps = 1500.0f;        ///< jets: shaft speed at full throttle. unit: rad/s

    // Presentation (effects and audio): ids of templates and clips, read by those parts.
    std::string ignitionEffect, boostEffect, overHeatEffect;
    std::string startUpAudio, shutDownAudio, idleAudioCockpit, fullAudioCockpit, idleAudioExtSelf,
        fullAudioExtSelf, spatialAudio;
    std::vector<std::string> enginePops;

    /// gear1: flat 1000 hp from 0 to 10000 m.
    EnginePreset();

    bool IsJet() const { return type == Type::Jet; }

    /// Requested shaft speed: boostRPS with boost, else lerp(idleRPS, nominalRPS, thr). unit: rad/s
    float TargetRPS(float thr, bool boost) const;
    /// Share of rated power the shaft speed allows, a = boostRPS with boost else nominalRPS:
    /// lerp(0.6, 1, (radSec / a)²) below a; (2a − radSec) / a clamped to 0…1 from a up.
    float RpmPowerEffectiveness(float radSec, bool boost) const;
    /// The quadratic through (0, idle), (0.5, half), (1, full) consumption coefficients.
    float ConsumptionCoeff(float thr) const;
    /// Friction torque on the shaft: 0 while running; engineFriction when stopped;
    /// rippedFriction when stopped and ripped. unit: N·m
    float Friction(bool on, bool ripped) const;
    /// Throttle equivalent of boost at altitude (m): boostValue up to boostBestAltitude,
    /// falling linearly to 1 at boostMaxAltitude.
    float Boost(float altitude) const;
    /// Rated power at altitude (m), gear1; above the curve's last point that point's power
    /// falling with the air's density ratio s to it as P1 (s − (1 − s) / 7.55). unit: W
    float RatedPower(float altitude) const;

    /// Reads a preset from `reader` (the file's root object); problems go to the reader's
    /// report and each field keeps its default.
    static EnginePreset Load(const engine::JsonReader& reader);
    /// The preset of engines that name none: the defaults above.
    static const std::shared_ptr<const EnginePreset>& Default();
};

} // namespace vyr
