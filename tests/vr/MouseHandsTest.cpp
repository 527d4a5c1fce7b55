// The simulated headset as a new player works it in the window: the mouse carries the
// active hand, the wheel reaches forward and back, the left button closes the hand,
// Tab changes hands — events handed to the headset as the window hands them over.

#include "VrSceneFixture.h"

#include "vr/Stick.h"
#include "vr/Throttle.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;
using engine::XrHand;

class MouseHands : public VrSceneFixture {
protected:
    void SetUp() override
    {
        VrSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildVrScene();
    }

    void Send(const SDL_Event& e) { headset.HandleEvent(e); }
    /// Carries the active hand to `target` (rig frame) with mouse motion and the wheel.
    void MoveTo(const Vector3& target)
    {
        const Vector3 d = target - headset.Frame().Hand(headset.ActiveHand()).pose.position;
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.xrel = int(std::lround(d.x / 0.001f));
        m.motion.yrel = -int(std::lround(d.y / 0.001f));
        Send(m);
        Wheel(int(std::lround(d.z / 0.02f)));
    }
    void Wheel(int notches)
    {
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.y = notches;
        Send(w);
    }
    void LeftButton(bool down)
    {
        SDL_Event b{};
        b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        b.button.button = SDL_BUTTON_LEFT;
        Send(b);
    }
    void TabKey()
    {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = SDL_SCANCODE_TAB;
        Send(k);
        k.type = SDL_KEYUP;
        Send(k);
    }
};

TEST_F(MouseHands, TheMouseTakesTheThrottleOpensItAndThenTakesTheStick)
{
    TabKey(); // the left hand
    ASSERT_EQ(headset.ActiveHand(), XrHand::Left);
    MoveTo(vyr::CockpitControls::throttleGrip);
    LeftButton(true);
    Frame();
    auto* throttle = Control<vyr::Throttle>();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Left], throttle);
    Wheel(4); // 8 cm forward: the lever tips ahead
    Frame();
    Frame();
    EXPECT_GT(aircraft_->throttle, 0.4f);
    LeftButton(false);
    Frame();
    EXPECT_EQ(rig->handTarget[vyr::VyrVrRig::Left], nullptr);

    TabKey();
    MoveTo(vyr::CockpitControls::stickGrip);
    LeftButton(true);
    Frame();
    auto* stick = Control<vyr::Stick>();
    ASSERT_EQ(rig->handTarget[vyr::VyrVrRig::Right], stick);
    Wheel(-1); // 2 cm back: pulled
    Frame();
    EXPECT_GT(stick->command.x, 0.2f) << "nose-up command";
}

} // namespace
} // namespace vyrtest
