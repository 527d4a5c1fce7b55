#include "vr/VibrationsManager.h"

#include "vr/VyrVrRig.h"

#include "aircraft/VyrAircraft.h"
#include "player/PlayerManager.h"
#include "weapons/AmmunitionPreset.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void VibrationsManager::SendVibrations(float i, float d, const VyrAircraft* aircraft)
{
    if (!aircraft || aircraft != PlayerManager::Aircraft()) return;
    if (!std::isfinite(i) || !std::isfinite(d) || i <= 0.05f || i < intensity) return;
    targetIntensity = std::clamp(i, 0.0f, 1.0f);
    duration = currentDuration = std::max(d, 0.05f);
    // The request takes hold at once, so a weaker one in the same frame loses to it.
    intensity = targetIntensity;
}

float VibrationsManager::GunsIntensity(const VyrAircraft& aircraft, const engine::Vector3& camera)
{
    float s = 0.0f;
    for (const auto* list : {&aircraft.primaries, &aircraft.secondaries})
        for (const Gun* g : *list) {
            if (!g || g->Destroyed() || !g->Firing() || !g->gunPreset || !g->gunPreset->ammunition) continue;
            const float power = g->gunPreset->fireRate * g->gunPreset->ammunition->mass * 0.001f * gunsFactor;
            s += power / std::max(glm::length(g->GetTransform().Position() - camera), 1.0f);
        }
    return std::log10(s + 1.0f);
}

void VibrationsManager::ReadSettings(const engine::SettingsStore& store) { active = store.GetInt("Vibrations", 0) == 1; }

void VibrationsManager::Start()
{
    intensity = 0.0f;
    currentDuration = 0.0f;
}

void VibrationsManager::LateUpdate()
{
    engine::Camera* camera = engine::Camera::Main(GetScene());
    // Last frame's shake comes off first when nothing has moved the camera since (a
    // camera that stands still would otherwise wander off by a random walk).
    if (camera && camera == shaken_.Get() && camera->GetTransform().Position() == shakenAt_)
        camera->GetTransform().SetPosition(shakenAt_ - lastShake);
    shaken_ = {};
    const float dt = GetScene().GetTime().deltaTime;
    if (!(dt > 0.0f)) return; // paused
    if (const VyrAircraft* a = PlayerManager::Aircraft(); a && camera)
        SendVibrations(GunsIntensity(*a, camera->GetTransform().Position()), 0.15f, a);

    intensity = targetIntensity * std::sqrt(std::max(currentDuration, 0.0f) / std::max(duration, 1e-3f));
    lastShake = engine::Vector3(0.0f);
    if (currentDuration <= 0.0f) {
        intensity = 0.0f;
        return;
    }
    lastShake = random_.InsideUnitSphere() * intensity * intensityToVibration;
    if (camera) {
        camera->GetTransform().SetPosition(camera->GetTransform().Position() + lastShake);
        shaken_ = engine::Ref<engine::Camera>(camera);
        shakenAt_ = camera->GetTransform().Position();
    }
    currentDuration -= dt;
    if (!active) return;
    if (input) input->Rumble(intensity, intensity, dt * 2.0f);
    if (VyrVrRig* rig = VyrVrRig::instance; rig && rig->device)
        for (engine::XrHand h : {engine::XrHand::Left, engine::XrHand::Right}) rig->device->Vibrate(h, intensity, dt * 2.0f);
}

} // namespace vyr
