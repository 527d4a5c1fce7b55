/*
 * Sets the clip planes of the Camera on its own object in each late update, from the active view
 * number and the camera's height. The range that scales the far plane is read from the settings
 * once, in Start.
 */
#include "camera/RangeByAltitude.h"

#include "camera/PlayerCamera.h"
#include "core/Features.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/scene/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "game/Game.h"

#include <cmath>

namespace vyr {

float RangeByAltitude::FarClip(float height, float range)
{
    // At 3000 m with a range of 12000 m this lies halfway between 8400 and 12000, so 10200 m.
    return engine::Lerp(0.7f * range, range, height / kFullRangeHeight);
}

float RangeByAltitude::NearClip(int viewMode, bool vr) { return (vr || viewMode != 0) ? 0.1f : 1.0f; }

void RangeByAltitude::Awake()
{
    cam_ = Object().GetComponent<engine::Camera>();
    if (!cam_) engine::Debug::LogError("RangeByAltitude: no Camera on this object", Object().Name());
}

void RangeByAltitude::Start()
{
    const engine::SettingsStore* store = Features::Store();
    if (!store || !store->HasKey("MaxViewRange")) return;
    float v = store->GetNumber("MaxViewRange").value_or(-1.0f);
    // A stored value that is not a number was read as −1 above, so this one test refuses it as
    // well.
    if (!(std::isfinite(v) && v >= 10.0f)) {
        engine::Debug::LogError("camera setting \"MaxViewRange\" must be a finite distance of at least 10 m: "
                                "default 12000 used");
        v = kDefaultRange;
    }
    maxRange = v;
}

void RangeByAltitude::LateUpdate()
{
    if (!cam_) return;
    cam_->nearClipPlane = NearClip(PlayerCamera::viewMode, Game::device == Game::Device::VR);
    cam_->farClipPlane = FarClip(GetTransform().Position().y, maxRange);
}

} // namespace vyr
