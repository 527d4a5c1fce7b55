// Linked into every test program of the sanitizer build (VYR_SANITIZE): the sanitizers'
// settings, built in so that a test fails the same way run from CTest, from its
// program or from a debugger, whatever the environment.

#include <cstdlib>

// Leaks inside the system's font and GL libraries are theirs: suppressed by library name
// (VYR_LSAN_SUPPRESSIONS, tests/sanitizer/lsan.supp). LSAN_OPTIONS still adds to these.
extern "C" const char* __lsan_default_options() { return "suppressions=" VYR_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

// Undefined behaviour is compiled to stop the program; this prints where it was.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// The GL loader opens the system's driver (Mesa's swrast_dri.so, with LLVM) and closes
// it again before the program exits. LeakSanitizer looks for leaks at exit, when the
// driver is no longer mapped: what the driver kept then shows as leaked from an
// "unknown module", which no suppression can name. Closing nothing keeps every library
// mapped (and its memory reachable from it) until the process ends right after.
extern "C" int dlclose(void*) { return 0; }

// Mesa's software renderer draws on worker threads that are still coming and going
// when LeakSanitizer stops every thread at exit; now and then its tracer crashed on
// one ("Tracer caught signal 11") and failed a passing test. Drawing on the calling
// thread leaves none (unless the environment asks for threads itself).
namespace {
const bool singleThreadedSoftwareGl = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();
} // namespace
