#pragma once
// AudioSystem: the process's sound output on OpenAL Soft. It owns the device, the
// mixer (AudioMixer), the one listener and the device voices, and mixes once per
// frame (AudioSystem::Update, run by the scene's AudioListener).
//
// Devices: OpenDefault() takes the system's output; OpenLoopback() renders into
// the caller's buffer (Render) with no sound card, which is how sound is tested.
// Without a device (none opened, or none to open) the system is the null device:
// sources keep time and state exactly as with one, and nothing is heard.
//
// Voices: a device voice is bound to a playing sound only while it is audible
// (gain > 0); a silent loop costs no voice and keeps its place in its clip. Clips
// up to kStreamSeconds are uploaded once and shared; longer ones stream through a
// few queued buffers refilled each frame.
//
// Doppler and distance: OpenAL places each 3D voice and applies the clamped
// inverse-distance roll-off; the Doppler shift is computed here (DopplerPitch) from
// the velocities the system measures frame to frame, so that each source can have
// its own Doppler level. A jump faster than kMaxSpeed (a floating-origin shift, a
// teleport) keeps the previous velocity instead of a spike.
//
// Frame: the engine's (x right, y up, z forward; OpenAL's −z forward is converted
// here). Everything runs on the main thread.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Types.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class AudioSystem {
public:
    static constexpr float kSpeedOfSound = 343.0f;   ///< m/s, air at 20 °C
    static constexpr float kMaxSpeed = 700.0f;       ///< m/s: faster moves are jumps, not motion
    static constexpr float kStreamSeconds = 8.0f;    ///< s: longer clips stream
    static constexpr int kStreamChunkFrames = 8192;  ///< frames per queued stream buffer
    static constexpr int kStreamBuffers = 3;
    static constexpr int kMaxVoices = 192;           ///< device voices at most
    static constexpr int kMaxOneShots = 96;          ///< overlapping one-shots at most

    /// The process's audio output (the null device until one is opened).
    static AudioSystem& Current();

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens the default output; false with `why` when there is none (the system stays
    /// the null device).
    bool OpenDefault(std::string& why);
    /// Opens a loopback device rendering stereo float frames at `sampleRate` (Render).
    bool OpenLoopback(int sampleRate, std::string& why);
    /// Back to the null device; every sound keeps its state.
    void Close();

    bool HasDevice() const { return device_ != nullptr; }
    bool IsLoopback() const { return loopback_; }
    /// The device's name ("" for the null device).
    const std::string& DeviceName() const { return deviceName_; }
    int SampleRate() const { return sampleRate_; }

    /// Loopback only: renders `frames` stereo frames (interleaved, 2 × frames floats).
    /// Anything else fills silence.
    void Render(float* stereo, int frames);

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

    /// The listener's pose (world). Its velocity is measured in Update.
    void SetListener(const Vector3& position, const Quaternion& rotation);
    const Vector3& ListenerPosition() const { return listenerPosition_; }

    /// Mixes one frame of `dt` real seconds: every registered source and one-shot.
    void Update(float dt);

    /// Doppler pitch factor of a source heard by a listener (velocities in m/s, world),
    /// with both speeds along the line of sight scaled by `level` and held below 0.95 c.
    static float DopplerPitch(const Vector3& sourcePosition, const Vector3& sourceVelocity,
                              const Vector3& listenerPosition, const Vector3& listenerVelocity, float level);

    /// Ends every one-shot now (a scene torn down, a test starting afresh).
    void StopOneShots();

    /// Voices bound to the device now.
    int ActiveVoices() const;
    /// One-shots playing now.
    int ActiveOneShots() const;

    // Used by AudioSource.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Restart(AudioPlayback& p, const ClipRef& clip, bool loop);
    void Halt(AudioPlayback& p);
    void Seek(AudioPlayback& p);
    void StartOneShot(AudioSource& owner, const ClipRef& clip, float volume);

private:
    struct Emission {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float gain = 0.0f;
        float pitch = 1.0f;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
        bool spatial = false;
    };
    struct OneShot {
        AudioSource* owner = nullptr; // null once the owner is gone: stays where it was
        AudioPlayback playback;
        float volume = 1.0f;
        Emission emission;
        float dopplerLevel = 0.0f;
        int group = -1;
    };
    struct Voice {
        unsigned source = 0;
        bool used = false;
        bool streaming = false;
        std::array<unsigned, kStreamBuffers> buffers{};
        std::array<unsigned, kStreamBuffers> freeBuffers{};
        int freeCount = 0;
        std::array<int, kStreamBuffers> queuedFrames{}; // ring, in queue order
        int queueHead = 0;
        int queueCount = 0;
        double streamBase = 0.0; // frame of the clip at the head of the queue
        double streamNext = 0.0; // frame of the clip the next queued buffer starts at
        bool streamEnded = false;
    };

    Emission EmissionOf(AudioSource& s, float dt);
    void Advance(AudioPlayback& p, const Emission& e, float dt);
    void Bind(AudioPlayback& p, const Emission& e);
    void Release(AudioPlayback& p);
    void Apply(const Voice& v, const Emission& e);
    void Sync(AudioPlayback& p, float dt, const Emission& e);
    void FillStream(Voice& v, const AudioPlayback& p);
    unsigned BufferOf(const ClipRef& clip);
    bool CreateContext(const int* attributes, std::string& why);

    AudioMixer mixer_;
    std::vector<AudioSource*> sources_;
    std::array<OneShot, kMaxOneShots> oneShots_{};
    std::vector<Voice> voices_;
    std::vector<std::pair<ClipRef, unsigned>> buffers_;
    std::vector<short> scratch_;

    Vector3 listenerPosition_{0.0f};
    Vector3 listenerVelocity_{0.0f};
    Vector3 lastListenerPosition_{0.0f};
    bool listenerMeasured_ = false;
    bool listenerMoved_ = false;

    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    void* render_ = nullptr;  // alcRenderSamplesSOFT
    bool loopback_ = false;
    int sampleRate_ = 0;
    std::string deviceName_;
};

} // namespace engine
