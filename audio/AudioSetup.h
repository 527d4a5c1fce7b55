#pragma once
// AudioSetup: the game's sound, put together. OpenOutput() opens the default audio
// device (none: the game runs silent and says so, once per process) and lays out the
// mixer; Install() sets the seams through which the object model and the
// simulation reach the sound (AVM::attachSounds, AVM::hearsIn3d, SoundEvents);
// CreateListener() makes the scene's VyrAudioListener with its DelayedSounds.

#include <string>

namespace engine {
class Scene;
class SettingsStore;
}

namespace vyr {

class AVM;
class VyrAudioListener;

class AudioSetup {
public:
    /// Opens the output and lays out the mixer with the stored volumes; false when there is
    /// no device (the message is logged the first time only).
    static bool OpenOutput(const engine::SettingsStore* store);
    static void Install();
    static VyrAudioListener* CreateListener(engine::Scene& scene);
    /// The sound components of an aircraft (engines, guns, structure, ambience).
    static void AttachSounds(AVM& avm);
    /// The message of a process with no sound (for tests).
    static const char* kSilentMessage;
};

} // namespace vyr
