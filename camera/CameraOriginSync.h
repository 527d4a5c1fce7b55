#pragma once
// CameraOriginSync: carries the player camera's remembered position (camPos)
// across a floating-origin shift in the same frame. The shift runs after the
// camera and moves the rig with the world; without this, camPos would point at the
// old place until the camera's next update, and what reads it in between (level of
// detail, sounds) would see a jump. Lives on the camera object, next to the
// floating origin; the camera also catches up by itself if it is missing.

#include "core/FloatingOrigin.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace vyr {

class CameraOriginSync : public engine::Component {
public:
    /// Right after the floating origin.
    static constexpr int kExecutionOrder = FloatingOrigin::kExecutionOrder + 1;

    void LateUpdate() override;

    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr
