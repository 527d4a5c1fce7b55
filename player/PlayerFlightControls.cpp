#include "player/PlayerFlightControls.h"

#include "aircraft/BombardierSeat.h"

#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "crew/PilotSeat.h"
#include "flight/AircraftControl.h"
#include "game/Game.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

using engine::Vector3;

/// The action's value; 0 when unbound, or when a device hands over something that is not a number.
float ValueOf(const engine::InputAction* action)
{
    const float value = action ? action->ReadValue<float>() : 0.0f;
    return std::isfinite(value) ? value : 0.0f;
}

/// The stick is being moved. The input layer keeps a moved value action in its
/// performed phase (only a "Press" interaction waits in started), so both count.
bool InProgress(const engine::InputAction* action)
{
    if (!action) return false;
    const engine::InputAction::Phase phase = action->GetPhase();
    return phase == engine::InputAction::Phase::Started || phase == engine::InputAction::Phase::Performed;
}

float StickPitch(const engine::InputAction* pitch)
{
    const float value = ValueOf(pitch);
    return PlayerFlightControls::invertPitch ? value : -value;
}

} // namespace

PlayerFlightControls::Actions PlayerFlightControls::actions_;

void PlayerFlightControls::PlayerUpdate(VyrAircraft& aircraft)
{
    if (ValueOf(actions_.firePrimaries) > 0.1f) VyrAircraft::FirePrimaries(aircraft);
    if (ValueOf(actions_.fireSecondaries) > 0.7f) VyrAircraft::FireSecondaries(aircraft);
    // The flaps keys move the flaps while held and stop them where they are on release;
    // resting, they leave the flaps to whatever else works them (a cockpit lever).
    if (actions_.flaps) {
        const float flaps = float(engine::RoundToInt(ValueOf(actions_.flaps)));
        if (flaps != 0.0f || lastFlaps_ != 0.0f) VyrAircraft::SetFlaps(aircraft, flaps);
        lastFlaps_ = flaps;
    }
    aircraft.brake = std::max(ValueOf(actions_.brake), handBrake);
    aircraft.boost = ValueOf(actions_.boost) > 0.5f;
}

void PlayerFlightControls::PlayerFixed(VyrAircraft& aircraft)
{
    const Game::ControlsMode scheme = Game::Controls();
    const float rudder = -ValueOf(actions_.rudder);
    if (handStick) {
        FlyStick(aircraft, *handStick);
        return;
    }
    if (scheme == Game::ControlsMode::Tracking) {
        const Vector3 position = aircraft.data ? aircraft.data->position.Get() : aircraft.GetTransform().Position();
        const Vector3 c = AircraftControl::TrackingInputs(position + Game::cameraDirection * AircraftControl::frontDistance,
                                                         aircraft, 0.0f, Game::cameraDynamic ? 0.0f : 1.0f, false);
        // The stick overrides the director whenever it is moved.
        const bool pitchMoved = InProgress(actions_.pitch);
        const float roll = pitchMoved || InProgress(actions_.roll) ? ValueOf(actions_.roll) : c.z;
        const float pitch = pitchMoved ? StickPitch(actions_.pitch) : c.x;
        aircraft.SetControls(Vector3(pitch, rudder, roll), true, false);
        return;
    }
    bool corrected = !Game::fullElevator;
    if (scheme == Game::ControlsMode::MouseStick) corrected = !(Game::fullElevator && !Game::cameraFreeLook);
    const Vector3 stick(StickPitch(actions_.pitch), rudder, ValueOf(actions_.roll));
    if (corrected)
        aircraft.SetAssistedControls(stick);
    else
        aircraft.SetControls(stick, false, false);
}

void PlayerFlightControls::FlyStick(VyrAircraft& aircraft, const Vector3& stick)
{
    if (Game::fullElevator)
        aircraft.SetControls(stick, false, false);
    else
        aircraft.SetAssistedControls(stick);
}

void PlayerFlightControls::BindActions(const engine::InputActionAsset& actions)
{
    Install();
    actions_.pitch = actions.FindAction("General/Pitch");
    actions_.roll = actions.FindAction("General/Roll");
    actions_.rudder = actions.FindAction("General/Rudder");
    actions_.firePrimaries = actions.FindAction("Pilot/FirePrimaries");
    actions_.fireSecondaries = actions.FindAction("Pilot/FireSecondaries");
    actions_.flaps = actions.FindAction("Pilot/Flaps");
    actions_.brake = actions.FindAction("Pilot/Brake");
    actions_.boost = actions.FindAction("Pilot/Boost");
}

void PlayerFlightControls::UnbindActions() { actions_ = Actions{}; }

void PlayerFlightControls::ReadSettings(const engine::SettingsStore& store) { invertPitch = store.GetInt("InvertPitch", 0) == 1; }

void PlayerFlightControls::Reset()
{
    UnbindActions();
    invertPitch = false;
    handStick.reset();
    handBrake = 0.0f;
    lastFlaps_ = 0.0f;
}

void PlayerFlightControls::Install()
{
    PilotSeat::playerControls = {&PlayerUpdate, &PlayerFixed};
    // The bombardier swings his sight with the same axes and steers with the rudder.
    BombardierSeat::playerAxes = [] {
        return Vector3(ValueOf(actions_.pitch), ValueOf(actions_.roll), ValueOf(actions_.rudder));
    };
}

} // namespace vyr
