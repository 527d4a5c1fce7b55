#pragma once
// AudioSource: a sound emitter on a scene object. It plays its clip (looped or
// once) and any number of overlapping one-shots, at its object's position. The
// AudioSystem mixes it each frame: gain = volume × its mixer group's gain, pitch =
// pitch × the mixer's "Pitch" × Doppler (dopplerLevel 0: none), and, when
// spatialBlend > 0.5, 3D placement with the inverse-distance roll-off between
// minDistance and maxDistance (gain minDistance / distance, held beyond
// maxDistance). A source with spatialBlend ≤ 0.5 is heard "in the head": no
// placement, no roll-off, no Doppler.
//
// A source is heard only while it is active and enabled; disabling it keeps its
// clip's place, and enabling it again goes on from there (or starts the clip when
// playOnAwake). A silent source (gain 0) holds no device voice: its place in the
// clip moves on with time, so that it comes back in step.

#include "engine/audio/AudioClip.h"
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;
class FieldList;

/// The state of one playing sound, shared by sources and their one-shots.
struct AudioPlayback {
    ClipRef clip;
    double frame = 0.0;   ///< place in the clip, in sample frames
    bool loop = false;
    bool playing = false;
    int voice = -1;       ///< device voice, −1 while virtual
};

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;        ///< 0…1
    float pitch = 1.0f;         ///< playback rate, > 0
    bool loop = false;
    bool playOnAwake = false;   ///< starts the clip whenever the source is enabled
    float minDistance = 1.0f;   ///< m: full gain up to here
    float maxDistance = 500.0f; ///< m: no further roll-off beyond
    float dopplerLevel = 1.0f;  ///< 0…1
    float spatialBlend = 0.0f;  ///< 0 in the head … 1 placed in the world
    int mixerGroup = -1;        ///< index in the mixer; −1 plays at full gain

    void Play();
    void Stop();
    bool IsPlaying() const { return playback_.playing; }
    /// Plays `clip` once over whatever this source plays, at volume × volumeScale; only
    /// while the source is active (a full set of one-shots drops the new one).
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    /// s: place in the clip.
    float Time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void DeclareFields(FieldList&) {}

private:
    friend class AudioSystem;
    AudioPlayback playback_;
    Vector3 lastPosition_{0.0f};
    Vector3 velocity_{0.0f};
    bool hasPosition_ = false;
    bool registered_ = false;
};

} // namespace engine
