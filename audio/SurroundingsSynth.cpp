/*
 * Renders each non-engine, non-gun sound into a buffer from noise, bursts and tones. RoleOf turns
 * the name in a clip id into a role and variant, Load reads the recipe, and Render picks the
 * recipe for the role in its switch. Every random draw comes from one noise source seeded at the
 * top of Render, so adding, removing or reordering draws changes whatever is drawn later in that
 * sound.
 */
#include "audio/SurroundingsSynth.h"

#include "audio/SoundRole.h"
#include "audio/SynthBuffer.h"

#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using engine::dsp::kPi;
using engine::dsp::Noise;

SurroundingsRecipe SurroundingsRecipe::Load(const engine::JsonReader& r)
{
    SurroundingsRecipe s;
    r.Read("source", s.source);
    r.Read("notes", s.notes);
    int seed = 1;
    // Goes through an int so the range can be checked; a seed that is not accepted leaves the
    // default of 1.
    if (r.ReadInRange("seed", seed, 0, 1 << 30)) s.seed = uint64_t(seed);
    r.ReadInRange("sirenPorts", s.sirenPorts, 1, 64);
    r.ReadInRange("sirenRotorHz", s.sirenRotorHz, 1.0f, 500.0f);
    // Must name each accepted field, including those not read here such as "kind", or valid files
    // would be reported.
    r.ReportUnknownFields({"kind", "source", "notes", "sources", "seed", "sirenPorts", "sirenRotorHz"});
    return s;
}

bool SurroundingsSynth::RoleOf(std::string_view name, Role& role, int& variant)
{
    static const std::pair<std::string_view, Role> kNames[] = {
        {"wind", Role::Wind},     {"bending", Role::Bending}, {"overSpeed", Role::OverSpeed},
        {"overSpeedCockpit", Role::OverSpeedCockpit},         {"rural", Role::Rural},
        {"explosionSmall", Role::ExplosionSmall},             {"explosionLarge", Role::ExplosionLarge},
        {"siren", Role::Siren},
    };
    // "hit" is variant 1 and "hit3" variant 3; "hit0" also gives 1, and "hit100" is refused
    // because at most two digits are allowed.
    return FindSoundRole<Role>(name, kNames, "hit", Role::Hit, role, variant);
}

bool SurroundingsSynth::Looped(Role role)
{
    // Must agree with the second argument each case in Render gives its SynthBuffer: false for
    // these three roles, true for the others.
    return role != Role::ExplosionSmall && role != Role::ExplosionLarge && role != Role::Hit;
}

namespace {

// Noise shaped by a band-pass and a slow swell made of whole cycles (seamless).
void Band(SynthBuffer& b, float hz, float q, float level, float swellHz, float swellDepth, Noise& noise)
{
    // One filter serves both passes; making it anew inside the loop would lose the settled state.
    engine::dsp::Biquad f = engine::dsp::Biquad::BandPass(hz, q, b.Rate());
    // The first pass also uses up a full buffer of noise, so dropping it would change every later
    // draw.
    for (int pass = 0; pass < 2; ++pass) {
        const float seconds = float(b.Size()) / b.Rate();
        // Rounds to whole cycles, at least one, so the swell ends where it began. Over 12 s, 0.2
        // Hz would be 2.4 cycles and becomes 2.
        const float swell = std::max(1.0f, std::round(swellHz * seconds)) / seconds;
        for (int i = 0; i < b.Size(); ++i) {
            const float v = f.Process(noise.Next());
            if (pass == 0) continue; // settles the filter over the loop
            // The gain moves between 1 and 1 - swellDepth: a depth of 0.9 sinks to 0.1.
            const float m = 1.0f - swellDepth * 0.5f * (1.0f + std::sin(2.0f * kPi * swell * float(i) / b.Rate()));
            b.samples[size_t(i)] += level * v * m;
        }
    }
}

} // namespace

engine::ClipRef SurroundingsSynth::Render(Role role, int variant, const SurroundingsRecipe& rc, std::string name)
{
    // Each role and variant gets its own sequence: with seed 1, "hit2" starts from 6151 + 7 × 389
    // + 2 = 8876. The role's place in the enum counts, so reordering the enum alters the sounds.
    Noise noise(rc.seed * 6151u + uint64_t(role) * 389u + uint64_t(variant));
    switch (role) {
    case Role::Wind: {
        SynthBuffer b(4.0f, true);
        Band(b, 400.0f, 0.5f, 1.0f, 0.5f, 0.4f, noise);
        Band(b, 1400.0f, 0.7f, 0.3f, 0.75f, 0.5f, noise);
        b.Normalize(0.6f);
        return b.ToClip(std::move(name));
    }
    case Role::Bending: {
        // Long groans of the spars and skins: narrow resonances swelling slowly, and ticks.
        SynthBuffer b(5.0f, true);
        Band(b, 85.0f, 18.0f, 3.0f, 0.4f, 0.9f, noise);
        Band(b, 140.0f, 14.0f, 2.0f, 0.6f, 0.9f, noise);
        // The ticks are spread over the buffer's 5 s; this factor must follow the length if it
        // changes.
        for (int i = 0; i < 9; ++i)
            b.AddBurst(5.0f * noise.random.Value(), 900.0f + 600.0f * noise.Next(), 6.0f, 0.004f, 2.0f, noise);
        b.Normalize(0.7f);
        return b.ToClip(std::move(name));
    }
    case Role::OverSpeed:
    case Role::OverSpeedCockpit: {
        SynthBuffer b(3.0f, true);
        const bool inside = role == Role::OverSpeedCockpit;
        Band(b, 750.0f, 3.0f, 1.0f, 2.0f, 0.5f, noise);
        Band(b, 1900.0f, 2.0f, 0.5f, 3.0f, 0.6f, noise);
        if (inside) {
            // The panels rattle; the howl comes through the canopy.
            for (int i = 0; i < 120; ++i)
                b.AddBurst(3.0f * noise.random.Value(), 1800.0f, 4.0f, 0.002f, 1.5f, noise);
            // Runs after the bursts are added, so it dulls howl and rattle alike.
            b.LowPass(1600.0f);
        }
        b.Normalize(0.7f);
        return b.ToClip(std::move(name));
    }
    case Role::Rural: {
        SynthBuffer b(12.0f, true);
        Band(b, 250.0f, 0.6f, 0.5f, 0.2f, 0.6f, noise);
        // Birds: short falling and rising chirps, a few a second.
        for (float t = 0.0f; t < 12.0f; t += 0.2f + 1.2f * noise.random.Value()) {
            // Drawn once per chirp: a start frequency and a signed sweep, so the pitch may go up
            // or down.
            const float f0 = 2500.0f + 2000.0f * noise.random.Value(), sweep = 1500.0f * noise.Next();
            const int len = int((0.05f + 0.08f * noise.random.Value()) * b.Rate());
            float phase = 0.0f;
            for (int i = 0; i < len; ++i) {
                const float u = float(i) / float(len);
                // Phase is summed sample by sample because the frequency changes along the chirp;
                // sweep × u is added to f0, reaching nearly the full sweep at the end.
                phase += 2.0f * kPi * (f0 + sweep * u) / b.Rate();
                // The sin(pi u) envelope starts at 0 and falls back close to it, so chirps begin
                // and end without a click.
                b.Add(long(t * b.Rate()) + i, 0.08f * std::sin(kPi * u) * std::sin(phase));
            }
        }
        b.Normalize(0.5f);
        return b.ToClip(std::move(name));
    }
    case Role::ExplosionSmall:
    case Role::ExplosionLarge: {
        const bool large = role == Role::ExplosionLarge;
        SynthBuffer b(large ? 3.0f : 1.2f, false);
        b.AddThump(0.002f, large ? 0.05f : 0.015f, 1.0f);
        b.AddBurst(0.002f, 1500.0f, 0.7f, large ? 0.02f : 0.01f, 4.0f, noise);
        engine::dsp::Decay rumble;
        rumble.SetTime(large ? 0.7f : 0.25f, b.Rate());
        rumble.Trigger(0.8f);
        // The rumble starts 1 ms after the thump and burst, and decays while it is read, one step
        // per sample.
        for (int i = int(0.003f * b.Rate()); i < b.Size(); ++i) b.samples[size_t(i)] += noise.Next() * rumble.Next();
        b.LowPass(large ? 220.0f : 500.0f);
        // Fades come before Normalize, so the peak is measured on the final shape.
        b.FadeEnds(0.002f);
        b.Normalize(0.95f);
        return b.ToClip(std::move(name));
    }
    case Role::Hit: {
        SynthBuffer b(0.25f, false);
        // The random shift in both bursts is what gives numbered hits different pitches.
        b.AddBurst(0.001f, 1100.0f + 400.0f * noise.Next(), 1.5f, 0.01f, 4.0f, noise);
        b.AddBurst(0.001f, 2300.0f + 700.0f * noise.Next(), 12.0f, 0.03f, 3.0f, noise);
        b.FadeEnds(0.001f);
        b.Normalize(0.8f);
        return b.ToClip(std::move(name));
    }
    case Role::Siren: {
        // The ports chop the air: a rich tone with a breathy edge.
        SynthBuffer b(2.0f, true);
        // The defaults give 50 × 8 = 400 Hz, and the six harmonics below then reach 2400 Hz, each
        // at 1/k of the first one's level.
        const float hz = rc.sirenRotorHz * float(rc.sirenPorts);
        for (int k = 1; k <= 6; ++k) b.AddTone(hz * float(k), 0.5f / float(k), 0.3f * float(k));
        Band(b, hz, 4.0f, 0.6f, 1.0f, 0.3f, noise);
        b.Normalize(0.8f);
        return b.ToClip(std::move(name));
    }
    }
    // Reached only by a value outside the enum, as every case returns its clip.
    return nullptr;
}

} // namespace vyr
