#include "camera/FreeFlight.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace vyr {

void FreeFlight::ChangeSpeed(float input)
{
    if (!std::isfinite(input)) return;
    const float t = engine::Clamp01((input + 1.0f) * 0.5f);
    speed = minSpeed * std::pow(maxSpeed / minSpeed, t);
}

engine::Vector3 FreeFlight::Motion(const engine::Vector2& horizontal, float vertical, float fast,
                                   const engine::Vector3& forward, const engine::Vector3& right, float dt)
{
    engine::Vector3 target(horizontal.x, vertical, horizontal.y);
    if (!engine::IsFinite(target)) target = engine::Vector3(0.0f);
    speeds = engine::MoveTowards(speeds, target, kInputRate * dt);
    const float v = (std::isfinite(fast) && fast > 0.5f) ? maxSpeed : speed;
    return (forward * speeds.z + right * speeds.x + engine::kUp * speeds.y) * v * dt;
}

} // namespace vyr
