#pragma once
// Thermodynamics: how engine, coolant and oil temperatures move. Temperatures
// in °C; pure functions, no state.

namespace vyr {

class Thermodynamics {
public:
    Thermodynamics() = delete;

    /// `from` moved towards `to` by at most clamp(|to − from|, 5, 30) × 0.07 × dt: about 7 % of
    /// the gap per second, never slower than 0.35 °C/s nor faster than 2.1 °C/s. dt: s.
    static float LerpTemperature(float from, float to, float dt);
    /// Temperature of a coolant or oil circuit: outside + (engineTemp − outside) × lerp(1, k, √fill),
    /// with k = (fullTemp − outside) / (fullEngineTemp − outside) clamped to 0…1. A full circuit
    /// runs at fullTemp at full engine temperature fullEngineTemp and at the outside temperature
    /// with a cold engine, an empty one at the engine's temperature. fill: 0…1 (clamped);
    /// outside: the air's temperature (20 °C unless given). unit: °C
    static float CoolantTemperature(float fullTemp, float fill, float fullEngineTemp, float engineTemp,
                                    float outside = 20.0f);
};

} // namespace vyr
