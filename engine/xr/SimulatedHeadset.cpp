#include "engine/xr/SimulatedHeadset.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMetresPerPixel = 0.001f;
constexpr float kMetresPerNotch = 0.02f;
// Hands stay within arm's reach of the eyes.
constexpr float kReach = 1.0f;

Vector3 WithinReach(Vector3 p)
{
    const float d = glm::length(p);
    return d > kReach ? p * (kReach / d) : p;
}
} // namespace

SimulatedHeadset::SimulatedHeadset()
{
    for (XrHand h : {XrHand::Left, XrHand::Right}) {
        frame_.Hand(h).pose = RestPose(h);
        frame_.Hand(h).tracked = true;
    }
}

XrPose SimulatedHeadset::RestPose(XrHand hand)
{
    XrPose p;
    p.position = Vector3(hand == XrHand::Left ? -0.2f : 0.2f, -0.35f, 0.35f);
    return p;
}

bool SimulatedHeadset::Update(float dt)
{
    for (size_t i = 0; i < 2; ++i) vibrationLeft_[i] = std::max(0.0f, vibrationLeft_[i] - std::max(dt, 0.0f));
    return true;
}

void SimulatedHeadset::Vibrate(XrHand hand, float amplitude, float seconds)
{
    if (!std::isfinite(amplitude) || !std::isfinite(seconds)) return;
    vibration_[size_t(hand)] = std::clamp(amplitude, 0.0f, 1.0f);
    vibrationLeft_[size_t(hand)] = std::max(seconds, 0.0f);
}

void SimulatedHeadset::HandleEvent(const SDL_Event& event)
{
    XrHandState& hand = frame_.Hand(active_);
    const size_t a = size_t(active_);
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        if (looking_) {
            headYaw_ += float(event.motion.xrel) * 0.2f;
            headPitch_ = std::clamp(headPitch_ + float(event.motion.yrel) * 0.2f, -80.0f, 80.0f);
            // Yaw about the rig's up, then pitch about the head's right (left-handed: a
            // positive turn about x tips the view down).
            frame_.head.rotation = glm::angleAxis(glm::radians(headYaw_), Vector3(0.0f, 1.0f, 0.0f)) *
                                   glm::angleAxis(glm::radians(headPitch_), Vector3(1.0f, 0.0f, 0.0f));
            break;
        }
        // Screen y grows downwards; the hand goes up as the mouse goes up.
        const Vector3 move(float(event.motion.xrel) * kMetresPerPixel, -float(event.motion.yrel) * kMetresPerPixel, 0.0f);
        hand.pose.position = WithinReach(hand.pose.position + frame_.head.rotation * move);
        break;
    }
    case SDL_MOUSEWHEEL: {
        const Vector3 move(0.0f, 0.0f, float(event.wheel.y) * kMetresPerNotch);
        hand.pose.position = WithinReach(hand.pose.position + frame_.head.rotation * move);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) gripHeld_[a] = down;
        if (event.button.button == SDL_BUTTON_MIDDLE) looking_ = down;
        if (event.button.button == SDL_BUTTON_RIGHT) {
            hand.trigger = down ? 1.0f : 0.0f;
            hand.triggerTouched = down;
        }
        hand.grip = gripHeld_[a] || gripLatched_[a] ? 1.0f : 0.0f;
        break;
    }
    case SDL_KEYDOWN:
        if (!event.key.repeat) Key(event.key.keysym.scancode, true);
        break;
    case SDL_KEYUP:
        Key(event.key.keysym.scancode, false);
        break;
    default:
        break;
    }
}

void SimulatedHeadset::Key(int scancode, bool down)
{
    XrHandState& hand = frame_.Hand(active_);
    const size_t a = size_t(active_);
    switch (scancode) {
    case SDL_SCANCODE_TAB:
        if (down) {
            active_ = active_ == XrHand::Right ? XrHand::Left : XrHand::Right;
            arrows_ = Vector2(0.0f);
            hand.stick = Vector2(0.0f);
        }
        return;
    case SDL_SCANCODE_Z:
        if (down) {
            gripLatched_[a] = !gripLatched_[a];
            hand.grip = gripHeld_[a] || gripLatched_[a] ? 1.0f : 0.0f;
        }
        return;
    case SDL_SCANCODE_RETURN: hand.buttonIn = down; return;
    case SDL_SCANCODE_HOME:
        if (down)
            for (XrHand h : {XrHand::Left, XrHand::Right}) frame_.Hand(h).pose = RestPose(h);
        return;
    case SDL_SCANCODE_LEFT: arrows_.x = down ? -1.0f : (arrows_.x < 0.0f ? 0.0f : arrows_.x); break;
    case SDL_SCANCODE_RIGHT: arrows_.x = down ? 1.0f : (arrows_.x > 0.0f ? 0.0f : arrows_.x); break;
    case SDL_SCANCODE_UP: arrows_.y = down ? 1.0f : (arrows_.y > 0.0f ? 0.0f : arrows_.y); break;
    case SDL_SCANCODE_DOWN: arrows_.y = down ? -1.0f : (arrows_.y < 0.0f ? 0.0f : arrows_.y); break;
    default: return;
    }
    hand.stick = arrows_;
    hand.stickTouched = arrows_ != Vector2(0.0f);
}

} // namespace engine
