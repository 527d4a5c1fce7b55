#pragma once
// Aerodynamics: the shared atmosphere and force helpers of the flight model.
//
// The International Standard Atmosphere to 20 km (a lapse of 6.5 °C per km to the
// tropopause at 11 km, isothermal above; 101325 Pa at sea level and a sea-level
// temperature of 15 °C that a mission may change), the two force formulas of the simple aerodynamic bodies (fuselage
// cores, quads, parachutes), a flat-plate coefficient model, the ground-effect
// factor and the speed limit of a control surface's deflection.
//
// Everything is pure and allocation-free. Units are SI (m, s, kg, N, Pa),
// temperatures in °C, densities in kg/m³, angles in degrees unless a name says
// radians. Vectors are in the world frame (left-handed: x right, y up, z forward).

#include "engine/math/Types.h"

namespace vyr {

class Aerodynamics {
public:
    Aerodynamics() = delete;

    /// Temperature drop per metre of altitude up to the tropopause. unit: °C/m
    static constexpr float temperatureLapseRate = 0.0065f;
    /// Altitude of the tropopause, above which the temperature holds. unit: m
    static constexpr float tropopause = 11000.0f;
    /// Specific gas constant of dry air. unit: J/(kg·K)
    static constexpr float airConstant = 287.053f;
    /// Standard gravity, which the standard atmosphere's pressure law uses. unit: m/s²
    static constexpr float standardGravity = 9.80665f;
    /// Celsius to kelvin offset.
    static constexpr float kelvin = 273.15f;
    /// Pressure at altitude 0. unit: Pa
    static constexpr float SeaLvlPressure = 101325.0f;
    /// Standard temperature at altitude 0. unit: °C
    static constexpr float seaLvlTemp = 15.0f;
    /// Standard density at altitude 0 = 101325 / (288.15 × 287.053): the density an airspeed
    /// indicator is calibrated to, whatever the day's temperature. unit: kg/m³
    static constexpr float seaLvlDensity = 1.2250f;
    /// 1 / seaLvlDensity: multiplies a density into a relative density.
    static constexpr float invertSeaLvlDensity = 1.0f / 1.2250f;
    /// Drag multiplier of a fully destroyed body (see ComputeDrag).
    static constexpr float maxDrag = 3.0f;
    /// Highest altitude the atmosphere is evaluated at; above it the air keeps this
    /// altitude's values (far above any aircraft; the isothermal layer is held on past its
    /// standard top at 20 km). unit: m
    static constexpr float maxAltitude = 40000.0f;
    /// Range of the sea-level temperature a mission may set. unit: °C
    static constexpr float minSeaLevelTemperature = -60.0f, maxSeaLevelTemperature = 60.0f;

    // Atmosphere. alt: world height (y) in metres, sea level 0; below 0 the troposphere's
    // law extrapolates.

    /// The day's sea-level temperature (seaLvlTemp unless a mission set another). unit: °C
    static float SeaLevelTemperature();
    /// Sets the day's sea-level temperature, clamped to its range (a NaN keeps the standard
    /// one). The whole air column shifts with it: the lapse and the tropopause's height
    /// stay, the pressure at sea level stays 101325 Pa. unit: °C
    static void SetSeaLevelTemperature(float celsius);

    /// Air temperature: T0 − 0.0065 × alt up to 11 km, then T0 − 71.5. unit: °C
    static float GetTemperature(float alt);
    /// Static pressure: 101325 × (T / T0)^(g / (L R)) in the troposphere (T in kelvin), then
    /// falling by exp(−g Δh / (R T)) in the isothermal layer. unit: Pa
    static float GetPressure(float alt);
    /// Density of air at temp (°C) and press (Pa): press / ((temp + 273.15) × 287.053). unit: kg/m³
    static float GetAirDensity(float temp, float press);
    /// Speed of sound at temp (°C): √(1.4 R T). unit: m/s
    static float SpeedOfSound(float temp);

    // Aerodynamic helpers.

    /// Flat-plate coefficients at alpha (degrees, any angle): x = drag coefficient
    /// minCd + (maxCd − minCd) × (1 − cos α) / 2, y = lift coefficient sin α × maxCl,
    /// with the game's fast looping sine and cosine.
    static engine::Vector2 SimpleCoefficients(float alpha, float maxCl, float minCd, float maxCd);

    /// Ground-effect factor (≥ 1) at relativeAltitude (height above the terrain, m) for a
    /// wing of span wingSpan (m): the factor by which the ground divides the wing's induced
    /// drag, 1 / φ with McCormick's φ = (16 r)² / (1 + (16 r)²), r = relativeAltitude / wingSpan
    /// (the image vortex below the ground cancels part of the downwash). The wing's effective
    /// aspect ratio grows by the same factor. Expects relativeAltitude > 0 (the air data never
    /// passes less than 0.5 m) and wingSpan > 0.
    static float GetGroundEffect(float relativeAltitude, float wingSpan);

    /// Lift force (world, N): (velocity × rootTipDir) × vel × ½ × surface × dens × cl × dmg³.
    /// velocity: world velocity of the body (m/s); vel: its airspeed (m/s); rootTipDir: unit
    /// world direction across the flow (a surface's span, or a fuselage's up for side force);
    /// dens: kg/m³; surface: m²; cl: lift coefficient; dmg: structural integrity 0…1 (1 intact).
    static engine::Vector3 ComputeLift(const engine::Vector3& velocity, float vel, const engine::Vector3& rootTipDir,
                                       float dens, float surface, float cl, float dmg);

    /// Drag force (world, N) against velocity: velocity × vel × (−½) × surface × dens × cd × (3 − 2 dmg),
    /// so an intact body (dmg 1) has factor 1 and a destroyed one (dmg 0) maxDrag.
    static engine::Vector3 ComputeDrag(const engine::Vector3& velocity, float vel, float dens, float surface,
                                       float cd, float dmg);

    /// Deflection limit (degrees) of a control surface at speed (m/s): asin(constant / speed²)
    /// by the series s + s³/6. constant = effective speed² × sin(deflection limit) of the surface.
    /// Meaningful above the effective speed; at speed 0 there is no aerodynamic limit and the
    /// result is +infinity (never NaN, whatever constant is).
    static float MaxDeflection(float speed, float constant);
};

} // namespace vyr
