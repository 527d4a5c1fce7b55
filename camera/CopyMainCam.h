#pragma once
// CopyMainCam: a secondary camera (an overlay drawn over the main view) that keeps
// the main camera's field of view, so both pictures line up while zooming.

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Camera;
}

namespace vyr {

class CopyMainCam : public engine::Component {
public:
    /// After the main camera's field of view is set.
    static constexpr int kExecutionOrder = 1002;

    /// The camera on this object; found when it wakes.
    engine::Camera* cam = nullptr;

    void Awake() override;
    void LateUpdate() override;

    static void DeclareFields(engine::FieldList&) {}
};

} // namespace vyr
