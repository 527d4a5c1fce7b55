#include "camera/CamInputs.h"

#include "camera/CameraFov.h"
#include "camera/CameraSubject.h"
#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "engine/math/Vector.h"
#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"
#include "game/Game.h"

#include <cmath>
#include <string>

namespace vyr {

namespace {

bool lookReported = false;

float ReadPositive(const engine::SettingsStore* store, const char* key, float fallback)
{
    if (!store || !store->HasKey(key)) return fallback;
    const float v = store->GetNumber(key).value_or(-1.0f);
    if (!(std::isfinite(v) && v > 0.0f)) {
        engine::Debug::LogError(std::string("camera setting \"") + key +
                                "\" is not a finite positive number: default used");
        return fallback;
    }
    return v;
}

} // namespace

void CamInputs::Load()
{
    const engine::SettingsStore* store = Features::Store();
    touchSensitivity = ReadPositive(store, "TouchSensitivity", 1.0f);
    sensitivity = ReadPositive(store, "Sensitivity", sensitivity > 0.0f ? sensitivity : 1.0f);
    sensGunner = ReadPositive(store, "GunnerSensitivity", 1.0f);
    int invert = 0;
    if (store && store->HasKey("InvertTouch")) {
        if (store->TypeOf("InvertTouch") == engine::SettingsStore::Type::Int)
            invert = store->GetInt("InvertTouch", 0);
        else
            engine::Debug::LogError("camera setting \"InvertTouch\" is not an integer: default 0 used");
    }
    inverted = invert == 1;
    lookReported = false;
}

bool CamInputs::CameraUnlocked()
{
    // A gunner aims with the view, whatever flies the aircraft.
    const bool gunner = PlayerCamera::subject && PlayerCamera::subject->SeatKind() == CameraSubject::Seat::Gunner;
    return gunner || Game::Controls() != Game::ControlsMode::MouseStick || PlayerCamera::lookAround;
}

float CamInputs::Sensitivity()
{
    const bool gunner =
        PlayerCamera::subject && PlayerCamera::subject->SeatKind() == CameraSubject::Seat::Gunner;
    const float target = CameraFov::fov > 0.0f ? CameraFov::fov : CameraFov::kDefaultFov;
    return CameraFov::FieldOfView() / target * (gunner ? sensGunner : sensitivity);
}

engine::Vector2 CamInputs::CameraInput()
{
    if (!CameraUnlocked()) return engine::Vector2(0.0f);
    const engine::Vector2 look = PlayerCamera::inputs.look;
    if (!engine::IsFinite(look)) {
        if (!lookReported) engine::Debug::LogError("camera look input is not finite: read as zero");
        lookReported = true;
        return engine::Vector2(0.0f);
    }
    const engine::Vector2 v = look * Sensitivity() * 0.1f;
    return inverted ? -v : v;
}

} // namespace vyr
