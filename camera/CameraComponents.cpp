#include "camera/CameraComponents.h"

#include "camera/CameraFov.h"
#include "camera/CameraOriginSync.h"
#include "camera/CopyMainCam.h"
#include "camera/PlayerCamera.h"
#include "camera/RangeByAltitude.h"
#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void RegisterCameraComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<PlayerCamera>("PlayerCamera");
    r.Register<CameraFov>("CameraFov");
    r.Register<RangeByAltitude>("RangeByAltitude");
    r.Register<CopyMainCam>("CopyMainCam");
    r.Register<CameraOriginSync>("CameraOriginSync");
}

} // namespace vyr
