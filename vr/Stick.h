#pragma once
// Stick: the control column on two gimbals. Held, the hand's position turns the
// gimbals (the pitch node about pitchAxis, the roll node about rollAxis, each as far
// as maxPitch / maxRoll degrees give full command) and flies the aircraft with the
// player's stick law (PlayerFlightControls::FlyStick): through his flying controls
// (handStick), or, when the game runs in VR and the player's seat handlers stand
// aside, in its own fixed step; the holding hand's thumbstick x is the rudder, its y the wheel brakes, its
// trigger fires the primaries (> 0.1) and, pressed fully (> 0.9) or with "Button In",
// the secondaries. Not held, the gimbals show the aircraft's smoothed commands.

#include "vr/CockpitInteractable.h"

namespace vyr {

class Stick : public CockpitInteractable {
public:
    engine::SceneObject* pitch = nullptr; ///< gimbal node of the pitch; the stick's own node when unset
    engine::SceneObject* roll = nullptr;  ///< gimbal node of the roll; the pitch node when unset
    float maxPitch = 10.0f;               ///< degrees for full command
    float maxRoll = 10.0f;
    engine::Vector3 pitchAxis{1.0f, 0.0f, 0.0f};
    engine::Vector3 rollAxis{0.0f, 0.0f, 1.0f};

    /// The commands of the last held frame: x pitch (nose up +), y yaw, z roll.
    engine::Vector3 command{0.0f};

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void OnRelease() override;
    void DisableVR() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    /// Template fields: CockpitInteractable's and the settings above.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;

private:
    engine::Quaternion pitchRest_{1.0f, 0.0f, 0.0f, 0.0f}, rollRest_{1.0f, 0.0f, 0.0f, 0.0f};
    bool sending_ = false;
};

} // namespace vyr
