// Tilt steering in the flying scene: with an accelerometer and the stored "TiltInput" 1
// the device's tilt takes the stick's place, and rolling it rolls through the player's
// Roll action.

#include "player/FlyingSceneFixture.h"

#include "touch/TouchControls.h"

#include "engine/input/InputAction.h"
#include "engine/touch/TiltInput.h"

#include <cmath>

namespace vyrtest {
namespace {

class TiltSteering : public FlyingSceneFixture {
protected:
    void TearDown() override
    {
        if (scene && touch) scene->DestroyImmediate(&touch->Object());
        touch = nullptr;
        FlyingSceneFixture::TearDown();
    }
    vyr::TouchControls* touch = nullptr;
};

TEST_F(TiltSteering, RollingTheDeviceRollsThroughTheRollAction)
{
    BuildScene();
    ASSERT_FALSE(HasFatalFailure());
    store->SetInt("TiltInput", 1);
    store->SetFloat("RollSensitivity", 2.0f); // full roll at 15 degrees
    // Held upright in front of the face: gravity down the screen.
    input->Devices().SetAcceleration({0.0f, -1.0f, 0.0f});
    touch = vyr::TouchControls::Create(*scene, *input, store.get(), {1280.0f, 720.0f});
    EXPECT_EQ(touch->stick, nullptr) << "the tilt takes the stick's place";
    ASSERT_NE(touch->layer.tilt, nullptr);
    EXPECT_FLOAT_EQ(touch->layer.tilt->fullRollAngle, 15.0f);

    const float r = 15.0f * 3.14159265f / 180.0f;
    input->Devices().SetAcceleration({-std::sin(r), -std::cos(r), 0.0f});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(std::fabs(touch->layer.tilt->Value().x), 1.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(Action("General/Roll").ReadValue<float>()), 1.0f, 1e-3f) << "through the gamepad binding";

    input->Devices().SetAcceleration({0.0f, -1.0f, 0.0f});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(Action("General/Roll").ReadValue<float>(), 0.0f, 1e-3f) << "held level again";
}

} // namespace
} // namespace vyrtest
