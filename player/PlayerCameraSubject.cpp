#include "player/PlayerCameraSubject.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "camera/CameraFov.h"
#include "camera/PlayerCamera.h"
#include "core/VyrComplex.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"
#include "game/Game.h"
#include "player/CameraCommands.h"
#include "player/PlayerActions.h"
#include "player/PlayerManager.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

namespace {

const CrewSeat* PlayerSeat()
{
    const CrewMember* crew = PlayerManager::Crew();
    return crew ? crew->Seat() : nullptr;
}

} // namespace

VyrObject* PlayerCameraSubject::PlayerObject() const { return PlayerManager::Crew() ? PlayerManager::player.vyrObj : nullptr; }

CameraSubject::Seat PlayerCameraSubject::SeatKind() const
{
    return PlayerManager::Crew() ? Seat(int(PlayerManager::seatInterface)) : Seat::Empty;
}

const engine::Transform* PlayerCameraSubject::SeatTransform() const
{
    const CrewSeat* seat = PlayerSeat();
    return seat ? &seat->GetTransform() : nullptr;
}

std::optional<engine::Vector3> PlayerCameraSubject::SeatDefaultDirection() const
{
    const CrewSeat* seat = PlayerSeat();
    if (!seat) return std::nullopt;
    return seat->DefaultDirection();
}

engine::Vector3 PlayerCameraSubject::ExternalViewPoint() const
{
    const CrewSeat* seat = PlayerSeat();
    return seat ? seat->externalViewPoint : CameraSubject::ExternalViewPoint();
}

std::optional<engine::Vector3> PlayerCameraSubject::PlayerEyesPosition() const
{
    const CrewMember* crew = PlayerManager::Crew();
    if (!crew) return std::nullopt;
    // A gunner's eye is at his gun's sight.
    if (const CrewSeat* seat = crew->Seat(); seat && seat->SeatUI() == SeatInterface::Gunner) return seat->HeadPosition(true);
    return crew->EyesPosition();
}

std::optional<engine::Vector3> PlayerCameraSubject::EyesPosition(const VyrObject& object) const
{
    const VyrComplex* complex = object.complex;
    if (!complex || complex->crew.empty() || !complex->crew.front()) return std::nullopt;
    return complex->crew.front()->EyesPosition();
}

const engine::Transform* PlayerCameraSubject::BombsightEye() const
{
    const VyrAircraft* aircraft = PlayerManager::Aircraft();
    if (!aircraft) return nullptr;
    const CrewSeat* seat = SeatPath{aircraft->bombardierPath.crew, aircraft->bombardierPath.seat}.Seat(*aircraft);
    const engine::SceneObject* eye = seat ? (seat->zoomedPOV ? seat->zoomedPOV : seat->defaultPOV) : nullptr;
    return eye ? &eye->GetTransform() : nullptr;
}

void PlayerCameraSubject::SetPlayer(VyrObject& object) { PlayerManager::SetPlayer(&object); }

VyrObject* PlayerCameraSubject::Aircraft(int squad, int wing) const
{
    if (squad < 0 || size_t(squad) >= Game::squadrons.size() || !Game::squadrons[size_t(squad)]) return nullptr;
    const auto& aircrafts = Game::squadrons[size_t(squad)]->aircrafts;
    if (wing < 0 || size_t(wing) >= aircrafts.size()) return nullptr;
    return aircrafts[size_t(wing)].Get();
}

VyrObject* PlayerCameraSubject::FirstAircraft() const { return Aircraft(0, 0); }

engine::Event<>* PlayerCameraSubject::SeatChangeEvent() { return &PlayerManager::OnSeatChangeEvent; }

void PlayerCameraSubject::Awake()
{
    PlayerCamera::subject = this;
    CameraCommands::setView = [](int vm) { PlayerCamera::SetView(vm); };
    CameraCommands::viewMode = [] { return PlayerCamera::viewMode; };
    CameraCommands::resetView = [](bool instant) { PlayerCamera::ResetView(instant); };
    CameraCommands::toggleDynamic = [] { PlayerCamera::ToggleDynamic(); };
    CameraCommands::toggleLookAround = [](bool on) { PlayerCamera::ToggleLookAround(on); };
    CameraCommands::zoom = [] { CameraFov::Zoom(); };
    CameraCommands::setFov = [](float factor) { CameraFov::SetFov(factor); };
}

void PlayerCameraSubject::Start()
{
    engine::InputActionMap* general = PlayerActions::General();
    if (!general) return;
    look_ = general->FindAction("Camera");
    if (engine::InputActionMap* gunner = PlayerActions::Gunner()) gunnerAim_ = gunner->FindAction("BasicAxis");
    pitch_ = general->FindAction("Pitch");
    freeMove_ = general->FindAction("CameraHorizontal");
    freeVertical_ = general->FindAction("CameraVertical");
    freeFast_ = general->FindAction("CameraFast");
}

void PlayerCameraSubject::Update()
{
    PlayerCamera::Inputs& in = PlayerCamera::inputs;
    if (look_) in.look = look_->ReadValue<engine::Vector2>();
    // A gunner also aims with the right stick (the Gunner map's basic axis): full deflection
    // turns the view as fast as kStickLook look units a second would.
    if (gunnerAim_ && SeatKind() == Seat::Gunner) {
        const engine::Vector2 stick = gunnerAim_->ReadValue<engine::Vector2>();
        if (engine::IsFinite(stick)) in.look += stick * (kStickLook * GetScene().GetTime().unscaledDeltaTime);
    }
    // The stick moved this frame: the camera then lets the nose lead again.
    if (pitch_) in.pitchStarted = pitch_->WasPressedThisFrame() || pitch_->GetPhase() == engine::InputAction::Phase::Started;
    if (freeMove_) in.freeMove = freeMove_->ReadValue<engine::Vector2>();
    if (freeVertical_) in.freeVertical = freeVertical_->ReadValue<float>();
    if (freeFast_) in.freeFast = freeFast_->ReadValue<float>();
}

void PlayerCameraSubject::OnDestroy()
{
    if (PlayerCamera::subject == this) {
        PlayerCamera::subject = nullptr;
        CameraCommands::Clear();
    }
}

} // namespace vyr
