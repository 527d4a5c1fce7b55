#include "camera/CameraOriginSync.h"

#include "camera/PlayerCamera.h"

namespace vyr {

void CameraOriginSync::LateUpdate() { PlayerCamera::FollowOriginShift(); }

} // namespace vyr
