#pragma once
// A scene for player-camera tests: a camera rig, a settings store in a fresh
// folder, a physics world for the terrain rays, and a fake subject that stands for
// the player manager: the player's aircraft, its seat, eyes and bombsight, and the
// squadrons that custom views name.

#include "aircraft/AircraftComponents.h"
#include "aircraft/VyrAircraft.h"
#include "camera/CameraFov.h"
#include "camera/CameraSubject.h"
#include "camera/PlayerCamera.h"
#include "core/CoreComponents.h"
#include "core/Features.h"
#include "core/FloatingOrigin.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "game/Game.h"
#include "support/MathExpect.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace vyrtest {

using engine::Quaternion;
using engine::Vector3;
using vyr::CameraSubject;
using vyr::PlayerCamera;
using vyr::SubCam;
using vyr::VyrObject;

class FakeSubject : public CameraSubject {
public:
    VyrObject* player = nullptr;
    Seat seat = Seat::Pilot;
    engine::Transform* seatTr = nullptr;
    std::optional<Vector3> seatDirection;    ///< nullopt: the player object's forward
    Vector3 externalViewPoint{0.0f, 2.0f, -12.0f};
    Vector3 eyesLocal{0.0f, 1.5f, 0.3f};     ///< the pilot's eyes in each aircraft's frame
    engine::Transform* bombsightEye = nullptr;
    std::optional<float> bombsightFov;
    std::vector<std::vector<VyrObject*>> squadrons;
    std::vector<VyrObject*> playerMoves;     ///< every SetPlayer call
    engine::Event<> seatChanged;

    VyrObject* PlayerObject() const override { return player; }
    Seat SeatKind() const override { return seat; }
    const engine::Transform* SeatTransform() const override { return seatTr; }
    std::optional<Vector3> SeatDefaultDirection() const override
    {
        if (seatDirection) return seatDirection;
        if (player) return player->GetTransform().Forward();
        return std::nullopt;
    }
    Vector3 ExternalViewPoint() const override { return externalViewPoint; }
    std::optional<Vector3> PlayerEyesPosition() const override
    {
        if (!player) return std::nullopt;
        return player->GetTransform().TransformPoint(eyesLocal);
    }
    std::optional<Vector3> EyesPosition(const VyrObject& object) const override
    {
        return object.GetTransform().TransformPoint(eyesLocal);
    }
    const engine::Transform* BombsightEye() const override { return bombsightEye; }
    std::optional<float> BombsightFieldOfView() const override { return bombsightFov; }
    void SetPlayer(VyrObject& object) override
    {
        playerMoves.push_back(&object);
        player = &object;
    }
    VyrObject* Aircraft(int squad, int wing) const override
    {
        if (squad < 0 || squad >= int(squadrons.size())) return nullptr;
        const auto& s = squadrons[size_t(squad)];
        if (wing < 0 || wing >= int(s.size())) return nullptr;
        return s[size_t(wing)];
    }
    VyrObject* FirstAircraft() const override
    {
        return squadrons.empty() || squadrons.front().empty() ? nullptr : squadrons.front().front();
    }
    engine::Event<>* SeatChangeEvent() override { return &seatChanged; }
};

class CameraFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    CameraFixture()
    {
        vyr::RegisterCoreComponents();
        vyr::RegisterAircraftComponents();
        vyr::Game::Reset();
        vyr::Game::isPlaying = false; // aircraft here are bare poses: no bodies, no systems
        store = std::make_unique<engine::SettingsStore>(folder / "settings.json");
        vyr::Features::SetStore(store.get());
        PlayerCamera::subject = &subject;
    }
    ~CameraFixture() override
    {
        if (rig) scene.DestroyImmediate(rig);
        PlayerCamera::subject = nullptr;
        PlayerCamera::ResetState();
        vyr::Features::SetStore(nullptr);
        vyr::Game::Reset();
    }

    /// An aircraft in squadron squad at place wing, at a pose.
    vyr::VyrAircraft* AddAircraft(int squad, int wing, const Vector3& position,
                                  const Quaternion& rotation = engine::kIdentityRotation)
    {
        engine::SceneObject* o = scene.CreateObject("Aircraft " + std::to_string(squad) + "-" + std::to_string(wing));
        o->GetTransform().SetPositionAndRotation(position, rotation);
        auto* a = o->AddComponent<vyr::VyrAircraft>();
        auto squadron = std::make_shared<vyr::VyrAircraft::Squadron>();
        squadron->id = squad; // initialization takes the id from here
        a->squadron = squadron;
        a->squadronId = squad;
        a->placeInSquad = wing;
        if (int(subject.squadrons.size()) <= squad) subject.squadrons.resize(size_t(squad) + 1);
        auto& s = subject.squadrons[size_t(squad)];
        if (int(s.size()) <= wing) s.resize(size_t(wing) + 1, nullptr);
        s[size_t(wing)] = a;
        return a;
    }

    /// The player's aircraft with a seat node at its cockpit.
    vyr::VyrAircraft* AddPlayer(const Vector3& position, const Quaternion& rotation = engine::kIdentityRotation)
    {
        vyr::VyrAircraft* a = AddAircraft(0, 0, position, rotation);
        engine::SceneObject* seat = scene.CreateObject("Seat", &a->GetTransform());
        seat->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.5f});
        subject.player = a;
        subject.seatTr = &seat->GetTransform();
        return a;
    }

    /// The rig; its first frame runs Start. The floating origin is off unless asked
    /// for, so that poses are checked in one frame of reference.
    void CreateCamera(bool floatingOrigin = false)
    {
        rig = PlayerCamera::CreateRig(scene);
        origin = rig->GetComponentInChildren<vyr::FloatingOrigin>();
        origin->SetEnabled(floatingOrigin);
        Frame();
    }

    void Frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) scene.Frame(kDt);
    }

    Vector3 CameraPosition() const { return PlayerCamera::CamTr()->Position(); }
    Vector3 CameraForward() const { return PlayerCamera::CamTr()->Forward(); }

    /// Reopens the store from its file, as a restart does.
    void Restart()
    {
        store->Save();
        store = std::make_unique<engine::SettingsStore>(folder / "settings.json");
        vyr::Features::SetStore(store.get());
        PlayerCamera::ResetState();
    }

    engine::test::TestFolder folder;
    std::unique_ptr<engine::SettingsStore> store;
    FakeSubject subject;
    engine::Scene scene;
    engine::PhysicsWorld physics{scene};
    engine::SceneObject* rig = nullptr;
    vyr::FloatingOrigin* origin = nullptr;
};

using engine::test::ExpectNear;

} // namespace vyrtest
