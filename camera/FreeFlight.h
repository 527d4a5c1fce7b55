#pragma once
// FreeFlight: how a free camera flies — the player's move input, smoothed, times a
// speed the player picks between minSpeed and maxSpeed on a logarithmic scale, or
// maxSpeed while the fast input is held. The player camera flies its free view with
// it; the photo mode and the camera editor fly theirs the same way.

#include "engine/math/Types.h"

namespace vyr {

class FreeFlight {
public:
    /// Largest change of the smoothed input per second of real time.
    static constexpr float kInputRate = 2.0f;

    float minSpeed = 1.0f;   ///< m/s
    float maxSpeed = 100.0f; ///< m/s
    float speed = 1.0f;      ///< m/s: the chosen speed
    engine::Vector3 speeds{0.0f}; ///< smoothed input (x right, y up, z forward), −1…1

    /// speed = minSpeed × (maxSpeed / minSpeed)^t with t = (input + 1) / 2 clamped to 0…1:
    /// minSpeed at −1, their geometric mean at 0, maxSpeed at 1. Not finite: ignored.
    void ChangeSpeed(float input);

    /// World, m: this frame's motion. horizontal (x right, y forward) and vertical (up)
    /// are the move input, −1…1; fast > 0.5 flies at maxSpeed; forward and right are the
    /// camera's axes (world, unit); dt is the unscaled frame time (s). Input that is not
    /// finite counts as none.
    engine::Vector3 Motion(const engine::Vector2& horizontal, float vertical, float fast, const engine::Vector3& forward,
                           const engine::Vector3& right, float dt);
};

} // namespace vyr
