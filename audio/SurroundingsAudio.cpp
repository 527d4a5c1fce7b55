/*
 * Sets the volumes of airframe, wind and countryside sounds from the player's flight data. Each
 * component makes its sounds in Start, if it has an AVM, and then drives them in Update through
 * static functions that map speed, g or height to a level. Creaking and countryside move gradually
 * to their targets; the others follow at once.
 */
#include "audio/SurroundingsAudio.h"

#include "audio/SoundLibrary.h"

#include "aircraft/VyrAircraft.h"
#include "core/AVM.h"
#include "core/ObjectData.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {
constexpr const char* kRecipe = "sounds/surroundings:";

// True only for the player's current aircraft, and only with flight data, so callers may read data
// after it.
bool Heard(const VyrAircraft* a) { return a && VyrAircraft::player.Get() == a && a->data; }

// Turns NaN and infinity into 0, since clamp would let NaN through to the volume.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
} // namespace

float MechanicalAudio::BendingTarget(float g, float maxG)
{
    // With maxG 8, 4 g gives 0, 6 g gives 0.5 and 8 g gives 1.
    return maxG > 0.0f ? std::clamp((Finite(g) - 0.5f * maxG) / (0.5f * maxG), 0.0f, 1.0f) : 0.0f;
}

float MechanicalAudio::OverSpeedVolume(float ias, float maxSpeed)
{
    // With maxSpeed 200, the sound starts at 140, is at 0.5 at 180 and full at 220.
    return maxSpeed > 0.0f ? std::clamp((Finite(ias) - 0.7f * maxSpeed) / (0.4f * maxSpeed), 0.0f, 1.0f) : 0.0f;
}

float MechanicalAudio::WindVolume(float ias, float maxSpeed)
{
    if (!(maxSpeed > 0.0f)) return 0.0f;
    const float x = std::clamp(Finite(ias) / maxSpeed, 0.0f, 1.0f);
    return x * x;
}

void MechanicalAudio::Start()
{
    if (!avm) return;
    const std::string r = kRecipe;
    bending = avm->AddAudio(SoundLibrary::Clip(r + "bending"), VyrAudioGroup::Cockpit, false);
    overSpeed = avm->AddAudio(SoundLibrary::Clip(r + "overSpeed"), VyrAudioGroup::External, true);
    overSpeedCockpit = avm->AddAudio(SoundLibrary::Clip(r + "overSpeedCockpit"), VyrAudioGroup::Cockpit, false);
    wind = avm->AddAudio(SoundLibrary::Clip(r + "wind"), VyrAudioGroup::Persistent, true);
}

void MechanicalAudio::Update()
{
    // Start makes all four sounds together, so this one pointer stands for the rest.
    if (!bending) return;
    if (!Heard(aircraft)) {
        for (VyrAudio* a : {bending, overSpeed, overSpeedCockpit, wind}) a->SetVolume(0.0f);
        return;
    }
    const float dt = GetScene().GetTime().deltaTime;
    const float ias = aircraft->data->ias.Get();
    const float target = BendingTarget(aircraft->data->gForce(), aircraft->maxG);
    const float v = bending->source->volume;
    // The step is at most dt, so going from 0 to 1 takes a second; at 0.02 s a frame moves 0.02.
    bending->SetVolume(v + std::clamp(target - v, -dt, dt));
    const float over = OverSpeedVolume(ias, aircraft->maxSpeed);
    overSpeed->SetVolume(over);
    overSpeedCockpit->SetVolume(over);
    const float w = WindVolume(ias, aircraft->maxSpeed);
    wind->SetVolume(0.6f * w);
    // The root undoes the square, so pitch rises evenly with speed from 0.8 to 1.2. At half of
    // maxSpeed, w is 0.25, volume 0.15 and pitch 1.0.
    wind->SetPitch(0.8f + 0.4f * std::sqrt(w));
}

// At 25 m the target is 0.05; at or below the ground it stays at 0.1.
float AmbientAudio::Target(float height) { return 0.1f * std::clamp((kHeight - Finite(height)) / kHeight, 0.0f, 1.0f); }

void AmbientAudio::Start()
{
    if (avm) rural = avm->AddAudio(SoundLibrary::Clip(std::string(kRecipe) + "rural"), VyrAudioGroup::Persistent, true);
}

void AmbientAudio::Update()
{
    if (!rural) return;
    // An aircraft the player leaves fades out at the same rate instead of being cut.
    const float target = Heard(aircraft) ? Target(aircraft->data->relativeAltitude.Get()) : 0.0f;
    const float dt = GetScene().GetTime().deltaTime;
    const float v = rural->source->volume;
    rural->SetVolume(v + std::clamp(target - v, -dt, dt));
}

} // namespace vyr
