/*
 * A playing sound is an AudioPlayback whose frame is its place in the clip, and Update moves it
 * one step per call. An unbound playback is advanced by arithmetic (Advance); a bound one takes
 * its place from the device (Sync), then gets fresh parameters (Apply) or gives its voice back
 * (Release). Bind hands the place to a free voice, so both ways of keeping time share one number.
 * Restart and Seek only edit state and drop the voice; the device plays again at a later Update.
 * Voices live from CreateContext to Close, and playbacks refer to them by index in voices_.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }

// OpenAL's frame looks down −z.
void ToAl(const Vector3& v, float out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    // Positions and both orientation vectors must all pass through this flip, or placement and
    // facing would disagree.
    out[2] = -v.z;
}

// A gain at or below this counts as silence, so tiny products of volume and group gain hold no
// voice.
constexpr float kAudible = 1e-6f;

} // namespace

AudioSystem& AudioSystem::Current()
{
    static AudioSystem system;
    return system;
}

AudioSystem::AudioSystem() { sources_.reserve(256); }

AudioSystem::~AudioSystem() { Close(); }

// Takes over the device already in device_: on failure it closes it and nulls device_, so callers
// must not close it again.
bool AudioSystem::CreateContext(const int* attributes, std::string& why)
{
    ALCcontext* ctx = alcCreateContext(Dev(device_), attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(Dev(device_));
        device_ = nullptr;
        why = "the audio device gave no context";
        return false;
    }
    context_ = ctx;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f); // Doppler is ours (per-source levels)
    voices_.clear();
    voices_.reserve(kMaxVoices);
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint s = 0;
        // Clears any older error, so that the check below judges alGenSources alone. A device with
        // fewer sources ends the loop early, and voices_.size() is then the real limit.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) break;
        Voice v;
        v.source = s;
        voices_.push_back(v);
    }
    ALCint rate = 0;
    alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate;
    return true;
}

bool AudioSystem::OpenDefault(std::string& why)
{
    // Closing first unbinds every playback, so sounds already playing are bound to the new device
    // by later Updates, at the place they had reached.
    Close();
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        why = "OpenAL found no output";
        return false;
    }
    device_ = dev;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    return CreateContext(nullptr, why);
}

bool AudioSystem::OpenLoopback(int sampleRate, std::string& why)
{
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return false;
    }
    // These are extension functions, so they are looked up at run time, against the null device
    // because none is open yet.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* dev = open ? open(nullptr) : nullptr;
    if (!dev || !render_ || !supported(dev, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (dev) alcCloseDevice(dev);
        why = "the loopback device cannot render stereo float at " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    device_ = dev;
    loopback_ = true;
    deviceName_ = "loopback";
    // Key and value pairs closed by a 0. The format has to match the buffer given to Render: two
    // interleaved floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!CreateContext(attributes, why)) {
        loopback_ = false;
        return false;
    }
    return true;
}

// The order matters: playbacks release their voices while voices_ still exists, sources let go of
// their buffers before those are deleted (OpenAL refuses to delete a buffer in use), and the
// context goes before its device.
void AudioSystem::Close()
{
    if (!device_) return;
    for (AudioSource* s : sources_) Release(s->playback_);
    for (OneShot& o : oneShots_) Release(o.playback);
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        // The stream buffers are generated together on a voice's first streamed clip, so the first
        // one tells whether there are any.
        if (v.buffers[0]) alDeleteBuffers(kStreamBuffers, v.buffers.data());
    }
    voices_.clear();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
    context_ = device_ = render_ = nullptr;
    loopback_ = false;
    sampleRate_ = 0;
    deviceName_.clear();
}

void AudioSystem::Render(float* stereo, int frames)
{
    if (frames <= 0) return;
    if (!loopback_ || !render_) {
        std::fill(stereo, stereo + 2 * size_t(frames), 0.0f);
        return;
    }
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(Dev(device_), stereo, frames);
}

void AudioSystem::SetListener(const Vector3& position, const Quaternion& rotation)
{
    listenerPosition_ = position;
    listenerMoved_ = true;
    // The pose is kept even without a device, because EmissionOf still needs it for the Doppler
    // pitch that moves silent playbacks on.
    if (!device_) return;
    float p[3], f[3], u[3];
    ToAl(position, p);
    ToAl(rotation * Vector3(0.0f, 0.0f, 1.0f), f);
    ToAl(rotation * Vector3(0.0f, 1.0f, 0.0f), u);
    // OpenAL takes the forward vector followed by the up vector.
    const float orientation[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The pitch is (c − vl) / (c − vs), with speeds taken along the line from source to listener. A
// source approaching a still listener at 34.3 m/s gives 343 / 308.7 ≈ 1.11; a listener receding
// from a still source at that speed gives 308.7 / 343 = 0.9.
float AudioSystem::DopplerPitch(const Vector3& sourcePosition, const Vector3& sourceVelocity,
                                const Vector3& listenerPosition, const Vector3& listenerVelocity, float level)
{
    const Vector3 d = listenerPosition - sourcePosition;
    const float distance = Magnitude(d);
    // Closer than a millimetre the direction means nothing and the division below could blow up.
    // The negated tests also send NaN here.
    if (!(distance > 1e-3f) || !(level > 0.0f)) return 1.0f;
    const Vector3 u = d / distance;
    // Limits each speed to 325.85 m/s, so the divisor stays at 17.15 or more and the pitch at
    // about 39 or less.
    const float limit = 0.95f * kSpeedOfSound;
    // Positive: the source moves towards the listener, the listener away from the source.
    const float vs = std::clamp(Dot(sourceVelocity, u) * level, -limit, limit);
    const float vl = std::clamp(Dot(listenerVelocity, u) * level, -limit, limit);
    const float f = (kSpeedOfSound - vl) / (kSpeedOfSound - vs);
    return std::isfinite(f) ? f : 1.0f;
}

// Measures as well as reads: it stores position and velocity in the source. Call it with a
// positive dt once per frame, since a second call would see no movement and set the velocity to
// zero.
AudioSystem::Emission AudioSystem::EmissionOf(AudioSource& s, float dt)
{
    Emission e;
    e.position = s.GetTransform().Position();
    if (s.hasPosition_ && dt > 0.0f) {
        const Vector3 step = e.position - s.lastPosition_;
        // At dt = 1/60 s the longest accepted step is about 11.7 m. After a longer one
        // lastPosition_ still moves on, so the next frame measures normally.
        if (SqrMagnitude(step) <= kMaxSpeed * kMaxSpeed * dt * dt) s.velocity_ = step / dt;
    }
    s.lastPosition_ = e.position;
    s.hasPosition_ = true;
    e.velocity = s.velocity_;
    e.spatial = s.spatialBlend > 0.5f;
    e.minDistance = std::max(0.01f, s.minDistance);
    // Keeps the range ordered: minDistance 5 with maxDistance 2 gives 5 and 5.
    e.maxDistance = std::max(e.minDistance, s.maxDistance);
    e.gain = std::max(0.0f, s.volume) * (s.mixerGroup < 0 ? 1.0f : mixer_.GroupGain(s.mixerGroup));
    if (!std::isfinite(e.gain)) e.gain = 0.0f;
    float pitch = (std::isfinite(s.pitch) ? std::max(0.0f, s.pitch) : 1.0f) * mixer_.Pitch();
    if (e.spatial)
        pitch *= DopplerPitch(e.position, e.velocity, listenerPosition_, listenerVelocity_, s.dopplerLevel);
    e.pitch = pitch;
    return e;
}

void AudioSystem::Update(float dt)
{
    // The negated test catches NaN as well as negative values. With dt 0 no velocity is measured,
    // but parameters are still applied.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    // Must come before the sources, whose Doppler uses listenerVelocity_. The first pose has no
    // predecessor and only sets the starting point; a frame without SetListener keeps the last
    // velocity.
    if (listenerMoved_) {
        if (listenerMeasured_ && dt > 0.0f) {
            const Vector3 step = listenerPosition_ - lastListenerPosition_;
            if (SqrMagnitude(step) <= kMaxSpeed * kMaxSpeed * dt * dt) listenerVelocity_ = step / dt;
        }
        lastListenerPosition_ = listenerPosition_;
        listenerMeasured_ = true;
        listenerMoved_ = false;
    }
    // Sync runs before Release, so that p.frame holds the device's latest place when the voice is
    // dropped. An unbound sound advances before Bind, so one that has just ended takes no voice.
    auto step = [&](AudioPlayback& p, const Emission& e) {
        if (!p.playing || !p.clip) {
            Release(p);
            p.playing = false;
            return;
        }
        const bool audible = e.gain > kAudible;
        if (p.voice >= 0) {
            Sync(p, dt, e);
            if (!p.playing || !audible) Release(p);
            else Apply(voices_[size_t(p.voice)], e);
        } else {
            Advance(p, e, dt);
            if (p.playing && audible && device_) Bind(p, e);
        }
    };
    for (AudioSource* s : sources_) {
        const Emission e = EmissionOf(*s, dt);
        step(s->playback_, e);
    }
    for (OneShot& o : oneShots_) {
        if (!o.playback.playing) continue;
        if (o.owner) {
            // A dt of 0 leaves the owner's velocity as the loop above measured it. The result is
            // stored in the one-shot, so position, velocity and distances survive if the owner
            // goes.
            Emission e = EmissionOf(*o.owner, 0.0f);
            o.emission = e;
            o.emission.gain = o.volume * (o.owner->mixerGroup < 0 ? 1.0f : mixer_.GroupGain(o.owner->mixerGroup));
        } else {
            // Without an owner, gain and pitch are still worked out each frame, so mixer changes
            // and listener movement are heard.
            o.emission.gain = o.volume * (o.group < 0 ? 1.0f : mixer_.GroupGain(o.group));
            o.emission.pitch = mixer_.Pitch() *
                (o.emission.spatial ? DopplerPitch(o.emission.position, o.emission.velocity, listenerPosition_,
                                                   listenerVelocity_, o.dopplerLevel)
                                    : 1.0f);
        }
        step(o.playback, o.emission);
    }
}

// At 48000 Hz, pitch 1 and dt 0.02 s the place moves 960 frames. In a loop of 1000 frames, 900
// becomes 1860 and wraps to 860; without looping the sound ends and rewinds to 0.
void AudioSystem::Advance(AudioPlayback& p, const Emission& e, float dt)
{
    const double frames = double(p.clip->Frames());
    p.frame += double(dt) * double(e.pitch) * double(p.clip->sampleRate);
    if (p.frame < frames) return;
    if (p.loop && frames > 0.0) p.frame = std::fmod(p.frame, frames);
    else {
        p.playing = false;
        p.frame = 0.0;
    }
}

// Entries stay until Close, so a clip is converted once per opened device. The format is mono
// because OpenAL places only single-channel buffers in space.
unsigned AudioSystem::BufferOf(const ClipRef& clip)
{
    for (auto& [c, b] : buffers_)
        if (c == clip) return b;
    ALuint b = 0;
    alGenBuffers(1, &b);
    scratch_.resize(clip->samples.size());
    for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i] = short(std::lrint(clip->samples[i] * 32767.0f));
    alBufferData(b, AL_FORMAT_MONO16, scratch_.data(), ALsizei(scratch_.size() * sizeof(short)), clip->sampleRate);
    buffers_.emplace_back(clip, b);
    return b;
}

// First takes back the buffers the device has finished, then refills and queues the free ones.
// queuedFrames mirrors the device's queue as a ring, because chunks differ in length and
// streamBase must move by exactly what was unqueued.
void AudioSystem::FillStream(Voice& v, const AudioPlayback& p)
{
    const AudioClip& clip = *p.clip;
    const long frames = clip.Frames();
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && v.queueCount > 0; --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        v.freeBuffers[size_t(v.freeCount++)] = b;
        v.streamBase += double(v.queuedFrames[size_t(v.queueHead)]);
        v.queueHead = (v.queueHead + 1) % kStreamBuffers;
        --v.queueCount;
        if (p.loop && v.streamBase >= double(frames)) v.streamBase -= double(frames);
    }
    while (v.freeCount > 0 && !v.streamEnded) {
        long start = long(v.streamNext);
        if (start >= frames) {
            if (!p.loop) {
                v.streamEnded = true;
                break;
            }
            start = 0;
        }
        // The last chunk is cut at the clip's end: 400000 frames make 48 chunks of 8192 and one of
        // 6784. streamNext is then 400000, and a loop goes on from 0.
        const long n = std::min<long>(kStreamChunkFrames, frames - start);
        scratch_.resize(size_t(n));
        for (long i = 0; i < n; ++i) scratch_[size_t(i)] = short(std::lrint(clip.samples[size_t(start + i)] * 32767.0f));
        const ALuint b = v.freeBuffers[size_t(--v.freeCount)];
        alBufferData(b, AL_FORMAT_MONO16, scratch_.data(), ALsizei(n * long(sizeof(short))), clip.sampleRate);
        alSourceQueueBuffers(v.source, 1, &b);
        v.queuedFrames[size_t((v.queueHead + v.queueCount) % kStreamBuffers)] = int(n);
        ++v.queueCount;
        v.streamNext = double(start + n);
    }
}

void AudioSystem::Bind(AudioPlayback& p, const Emission& e)
{
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
    if (it == voices_.end()) return; // every voice busy: stays virtual
    Voice& v = *it;
    v.used = true;
    p.voice = int(it - voices_.begin());
    v.streaming = p.clip->Length() > kStreamSeconds;
    // A source that held a static buffer accepts queued ones only after its buffer is cleared.
    alSourcei(v.source, AL_BUFFER, 0);
    if (v.streaming) {
        if (!v.buffers[0]) alGenBuffers(kStreamBuffers, v.buffers.data());
        v.freeBuffers = v.buffers;
        v.freeCount = kStreamBuffers;
        v.queueHead = v.queueCount = 0;
        v.streamBase = v.streamNext = std::floor(p.frame);
        v.streamEnded = false;
        // FillStream does the looping. Device looping would repeat the queue and never report a
        // buffer as processed.
        alSourcei(v.source, AL_LOOPING, AL_FALSE);
        FillStream(v, p);
    } else {
        alSourcei(v.source, AL_BUFFER, ALint(BufferOf(p.clip)));
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcei(v.source, AL_SAMPLE_OFFSET, ALint(p.frame));
    }
    // Set before playing, so that no sample is heard with the gain or position of the voice's
    // previous sound.
    Apply(v, e);
    alSourcePlay(v.source);
}

// Leaves frame and playing alone, so the sound can go on virtually and be bound again later.
// Clearing the buffer also empties a stream's queue, which is why the counts go to 0 and Bind may
// treat all stream buffers as free.
void AudioSystem::Release(AudioPlayback& p)
{
    if (p.voice < 0) return;
    if (size_t(p.voice) < voices_.size()) {
        Voice& v = voices_[size_t(p.voice)];
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.used = false;
        v.queueCount = 0;
        v.freeCount = 0;
    }
    p.voice = -1;
}

void AudioSystem::Apply(const Voice& v, const Emission& e)
{
    alSourcef(v.source, AL_GAIN, e.gain);
    // A pitch of 0 reaches the device as 1/1024, while Advance uses the unclamped value.
    alSourcef(v.source, AL_PITCH, std::clamp(e.pitch, 1.0f / 1024.0f, 64.0f));
    if (e.spatial) {
        float p[3];
        ToAl(e.position, p);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(v.source, AL_POSITION, p);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, e.minDistance);
        alSourcef(v.source, AL_MAX_DISTANCE, e.maxDistance);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // A relative position of zero sits on the listener, so the sound stays centred wherever
        // the listener goes. Voices are reused, so both branches must set the relative flag and
        // the roll-off.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void AudioSystem::Sync(AudioPlayback& p, float dt, const Emission& e)
{
    Voice& v = voices_[size_t(p.voice)];
    const double frames = double(p.clip->Frames());
    ALint state = 0, offset = 0;
    if (v.streaming) {
        // Refilling comes before reading the offset, which counts from the head of the queue.
        // Unqueuing a full chunk turns base 0 and offset 8292 into base 8192 and offset 100: the
        // same place.
        FillStream(v, p);
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
        p.frame = v.streamBase + double(offset);
        // The queue can span the loop's seam: base 393216 plus offset 7000 in a clip of 400000
        // frames gives 216.
        if (p.loop && p.frame >= frames) p.frame = std::fmod(p.frame, frames);
        if (state != AL_PLAYING) {
            if (v.streamEnded && v.queueCount == 0) {
                p.playing = false;
                p.frame = 0.0;
            } else if (v.queueCount > 0) {
                alSourcePlay(v.source); // ran dry for a moment: go on
            } else {
                p.playing = false;
            }
        }
        return;
    }
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // A one-time clip that no longer plays has reached its end, since pausing and seeking release
    // the voice instead.
    if (state != AL_PLAYING && !p.loop) {
        p.playing = false;
        p.frame = 0.0;
        return;
    }
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    p.frame = double(offset);
    if (state != AL_PLAYING) Advance(p, e, dt); // a looping voice the device stopped: keep time
}

// Forgetting the old position keeps movement made while unregistered from being measured as speed.
// The system keeps a bare pointer, so the source must be unregistered before it is destroyed.
void AudioSystem::Register(AudioSource& source)
{
    if (source.registered_) return;
    source.registered_ = true;
    source.hasPosition_ = false;
    sources_.push_back(&source);
}

// One-shots outlive their source: they copy the mixer group and Doppler level they had been
// reading from it and stay at their last emission. This happens before the registration check, so
// no one-shot keeps a pointer to the source either way.
void AudioSystem::Unregister(AudioSource& source)
{
    for (OneShot& o : oneShots_) {
        if (o.owner != &source) continue;
        o.owner = nullptr;
        o.group = source.mixerGroup;
        o.dopplerLevel = source.dopplerLevel;
    }
    if (!source.registered_) return;
    source.registered_ = false;
    Release(source.playback_);
    sources_.erase(std::find(sources_.begin(), sources_.end(), &source));
}

void AudioSystem::Restart(AudioPlayback& p, const ClipRef& clip, bool loop)
{
    Release(p);
    p.clip = clip;
    p.frame = 0.0;
    p.loop = loop;
    p.playing = true;
}

void AudioSystem::Halt(AudioPlayback& p)
{
    Release(p);
    p.playing = false;
    p.frame = 0.0;
}

// A bound voice would overwrite a changed p.frame at the next Sync. Without the voice, the next
// Update goes on from p.frame.
void AudioSystem::Seek(AudioPlayback& p) { Release(p); }

// Reuses the first slot that is not playing. Gain and pitch are left to the next Update, which
// works them out before the slot is bound.
void AudioSystem::StartOneShot(AudioSource& owner, const ClipRef& clip, float volume)
{
    auto it = std::find_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return !o.playback.playing; });
    if (it == oneShots_.end()) return;
    OneShot& o = *it;
    Release(o.playback);
    o.owner = &owner;
    o.playback.clip = clip;
    o.playback.frame = 0.0;
    o.playback.loop = false;
    o.playback.playing = true;
    o.volume = std::max(0.0f, volume);
    o.group = owner.mixerGroup;
    o.dopplerLevel = owner.dopplerLevel;
    o.emission.position = owner.GetTransform().Position();
    o.emission.velocity = owner.velocity_;
    o.emission.spatial = owner.spatialBlend > 0.5f;
    o.emission.minDistance = std::max(0.01f, owner.minDistance);
    o.emission.maxDistance = std::max(o.emission.minDistance, owner.maxDistance);
}

void AudioSystem::StopOneShots()
{
    for (OneShot& o : oneShots_) {
        Halt(o.playback);
        o.owner = nullptr;
    }
}

int AudioSystem::ActiveVoices() const
{
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

int AudioSystem::ActiveOneShots() const
{
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return o.playback.playing; }));
}

} // namespace engine
