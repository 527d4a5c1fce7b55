#include "camera/CopyMainCam.h"

#include "engine/render/Camera.h"
#include "engine/scene/Debug.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

void CopyMainCam::Awake()
{
    cam = Object().GetComponent<engine::Camera>();
    if (!cam) engine::Debug::LogError("CopyMainCam: no Camera on this object", Object().Name());
}

void CopyMainCam::LateUpdate()
{
    if (!cam) return;
    const engine::Camera* main = engine::Camera::Main(GetScene());
    if (main && main != cam) cam->fieldOfView = main->fieldOfView;
}

} // namespace vyr
