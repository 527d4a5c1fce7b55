#pragma once
// AnalogInteractable: a control with one position `input` 0…1 — a lever turning about
// `axis` by up to angleOn degrees, a push control sliding by pushOn, or a knob with no
// hand behaviour. Held, the hand's position sets `input` (clamped to its travel: a
// hand pulled past the end leaves the control at the end); let go, a two-position
// switch snaps to 1 above 0.5, else 0. Each frame the control is animated toward the
// value its subclass shows (Shown()), at full travel per animationTime.
//
// Worked components on the same node take the position: a FuelValve (a fuel cock), a
// FuelPump (the primer's handle: a stroke toward 0 primes) and a Starter (held while
// input > 0.7). Not held, a fuel cock shows its engine's state.
//
// Two controls worked by one hand: with `group`, the hand's pose goes on to `linked`.

#include "vr/CockpitInteractable.h"

namespace vyr {

class FuelPump;
class FuelValve;
class Starter;

class AnalogInteractable : public CockpitInteractable {
public:
    enum class Mode { Push = 0, Lever = 1, Knob = 2 };

    // Template settings.
    float animationTime = 0.2f;          ///< s: full travel when animated
    bool switchInput = false;            ///< two positions
    bool clicking = false;               ///< a switch that snaps while still held
    Mode mode = Mode::Lever;
    engine::Vector3 axis{1.0f, 0.0f, 0.0f}; ///< local turning axis of a lever
    float angleOn = 20.0f;               ///< degrees: a lever's full travel
    engine::Vector3 pushOn{0.0f, 0.0f, 0.01f}; ///< m, local: a push control's full travel
    bool group = false;
    AnalogInteractable* linked = nullptr;

    // Run-time state.
    float input = 0.0f;                  ///< the control's position, 0…1
    float animSpeed = 0.0f;              ///< degrees or m per second
    engine::Vector3 defaultUp{0.0f, 1.0f, 0.0f}; ///< from the pivot to the grip, parent frame
    engine::Vector3 gripPosition{0.0f};  ///< the last hand pose received (world)
    engine::Quaternion gripRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float shownInput = 0.0f;             ///< where the animation has the control now, 0…1

    void VRInteraction(const engine::Vector3& gripPos, const engine::Quaternion& gripRot) override;
    void OnRelease() override;
    void Update() override;

    /// Moves the control toward position x (0…1) at animSpeed.
    void Animate(float x);
    void Animate(bool on) { Animate(on ? 1.0f : 0.0f); }

    /// Template fields: CockpitInteractable's and the settings above.
    static void DeclareFields(engine::FieldList& f);

protected:
    void Setup() override;
    /// The position the control shows this frame; `input` unless the subclass says.
    virtual float Shown();
    /// After the hand moved the control: tell what it works.
    virtual void Send();
    /// Snaps a switch: 1 above 0.5, else 0.
    void Snap();

private:
    FuelValve* valve_ = nullptr;
    FuelPump* pump_ = nullptr;
    Starter* starter_ = nullptr;
};

} // namespace vyr
