#pragma once
// SimulatedHeadset: a headset without hardware. Tests and scripted demonstrations set
// the head and hands directly (SetHead, SetHand, Hand); in a window the mouse and
// keyboard drive them (HandleEvent):
//   mouse motion     moves the active hand across and up, 1 mm a pixel; with the middle
//                    button held it turns the head instead (0.2° a pixel, pitch within ±80°)
//   mouse wheel      moves it forward and back, 2 cm a notch
//   left button      closes the active hand's grip while held; Z keeps it closed (again: opens)
//   right button     the trigger while held
//   Tab              makes the other hand the active one (the right hand at start)
//   arrow keys       the active hand's thumbstick; Return its "Button In"
//   Home             both hands back to where they rest
// Hands start and rest 0.35 m below and ahead of the eyes, 0.2 m to each side.

#include "engine/xr/XrDevice.h"

#include <array>

union SDL_Event;

namespace engine {

class SimulatedHeadset : public XrDevice {
public:
    SimulatedHeadset();

    const char* Name() const override { return "simulated headset"; }
    bool Update(float dt) override;
    const XrFrame& Frame() const override { return frame_; }
    void Vibrate(XrHand hand, float amplitude, float seconds) override;

    void SetHead(const XrPose& head) { frame_.head = head; }
    void SetHand(XrHand hand, const XrHandState& state) { frame_.Hand(hand) = state; }
    /// The hand's state, to change in place.
    XrHandState& Hand(XrHand hand) { return frame_.Hand(hand); }
    /// Where a hand rests, in tracking space.
    static XrPose RestPose(XrHand hand);

    /// Takes a mouse or key event (see the banner); others are ignored.
    void HandleEvent(const SDL_Event& event);
    XrHand ActiveHand() const { return active_; }

    /// The amplitude the hand vibrates at now (0 when still), and the last one asked for.
    float Vibration(XrHand hand) const { return vibrationLeft_[size_t(hand)] > 0.0f ? vibration_[size_t(hand)] : 0.0f; }

private:
    void Key(int scancode, bool down);

    XrFrame frame_;
    XrHand active_ = XrHand::Right;
    std::array<bool, 2> gripLatched_{};
    std::array<bool, 2> gripHeld_{};
    std::array<float, 2> vibration_{};
    std::array<float, 2> vibrationLeft_{};
    Vector2 arrows_{0.0f};
    bool looking_ = false;      // the middle button is held: the mouse turns the head
    float headYaw_ = 0.0f;      // degrees, positive to the right
    float headPitch_ = 0.0f;    // degrees, positive down
};

} // namespace engine
