/*
 * Passes on the object's position and rotation before advancing the audio, using unscaled time so
 * the time scale doesn't affect it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

void AudioListener::LateUpdate()
{
    AudioSystem& audio = AudioSystem::Current();
    const Transform& t = GetTransform();
    audio.SetListener(t.Position(), t.Rotation());
    audio.Update(GetScene().GetTime().unscaledDeltaTime);
}

} // namespace engine
