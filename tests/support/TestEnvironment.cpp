// Every test program runs without a screen, a sound card or a VR runtime: before main,
// the drivers that need none are chosen, unless the caller chose others. Set here
// rather than as CTest properties so that a test program run by hand behaves the same.

#include <cstdlib>

namespace {

struct HeadlessDrivers {
    HeadlessDrivers()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("XR_LOADER_DEBUG", "none", 0);
    }
};

const HeadlessDrivers drivers;

} // namespace
