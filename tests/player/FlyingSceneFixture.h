#pragma once
// The flying scene as the game window builds it: a fresh store gets the default mission
// (the player in the leader's pilot seat of a pair parked on Northcliffe), the camera's
// subject beside the player's actions, the camera made by the manager. Optionally the
// player's squadron flies another shipped type.

#include "PlayerFixture.h"

#include "app/GameSetup.h"
#include "camera/PlayerCamera.h"
#include "aircraft/AircraftsList.h"
#include "aircraft/VyrAircraft.h"
#include "core/VyrModule.h"
#include "game/DefaultMission.h"
#include "game/FlyingScene.h"
#include "game/GameManager.h"
#include "player/PlayerCameraSubject.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"

#include <string>

namespace vyrtest {

class FlyingSceneFixture : public PlayerFixture {
protected:
    /// Builds the scene and runs its first frame; `aircraft` ("aircraft/spitfire1") is the
    /// player squadron's type, "" the default mission's.
    void BuildScene(const std::string& aircraft = "")
    {
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot(engine::ContentFolder());
        if (!aircraft.empty()) {
            engine::AssetDatabase assets(engine::ContentFolder());
            engine::ErrorReport report;
            const vyr::AircraftsList list = vyr::AircraftsList::Load(assets, "aircraft/list", report);
            ASSERT_TRUE(report.Empty()) << report.ToString();
            vyr::DefaultMission::StoreIfMissing(*store, list);
            int index = -1;
            for (size_t i = 0; i < list.list.size(); ++i)
                if (list.list[i] && list.list[i]->aircraft == aircraft) index = int(i);
            ASSERT_GE(index, 0) << aircraft;
            store->SetInt("Squadron0Aircraft", index);
        }
        managers->AddComponent<vyr::PlayerCameraSubject>();
        vyr::FlyingSceneSetup setup;
        setup.createPlayerCamera = [](vyr::GameManager& g) { vyr::PlayerCamera::CreateRig(g.GetScene()); };
        gm = vyr::CreateFlyingScene(*scene, setup);
        ASSERT_NE(gm, nullptr);
        Frame();
        aircraft_ = vyr::PlayerManager::Aircraft();
        ASSERT_NE(aircraft_, nullptr) << "the player sits in an aircraft from the first frame";
    }

    /// No part of the player's aircraft lost or broken, the pilot aboard.
    void ExpectUndamaged() const
    {
        EXPECT_FALSE(aircraft_->destroyed);
        EXPECT_TRUE(aircraft_->hasPilot);
        for (const vyr::VyrModule* m : aircraft_->Object().GetComponentsInChildren<vyr::VyrModule>()) {
            EXPECT_FALSE(m->ripped) << m->Name();
            EXPECT_GT(m->Integrity(), 0.99f) << m->Name();
        }
    }

    void TearDown() override
    {
        // The window's order: the player's objects first, then the scene.
        if (scene && managers) scene->DestroyImmediate(managers);
        managers = nullptr;
        PlayerFixture::TearDown();
    }

    vyr::GameManager* gm = nullptr;
    vyr::VyrAircraft* aircraft_ = nullptr;
};

} // namespace vyrtest
