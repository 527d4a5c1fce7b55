/*
 * Sounds a wind-driven siren and turns its spinners from the airspeed. Start makes the audio and
 * takes references to the spinners; Update then derives volume, pitch and spin from one Fraction
 * value each frame. Once played_ is set and RotorLeft finds no spinner, ended stops all further
 * work for good.
 */
#include "audio/Siren.h"

#include "audio/SoundLibrary.h"

#include "core/AVM.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"

#include "engine/assets/FieldRange.h"
#include "engine/math/Rotation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

float Siren::Fraction(float ias) const
{
    // Guards the division below and turns a non-finite speed into silence. With minSpeed 100, a
    // speed of 125 gives 25 × 2 / 100 = 0.5, and 150 or more gives 1.
    if (!(minSpeed > 0.0f) || !std::isfinite(ias)) return 0.0f;
    return std::clamp((ias - minSpeed) * 2.0f / minSpeed, 0.0f, 1.0f);
}

void Siren::Start()
{
    for (engine::SceneObject* s : spinners)
        if (s) rotors_.emplace_back(s);
    if (avm) siren = avm->AddAudio(SoundLibrary::Clip(sirenClip), VyrAudioGroup::External, true);
}

bool Siren::RotorLeft() const
{
    // A spinner counts only while it is still under the aircraft's root, so one that exists but
    // hangs elsewhere is lost. Without a complex none counts.
    const engine::Transform* root = complex ? complex->tr : nullptr;
    for (const auto& r : rotors_)
        if (engine::SceneObject* o = r.Get(); o && root && o->GetTransform().IsChildOf(*root)) return true;
    return false;
}

void Siren::Update()
{
    if (!siren || ended) return;
    // Checked before any volume is set, so the frame that finds the last spinner gone is already
    // silent.
    if (played_ && !RotorLeft()) {
        ended = true;
        siren->SetVolume(0.0f);
        siren->source->Stop();
        return;
    }
    const float f = data ? Fraction(data->ias.Get()) : 0.0f;
    const float volume = maxVolume * f;
    siren->SetVolume(volume);
    siren->SetPitch(minPitch + (maxPitch - minPitch) * f);
    if (volume > 0.0f) played_ = true;
    // At volume 1 and a 0.02 s frame this is 100 degrees.
    const float degrees = volume * kSpinRate * GetScene().GetTime().deltaTime;
    for (const auto& r : rotors_)
        if (engine::SceneObject* o = r.Get())
            o->GetTransform().Rotate(engine::AngleAxis(degrees, engine::Vector3(0.0f, 0.0f, 1.0f)));
}

void Siren::DeclareFields(engine::FieldList& f)
{
    VyrComponent::DeclareFields(f);
    f.Add("sirenClip", &Siren::sirenClip);
    f.Add("spinners", &Siren::spinners);
    f.Add("minSpeed", &Siren::minSpeed, engine::FieldRange::Between(1.0f, 1000.0f));
    f.Add("minPitch", &Siren::minPitch, engine::FieldRange::Between(0.01f, 4.0f));
    f.Add("maxPitch", &Siren::maxPitch, engine::FieldRange::Between(0.01f, 4.0f));
    f.Add("maxVolume", &Siren::maxVolume, engine::FieldRange::Between(0.0f, 1.0f));
}

} // namespace vyr
