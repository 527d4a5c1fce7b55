#pragma once
// The test runtime's own controls: a test links the runtime library directly and
// scripts it through these, while the game reaches the same library through the
// OpenXR loader (the loader opens the one already in the process). Poses are
// OpenXR's (right-handed: x right, y up, −z forward), positions in metres in the
// runtime's LOCAL space; quaternions x, y, z, w.

#include <cstdint>

extern "C" {

/// Back to a fresh headset: no instance, the head at the origin, every input 0,
/// views of `width` × `height` pixels, controllers of the Oculus Touch profile.
void VyrTestRuntimeReset(int width, int height);
/// The interaction profile the controllers report ("/interaction_profiles/valve/index_controller").
void VyrTestRuntimeSetProfile(const char* profile);
/// The head's pose (views are 64 mm apart along its x).
void VyrTestRuntimeSetHead(const float position[3], const float orientation[4]);
/// A pose input ("/user/hand/right/input/grip/pose").
void VyrTestRuntimeSetPose(const char* path, const float position[3], const float orientation[4]);
/// A scalar, boolean (0 / 1) or 2-D input ("/user/hand/right/input/trigger/value"; a
/// thumbstick "/user/hand/left/input/thumbstick" takes x and y).
void VyrTestRuntimeSetInput(const char* path, float x, float y);
/// The amplitude last asked of a haptic output ("/user/hand/right/output/haptic"), 0 after a stop.
float VyrTestRuntimeHaptic(const char* path);

/// The user takes the headset off (stopping the session) and, with `exit`, quits.
void VyrTestRuntimeRequestStop(int exit);
/// The headset put on again after it was taken off: the idle session becomes ready.
void VyrTestRuntimePutOn();
/// The user quits from the headset once `frames` more frames have ended (drawn or empty).
void VyrTestRuntimeQuitAfter(int frames);
/// The runtime is about to lose the session (a cable pulled).
void VyrTestRuntimeLoseSession();

/// The session's state as OpenXR numbers it (XR_SESSION_STATE_FOCUSED = 5), 0 without one.
int VyrTestRuntimeSessionState();
/// Frames ended with a projection layer of two views, and frames ended empty.
int VyrTestRuntimeFramesSubmitted();
int VyrTestRuntimeFramesEmpty();
/// Whether the last submitted layer carried depth for both views.
int VyrTestRuntimeDepthSubmitted();
/// Which graphics binding the session was made with: 1 Xlib, 2 EGL, 0 none.
int VyrTestRuntimeBinding();
/// Reads one pixel (RGBA) of the image last submitted for `eye` (0 left, 1 right), x and
/// y from the image's bottom left, with the GL context that made the swapchains current.
/// False when nothing was submitted.
bool VyrTestRuntimeReadPixel(int eye, int x, int y, uint8_t rgba[4]);
/// The middle pixel (RGBA) of each eye's image as the last submitted frame showed it;
/// false before any.
bool VyrTestRuntimeMiddlePixel(int eye, uint8_t rgba[4]);
/// The first error the runtime saw in the order of the application's calls ("" when none).
const char* VyrTestRuntimeCallOrderError();
}
