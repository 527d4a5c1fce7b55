#pragma once
// The sounds of the player's own aircraft around him, each only for the aircraft
// the player flies (silent on every other):
//   MechanicalAudio  the airframe creaking under g (towards (g − ½ maxG) / (½ maxG)
//                    at the frame time's rate), the overspeed howl outside and its
//                    rattle inside ((IAS − 0.7 maxSpeed) / (0.4 maxSpeed)), and the
//                    wind by airspeed ((IAS / maxSpeed)², its pitch rising with it);
//   AmbientAudio     the country below while near the ground (towards
//                    0.1 × (50 − height) / 50 at 1 per second).
// They sit on the aircraft's AVM object; `aircraft` and `avm` are set by whoever
// adds them.

#include "engine/scene/Component.h"

namespace vyr {

class AVM;
class VyrAircraft;
class VyrAudio;

class MechanicalAudio : public engine::Component {
public:
    VyrAircraft* aircraft = nullptr;
    AVM* avm = nullptr;
    VyrAudio *bending = nullptr, *overSpeed = nullptr, *overSpeedCockpit = nullptr, *wind = nullptr;

    static float BendingTarget(float g, float maxG);
    static float OverSpeedVolume(float ias, float maxSpeed);
    static float WindVolume(float ias, float maxSpeed);

    void Start() override;
    void Update() override;
};

class AmbientAudio : public engine::Component {
public:
    static constexpr float kHeight = 50.0f; ///< m: heard below this height above the ground
    VyrAircraft* aircraft = nullptr;
    AVM* avm = nullptr;
    VyrAudio* rural = nullptr;

    static float Target(float height);

    void Start() override;
    void Update() override;
};

} // namespace vyr
