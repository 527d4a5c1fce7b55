#pragma once
// CamInputs: the player's look speeds and this frame's look input for the camera.
// Settings come from the settings store when the camera is created; the input from
// PlayerCamera::inputs, which the player's actions fill each frame.

#include "engine/math/Types.h"

namespace vyr {

class CamInputs {
public:
    /// Look speed factor ("Sensitivity"); positive.
    static inline float sensitivity = 1.0f;
    /// Look speed factor in a gunner seat ("GunnerSensitivity"); positive.
    static inline float sensGunner = 1.0f;
    /// Look input is negated ("InvertTouch" = 1).
    static inline bool inverted = false;
    /// Touch look speed ("TouchSensitivity"); kept for the touch controls, not used here.
    static inline float touchSensitivity = 1.0f;

    /// Reads the four settings (Features' store; defaults without one). A value that is
    /// of the wrong type, not finite, or not positive is reported and the default used.
    static void Load();
    /// The camera turns with the look input: the active control scheme is not the mouse
    /// stick, or free look is held.
    static bool CameraUnlocked();
    /// Current field of view / target field of view × the seat's look speed factor.
    static float Sensitivity();
    /// Degrees this frame (yaw, pitch): zero while locked, else the look input ×
    /// Sensitivity() × 0.1, negated when inverted. A look input that is not finite
    /// reads as zero (reported once per camera).
    static engine::Vector2 CameraInput();
};

} // namespace vyr
