/*
 * Forwards playback requests to the current AudioSystem, which works on this source's playback_
 * state. Enabling registers the source and disabling unregisters it; only destruction also halts
 * its playback here.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Play()
{
    // Without a clip, whatever is already playing is left alone.
    if (!clip) return;
    AudioSystem::Current().Restart(playback_, clip, loop);
}

void AudioSource::Stop() { AudioSystem::Current().Halt(playback_); }

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale)
{
    if (!oneShot || !IsActiveAndEnabled()) return;
    AudioSystem::Current().StartOneShot(*this, oneShot, volume * volumeScale);
}

float AudioSource::Time() const
{
    return playback_.clip ? float(playback_.frame / double(playback_.clip->sampleRate)) : 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    if (!clip) return;
    playback_.clip = clip;
    const double frames = double(clip->Frames());
    double f = std::isfinite(seconds) ? double(seconds) * clip->sampleRate : 0.0;
    // The upper bound is the largest double below the frame count, so the position stays inside
    // the clip. Negative times clamp to the start.
    playback_.frame = frames > 0.0 ? std::clamp(f, 0.0, std::nextafter(frames, 0.0)) : 0.0;
    AudioSystem::Current().Seek(playback_);
}

void AudioSource::OnEnable()
{
    AudioSystem::Current().Register(*this);
    // A source still marked as playing is not restarted when enabled again.
    if (playOnAwake && !playback_.playing) Play();
}

void AudioSource::OnDisable() { AudioSystem::Current().Unregister(*this); }

void AudioSource::OnDestroy()
{
    AudioSystem::Current().Unregister(*this);
    AudioSystem::Current().Halt(playback_);
}

} // namespace engine
