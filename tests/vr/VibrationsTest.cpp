// The shake and vibration the player's guns give, on the shipped P-51D in the game's
// flying scene with the simulated headset.

#include "VrSceneFixture.h"

#include "vr/VibrationsManager.h"

namespace vyrtest {
namespace {

using vyr::VibrationsManager;

class Vibrations : public VrSceneFixture {
protected:
    void SetUp() override
    {
        VrSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildVrScene();
        manager = managers->AddComponent<VibrationsManager>();
        Frame();
    }
    VibrationsManager* manager = nullptr;
};

TEST_F(Vibrations, TheStrongerRequestWinsAndAWeakerOneWaitsUntilTheShakeHasDecayedBelowIt)
{
    for (bool strongFirst : {true, false}) {
        SCOPED_TRACE(strongFirst ? "strong first" : "weak first");
        for (int i = 0; i < 120; ++i) Frame(); // nothing left of the last shake
        ASSERT_FLOAT_EQ(VibrationsManager::intensity, 0.0f);
        VibrationsManager::SendVibrations(strongFirst ? 0.8f : 0.3f, 1.0f, aircraft_);
        VibrationsManager::SendVibrations(strongFirst ? 0.3f : 0.8f, 1.0f, aircraft_);
        EXPECT_FLOAT_EQ(VibrationsManager::targetIntensity, 0.8f);
    }
    // 0.3 is refused while the 0.8 shake is above it; at √(t/T) × 0.8 < 0.3 it is taken.
    Frame();
    VibrationsManager::SendVibrations(0.3f, 1.0f, aircraft_);
    EXPECT_FLOAT_EQ(VibrationsManager::targetIntensity, 0.8f);
    int frames = 0;
    while (VibrationsManager::intensity >= 0.3f && frames < 120) {
        Frame();
        ++frames;
    }
    VibrationsManager::SendVibrations(0.3f, 1.0f, aircraft_);
    EXPECT_FLOAT_EQ(VibrationsManager::targetIntensity, 0.3f);
    EXPECT_NEAR(float(frames) / 60.0f, 1.0f - (0.3f / 0.8f) * (0.3f / 0.8f), 0.05f) << "the decay law";
    // Another aircraft's request, or a faint one, does nothing.
    vyr::VyrAircraft* other = vyr::PlayerManager::OffsetWing(1, vyr::PlayerManager::wing, vyr::PlayerManager::squad);
    VibrationsManager::SendVibrations(1.0f, 1.0f, other);
    EXPECT_FLOAT_EQ(VibrationsManager::targetIntensity, 0.3f);
}

TEST_F(Vibrations, FiringShakesTheCameraAndVibratesTheHandsOnlyWithTheSettingOn)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "Vibrations 1" : "Vibrations 0");
        store->SetInt("Vibrations", on ? 1 : 0);
        manager->ReadSettings(*store);
        float shake = 0.0f, vibration = 0.0f;
        for (int i = 0; i < 30; ++i) {
            vyr::VyrAircraft::FirePrimaries(*aircraft_);
            Frame();
            shake = std::max(shake, glm::length(manager->lastShake));
            vibration = std::max(vibration, headset.Vibration(engine::XrHand::Right));
        }
        EXPECT_GT(shake, 0.0f);
        EXPECT_LE(shake, VibrationsManager::intensityToVibration);
        EXPECT_EQ(vibration > 0.0f, on);
        for (int i = 0; i < 60; ++i) Frame();
    }
}

} // namespace
} // namespace vyrtest
