#pragma once
// Registers the camera components for templates ("PlayerCamera", "CameraFov",
// "RangeByAltitude", "CopyMainCam", "CameraOriginSync"). Call once at start-up; calling again is harmless.

namespace vyr {

void RegisterCameraComponents();

} // namespace vyr
