#include "flight/Thermodynamics.h"

#include "engine/math/Scalar.h"

#include <cmath>

namespace vyr {

float Thermodynamics::LerpTemperature(float from, float to, float dt)
{
    const float rate = engine::Clamp(std::fabs(to - from), 5.0f, 30.0f) * 0.07f;
    return engine::MoveTowards(from, to, rate * dt);
}

float Thermodynamics::CoolantTemperature(float fullTemp, float fill, float fullEngineTemp, float engineTemp, float outside)
{
    // An engine whose full temperature is the outside air's or less has no meaningful ratio:
    // the circuit then simply runs at the engine's temperature.
    const float span = fullEngineTemp - outside;
    const float k = span > 0.0f ? engine::Clamp01((fullTemp - outside) / span) : 1.0f;
    // The circuit stands between the engine and the air that cools it: a cold engine's
    // coolant is as cold as the engine on any day, a full-power one at its rated figure.
    return outside + (engineTemp - outside) * engine::Lerp(1.0f, k, std::sqrt(engine::Clamp01(fill)));
}

} // namespace vyr
