#pragma once
// Siren: a dive siren driven by the air (the Ju 87's): one or more small
// propellers (spinners) drive its rotor. Above minSpeed IAS it sounds, reaching full
// volume and pitch at 1.5 × minSpeed: volume = maxVolume × f, pitch = lerp(minPitch,
// maxPitch, f) with f = clamp((IAS − minSpeed) × 2 / minSpeed, 0, 1); each spinner
// turns about its forward axis at volume × 5000 degrees per second. Once it has
// sounded and no spinner is left on the aircraft (shot or torn off), it is silent
// for good. A template component of the aircraft.

#include "core/VyrComponent.h"

#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class FieldList;
class SceneObject;
}

namespace vyr {

class VyrAudio;

class Siren : public VyrComponent {
public:
    static constexpr float kSpinRate = 5000.0f; ///< degrees per second at volume 1

    std::string sirenClip = "sounds/jericho_siren:siren"; ///< template setting: clip id
    std::vector<engine::SceneObject*> spinners;           ///< template setting: the rotors
    float minSpeed = 111.111115f; ///< m/s IAS (400 km/h)
    float minPitch = 0.3f;
    float maxPitch = 1.2f;
    float maxVolume = 1.0f;

    VyrAudio* siren = nullptr;
    bool ended = false; ///< silent for good

    /// The sounding fraction at `ias`.
    float Fraction(float ias) const;

    void Start() override;
    void Update() override;

    static void DeclareFields(engine::FieldList& f);

private:
    bool RotorLeft() const;
    std::vector<engine::Ref<engine::SceneObject>> rotors_;
    bool played_ = false;
};

} // namespace vyr
