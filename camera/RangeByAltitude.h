#pragma once
// RangeByAltitude: the clip planes of the player camera. Near: 1 m in the external
// view, 0.1 m in every other view and in VR (the cockpit is centimetres away). Far:
// 70 % of the view range at sea level, growing with the camera's height to the
// whole range at 6000 m and above, where more of the map is in sight.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Camera;
}

namespace vyr {

class RangeByAltitude : public engine::Component {
public:
    /// After the rig is placed.
    static constexpr int kExecutionOrder = 1001;
    /// Share of maxRange at sea level (declared; the formula below uses 0.7 as such).
    static constexpr float altitudeZeroFactor = 0.7f;
    /// m: the height at which the far plane reaches maxRange.
    static constexpr float kFullRangeHeight = 6000.0f;
    static constexpr float kDefaultRange = 12000.0f;

    /// m: the far view distance ("MaxViewRange"; finite, at least 10 m, else default).
    float maxRange = kDefaultRange;

    /// m: far plane for a camera at height (m above sea level) and range.
    static float FarClip(float height, float range);
    /// m: near plane for a view number, in VR or not.
    static float NearClip(int viewMode, bool vr);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void DeclareFields(engine::FieldList&) {}

private:
    engine::Camera* cam_ = nullptr;
};

} // namespace vyr
