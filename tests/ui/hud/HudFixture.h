#pragma once
// The stored default mission flown as the game window builds it — the player's
// side, the camera rig and the heads-up display made by the game manager — on the
// player fixture's input service: the player sits in the leader's pilot seat of two
// P-51Ds parked on Northcliffe, two Bf 109 Es in the air 8 km out.

#include "player/PlayerFixture.h"

#include "app/GameSetup.h"
#include "camera/PlayerCamera.h"
#include "game/FlyingScene.h"
#include "player/PlayerCameraSubject.h"
#include "ui/hud/AircraftMarker.h"
#include "ui/hud/UIManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/widgets/MessageList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vyrtest {

class HudMission : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        vyr::app::RegisterAllComponents();
        vyr::app::SetContentRoot("content");
        managers->AddComponent<vyr::PlayerCameraSubject>();
        vyr::FlyingSceneSetup setup;
        setup.createPlayerCamera = [](vyr::GameManager& gm) { vyr::PlayerCamera::CreateRig(gm.GetScene()); };
        setup.createHud = [](vyr::GameManager& gm) { vyr::UIManager::Create(gm.GetScene()); };
        ASSERT_NE(vyr::CreateFlyingScene(*scene, setup), nullptr);
        Frame();
        Frame();
        hud = vyr::UIManager::instance;
        ASSERT_NE(hud, nullptr);
        own = vyr::PlayerManager::Aircraft();
        ASSERT_NE(own, nullptr);
    }

    void TearDown() override
    {
        if (scene && managers) scene->DestroyImmediate(managers);
        managers = nullptr;
        PlayerFixture::TearDown();
    }

    static std::vector<std::string> Lines(const engine::MessageList* list)
    {
        std::vector<std::string> out;
        if (list)
            for (const auto& l : list->Lines()) out.push_back(l.text);
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    /// The markers of the game screen (editor false) or of the cameras editor.
    std::vector<vyr::AircraftMarker*> Markers(bool editor) const
    {
        std::vector<vyr::AircraftMarker*> out;
        for (const auto& ref : hud->dynamicUis)
            if (auto* m = dynamic_cast<vyr::AircraftMarker*>(ref.Get()); m && m->editorScreen == editor) out.push_back(m);
        return out;
    }
    vyr::AircraftMarker* MarkerOf(const vyr::VyrAircraft* a, bool editor) const
    {
        for (vyr::AircraftMarker* m : Markers(editor))
            if (m->target.Get() == a) return m;
        return nullptr;
    }
    /// An aircraft of the other side.
    vyr::VyrAircraft* Foe() const
    {
        for (const auto& s : vyr::Game::squadrons)
            for (const auto& ref : s->aircrafts)
                if (vyr::VyrAircraft* a = ref.Get(); a && a->Object().Tag() != own->Object().Tag()) return a;
        return nullptr;
    }
    vyr::VyrAircraft* Wingman() const
    {
        for (const auto& ref : vyr::Game::squadrons.front()->aircrafts)
            if (vyr::VyrAircraft* a = ref.Get(); a && a != own) return a;
        return nullptr;
    }
    /// Teleports an aircraft to a world point, at rest.
    static void Move(vyr::VyrAircraft& a, const engine::Vector3& p)
    {
        if (a.rb) {
            a.rb->MovePosition(p);
            a.rb->SetVelocity(engine::Vector3(0.0f));
        }
        a.GetTransform().SetPosition(p);
    }

    vyr::UIManager* hud = nullptr;
    vyr::VyrAircraft* own = nullptr;
};

} // namespace vyrtest
