#pragma once
// The game's flying scene (the default mission: the player in a P-51D parked on
// Northcliffe) with a VR rig on a simulated headset whose hands the test poses in the
// rig's frame (the pilot's eye point, aircraft axes).

#include "player/FlyingSceneFixture.h"

#include "core/GameState.h"
#include "vr/CockpitControls.h"
#include "vr/CockpitInteractable.h"
#include "vr/VyrVrRig.h"

#include "engine/xr/SimulatedHeadset.h"

namespace vyrtest {

class VrSceneFixture : public FlyingSceneFixture {
protected:
    void BuildVrScene(const std::string& aircraft = "")
    {
        BuildScene(aircraft);
        if (HasFatalFailure()) return;
        rigObject = scene->CreateObject("VR Rig");
        rig = rigObject->AddComponent<vyr::VyrVrRig>();
        rig->device = &headset;
        rig->input = input.get();
        rig->contentRoot = engine::ContentFolder();
        Frame();
        ASSERT_EQ(rig->currentObject.Get(), aircraft_) << "the rig took the player's aircraft";
    }

    void TearDown() override
    {
        vyr::GameState::device = vyr::GameState::Device::PC; // a test that plays in VR ends there
        if (scene && rigObject) scene->DestroyImmediate(rigObject);
        rigObject = nullptr;
        FlyingSceneFixture::TearDown();
    }

    /// The control of type T in the player's aircraft.
    template <typename T>
    T* Control()
    {
        T* c = aircraft_->Object().GetComponentInChildren<T>();
        EXPECT_NE(c, nullptr);
        return c;
    }

    /// Puts the hand at `p` (rig frame) and sets its grip.
    void HandAt(engine::XrHand hand, const engine::Vector3& p, bool grip)
    {
        engine::XrHandState& s = headset.Hand(hand);
        s.pose.position = p;
        s.grip = grip ? 1.0f : 0.0f;
    }

    engine::SimulatedHeadset headset;
    engine::SceneObject* rigObject = nullptr;
    vyr::VyrVrRig* rig = nullptr;
};

} // namespace vyrtest
