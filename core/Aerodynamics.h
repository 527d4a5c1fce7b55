#pragma once
// Aerodynamics: the shared atmosphere and force helpers of the flight model.
//
// A one-layer atmosphere (20 °C at altitude 0, 6.8 °C less per km, pressure
// exponent 5), the two force formulas of the simple aerodynamic bodies (fuselage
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

    /// Temperature drop per metre of altitude. unit: °C/m
    static constexpr float temperatureLapseRate = 0.0068f;
    /// Specific gas constant of air. unit: J/(kg·K)
    static constexpr float airConstant = 287.0f;
    /// Celsius to kelvin offset.
    static constexpr float kelvin = 273.15f;
    /// Pressure at altitude 0. unit: Pa
    static constexpr float SeaLvlPressure = 101325.0f;
    /// Temperature at altitude 0. unit: °C
    static constexpr float seaLvlTemp = 20.0f;
    /// Density at altitude 0 = 101325 / (293.15 × 287). unit: kg/m³
    static constexpr float seaLvlDensity = 1.2043282f;
    /// 1 / seaLvlDensity: multiplies a density into a relative density.
    static constexpr float invertSeaLvlDensity = 0.8303385f;
    /// Drag multiplier of a fully destroyed body (see ComputeDrag).
    static constexpr float maxDrag = 3.0f;
    /// Highest altitude the atmosphere is evaluated at; above it the air keeps this
    /// altitude's values. The one-layer model reaches 0 K and 0 Pa together at about
    /// 43.1 km (density 0/0 there, and growing again above), so it is held well below. unit: m
    static constexpr float maxAltitude = 40000.0f;

    // Atmosphere. alt: world height (y) in metres, sea level 0; below 0 the model extrapolates.

    /// Air temperature: 20 − 0.0068 × alt. unit: °C
    static float GetTemperature(float alt);
    /// Static pressure: 101325 × (1 − alt × 0.0068 / 293.15)^5. unit: Pa
    static float GetPressure(float alt);
    /// Density of air at temp (°C) and press (Pa): press / ((temp + 273.15) × 287). unit: kg/m³
    static float GetAirDensity(float temp, float press);

    // Aerodynamic helpers.

    /// Flat-plate coefficients at alpha (degrees, any angle): x = drag coefficient
    /// minCd + (maxCd − minCd) × (1 − cos α) / 2, y = lift coefficient sin α × maxCl,
    /// with the game's fast looping sine and cosine.
    static engine::Vector2 SimpleCoefficients(float alpha, float maxCl, float minCd, float maxCd);

    /// Ground-effect factor (≥ 1) at relativeAltitude (height above the terrain, m) for a
    /// wing of span wingSpan (m): 1 + 1 / (33 r √r) with r = relativeAltitude / wingSpan.
    /// Expects relativeAltitude > 0 (the air data never passes less than 0.5 m) and wingSpan > 0.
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
