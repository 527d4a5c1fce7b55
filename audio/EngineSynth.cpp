/*
 * Makes engine clips out of noise, pulses and tones. Render seeds one noise generator, builds the
 * per-cylinder table with it, then fills a SynthBuffer according to the role: steady loops through
 * Loop and Tones or through Jet, start-up and shut-down through Run with a changing shaft speed,
 * and a pop from single transients. Run turns crank angle into calls of Fire. All of them draw
 * from the same generator in sequence, so adding, removing or reordering a draw changes whatever
 * the clip draws after it.
 */
#include "audio/EngineSynth.h"

#include "audio/SoundRole.h"
#include "audio/SynthBuffer.h"

#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <cmath>

namespace vyr {

using engine::dsp::kPi;
using engine::dsp::Noise;

EngineSoundRecipe EngineSoundRecipe::Load(const engine::JsonReader& r)
{
    EngineSoundRecipe e;
    r.Read("source", e.source);
    r.Read("notes", e.notes);
    r.Read("firingOrder", e.firingOrder);
    r.ReadInRange("exhaustStacks", e.exhaustStacks, 1, 64);
    r.ReadInRange("stackLength", e.stackLength, 0.05f, 3.0f);
    r.ReadInRange("superchargerRatio", e.superchargerRatio, 0.0f, 20.0f);
    r.ReadInRange("impellerVanes", e.impellerVanes, 1, 64);
    r.ReadInRange("crackle", e.crackle, 0.0f, 2.0f);
    int seed = 1;
    // The seed is read through a signed int, hence the limit of 2^30; the default of 1 stays
    // unless the read succeeds.
    if (r.ReadInRange("seed", seed, 0, 1 << 30)) e.seed = uint64_t(seed);
    r.ReportUnknownFields({"kind", "source", "notes", "sources", "firingOrder", "exhaustStacks", "stackLength",
                           "superchargerRatio", "impellerVanes", "crackle", "seed"});
    return e;
}

// Turns per second times half the cylinders, as each cylinder fires once in two turns. 12
// cylinders at 314.16 rad/s: 50 turns/s × 6 = 300 Hz.
float EngineSynth::FiringFrequency(int cylinders, float rps) { return rps / (2.0f * kPi) * float(cylinders) * 0.5f; }

bool EngineSynth::RoleOf(std::string_view name, Role& role, int& variant)
{
    static const std::pair<std::string_view, Role> kNames[] = {
        {"idleCockpit", Role::IdleCockpit},   {"idleAudioCockpit", Role::IdleCockpit},
        {"fullCockpit", Role::FullCockpit},   {"fullAudioCockpit", Role::FullCockpit},
        {"idleExternal", Role::IdleExternal}, {"idleAudioExtSelf", Role::IdleExternal},
        {"fullExternal", Role::FullExternal}, {"fullAudioExtSelf", Role::FullExternal},
        {"spatial", Role::Spatial},           {"spatialAudio", Role::Spatial},
        {"startUp", Role::StartUp},           {"startUpAudio", Role::StartUp},
        {"shutDown", Role::ShutDown},         {"shutDownAudio", Role::ShutDown},
    };
    return FindSoundRole<Role>(name, kNames, "pop", Role::Pop, role, variant);
}

namespace {

// The per-cylinder build of one engine: firing slot, stack resonance and strength.
struct Cylinders {
    int n;
    std::vector<int> slotOf;       // cylinder index → firing slot 0…n−1
    std::vector<float> resonance;  // Hz, by cylinder
    std::vector<float> strength;   // by cylinder, about 1
};

// Draws one tuning per stack, then one strength per cylinder, so a change in the number of stacks
// also shifts the strengths.
Cylinders Build(const EngineSoundRecipe& rc, int n, Noise& noise)
{
    Cylinders c{n, std::vector<int>(size_t(n)), {}, {}};
    std::vector<int> order = rc.firingOrder;
    // An order that does not name every cylinder once is replaced by 1…n.
    std::vector<int> seen(size_t(n), 0);
    bool valid = int(order.size()) == n;
    for (int cyl : order) {
        // The range test comes first and guards the index into seen; the post-increment yields the
        // earlier count, so a second mention of a cylinder fails. With the length equal to n,
        // passing all tests means each cylinder occurs exactly once.
        if (cyl < 1 || cyl > n || seen[size_t(cyl - 1)]++) valid = false;
        if (!valid) break;
    }
    if (!valid) {
        order.resize(size_t(n));
        for (int i = 0; i < n; ++i) order[size_t(i)] = i + 1;
    }
    // Inverts the list, which is ordered by slot, into one ordered by cylinder: order 1, 3, 4, 2
    // gives slotOf 0, 3, 1, 2.
    for (int slot = 0; slot < n; ++slot) c.slotOf[size_t(order[size_t(slot)] - 1)] = slot;
    // Quarter-wave resonance of a pipe with sound at 500 m/s: 0.35 m gives about 357 Hz.
    const float base = 500.0f / (4.0f * rc.stackLength);
    std::vector<float> stackTune(size_t(rc.exhaustStacks));
    for (float& t : stackTune) t = base * (1.0f + 0.08f * noise.Next());
    for (int cyl = 0; cyl < n; ++cyl) {
        // Integer division gives neighbouring cylinders the same stack: with 12 cylinders on 6
        // stacks, indices 0 and 1 share stack 0, and 10 and 11 share stack 5. The result stays
        // below exhaustStacks because cyl < n.
        c.resonance.push_back(stackTune[size_t(cyl * rc.exhaustStacks / n)]);
        c.strength.push_back(1.0f + 0.1f * noise.Next());
    }
    return c;
}

// Gains for the three parts of a firing, and the chance, 0 to 1, that it cracks at all.
struct Load {
    float thump, burst, crack, crackChance;
};

// One firing of cylinder `cyl` at time t; `period` s between firings.
void Fire(SynthBuffer& b, const Cylinders& c, int cyl, float t, float period, const Load& load, float crackle,
          Noise& noise)
{
    const float a = c.strength[size_t(cyl)] * (1.0f + 0.06f * noise.Next());
    // The thump takes 70% of the firing interval, but at most 35 ms, so slow cranking does not
    // stretch it further.
    b.AddThump(t, 0.7f * std::min(period, 0.05f), load.thump * a);
    b.AddBurst(t, c.resonance[size_t(cyl)], 4.0f, 0.006f, load.burst * a * 6.0f, noise);
    if (noise.random.Value() < load.crackChance)
        b.AddBurst(t + 0.002f, 2400.0f + 800.0f * noise.Next(), 0.8f, 0.003f, load.crack * crackle * a * 4.0f, noise);
}

// Firings over a crank turning at omega(t) rad/s from t0 to t1; `miss(t)` the chance a firing fails.
template <typename Omega, typename Miss>
void Run(SynthBuffer& b, const Cylinders& c, float t0, float t1, Omega omega, Miss miss, const Load& load,
         float crackle, Noise& noise)
{
    const float dt = 1.0f / b.Rate();
    // All n slots share two crank turns, 4π rad.
    const float slotAngle = 4.0f * kPi / float(c.n);
    std::vector<int> cylOfSlot(size_t(c.n));
    for (int cyl = 0; cyl < c.n; ++cyl) cylOfSlot[size_t(c.slotOf[size_t(cyl)])] = cyl;
    double angle = 0.0;
    int slot = 0;
    for (float t = t0; t < t1; t += dt) {
        const float w = omega(t);
        angle += double(w) * dt;
        // The remainder is carried over instead of being reset to zero, so rounding to sample
        // steps does not slow the firing rate. A loop, since one step may cross several slots.
        while (angle >= slotAngle) {
            angle -= slotAngle;
            // A missed firing is silent, but the slot below still advances, which keeps the firing
            // order intact. The floor on w keeps the period finite near standstill.
            if (noise.random.Value() >= miss(t))
                Fire(b, c, cylOfSlot[size_t(slot)], t, slotAngle / std::max(w, 1.0f), load, crackle, noise);
            slot = (slot + 1) % c.n;
        }
    }
}

constexpr Load kIdle{1.0f, 0.5f, 0.5f, 0.12f};
// At full power 80% of firings crack instead of 12%, each slightly softer than at idle.
constexpr Load kFull{1.0f, 0.8f, 0.45f, 0.8f};

// s: about `seconds`, made a whole number of engine cycles (two crank turns) at `rps`,
// so that the loop is seamless and the speed exact.
float LoopLength(float seconds, float rps)
{
    // At 50 rad/s a cycle lasts 0.251 s; 1.5 s holds 5.97 of them, rounded to 6, so the loop is
    // 1.508 s. Very slow engines still get one whole cycle.
    const float cycle = 4.0f * kPi / std::max(rps, 1.0f);
    return std::max(1.0f, std::round(seconds / cycle)) * cycle;
}

void Loop(SynthBuffer& b, const Cylinders& c, float rps, const Load& load, float crackle, Noise& noise)
{
    // Taken from the buffer's real sample count, so the firings cover exactly what was allocated.
    const float seconds = float(b.Size()) / b.Rate();
    Run(b, c, 0.0f, seconds, [rps](float) { return rps; }, [](float) { return 0.0f; }, load, crackle, noise);
}

void Tones(SynthBuffer& b, const EngineSoundRecipe& rc, const EngineSoundInput& in, float rps, float whine, float blade)
{
    // At 50 turns/s, a ratio of 8 with 16 vanes whines at 6400 Hz, and a gear of 0.477 with 3
    // blades beats at 71.6 Hz.
    const float crankHz = rps / (2.0f * kPi);
    if (rc.superchargerRatio > 0.0f && whine > 0.0f)
        b.AddTone(crankHz * rc.superchargerRatio * float(rc.impellerVanes), whine);
    if (in.blades > 0 && blade > 0.0f) b.AddTone(crankHz * in.reductionGear * float(in.blades), blade);
}

void Jet(SynthBuffer& b, float rps, bool full, Noise& noise)
{
    // Assigns rather than adds, so it must come before anything else is put into the buffer. The
    // tone follows the low-pass and so is not dulled by it.
    for (float& s : b.samples) s = noise.Next() * (full ? 0.5f : 0.2f);
    b.LowPass(full ? 2500.0f : 900.0f);
    b.AddTone(rps / (2.0f * kPi) * 31.0f, full ? 0.05f : 0.08f);
}

} // namespace

engine::ClipRef EngineSynth::Render(Role role, int variant, const EngineSoundRecipe& rc, const EngineSoundInput& in,
                                    std::string name)
{
    // The same inputs give the same clip again. Role enters by its number, so reordering the enum
    // changes the sounds.
    Noise noise(rc.seed * 7919u + uint64_t(role) * 131u + uint64_t(variant));
    const int n = std::clamp(in.cylinders, 1, 48);
    // Built for jets too; its draws come before the noise that Jet uses.
    const Cylinders c = Build(rc, n, noise);
    const bool cockpit = role == Role::IdleCockpit || role == Role::FullCockpit;
    const bool full = role == Role::FullCockpit || role == Role::FullExternal || role == Role::Spatial;
    switch (role) {
    case Role::IdleCockpit:
    case Role::FullCockpit:
    case Role::IdleExternal:
    case Role::FullExternal:
    case Role::Spatial: {
        const float rps = full ? in.fullRPS : in.idleRPS;
        SynthBuffer b(LoopLength(1.5f, rps), true);
        if (in.jet) Jet(b, rps, full, noise);
        else {
            Loop(b, c, rps, full ? kFull : kIdle, rc.crackle, noise);
            b.HighPass(25.0f);
            // The whine is heard only at full power, louder in the cockpit; the blade tone only
            // outside.
            Tones(b, rc, in, rps, full ? (cockpit ? 0.06f : 0.025f) : 0.0f, cockpit ? 0.0f : 0.12f);
        }
        if (cockpit) b.LowPass(900.0f);
        if (role == Role::Spatial) {
            // Two passes in series cut more steeply above 350 Hz than one would.
            b.LowPass(350.0f);
            b.LowPass(350.0f);
        }
        // An idling engine's pulses are weak: the loops play at the same volume, so the
        // idle one is made quieter (by its mean level: crackle makes peaks, not loudness).
        b.NormalizeRms(full ? 0.25f : 0.09f);
        return b.ToClip(std::move(name));
    }
    case Role::StartUp: {
        // The inertia starter winds up, engages, and the engine catches: first firings
        // sparse, then idle.
        const float wind = 1.6f, catchTime = 1.4f;
        SynthBuffer b(wind + catchTime + 0.4f, false);
        float phase = 0.0f;
        for (int i = 0; i < b.Size(); ++i) {
            const float t = float(i) / b.Rate();
            const float u = std::min(t / wind, 1.0f);
            const float hz = 40.0f + 260.0f * std::pow(u, 0.7f);
            // The phase is summed step by step because the frequency keeps rising; computing it as
            // hz × t would bend the pitch wrongly.
            phase += 2.0f * kPi * hz / b.Rate();
            // Fades in over a quarter of a second, holds until the starter engages, then dies away
            // to about 5% within a second.
            const float level = 0.12f * std::min(1.0f, t * 4.0f) * (t < wind ? 1.0f : std::exp(-(t - wind) * 3.0f));
            b.samples[size_t(i)] += level * (std::sin(phase) + 0.4f * std::sin(2.0f * phase) + 0.2f * std::sin(3.0f * phase));
        }
        const float idle = in.idleRPS;
        // From 30% of idle speed with 60% misfires to full idle with none over catchTime. Halfway,
        // 0.7 s in, the speed is 65% and the miss chance 30%.
        Run(b, c, wind, float(b.Size()) / b.Rate(),
            [&](float t) { return idle * std::min(1.0f, 0.3f + 0.7f * (t - wind) / catchTime); },
            [&](float t) { return std::max(0.0f, 0.6f * (1.0f - (t - wind) / catchTime)); }, kIdle, rc.crackle, noise);
        b.HighPass(25.0f);
        b.FadeEnds(0.01f);
        b.Normalize();
        return b.ToClip(std::move(name));
    }
    case Role::ShutDown: {
        SynthBuffer b(2.2f, false);
        const float idle = in.idleRPS;
        // The speed decays while misfires grow: at 0.5 s it is 45% of idle with 70% missing, and
        // from about 0.71 s the miss chance is 1.
        Run(b, c, 0.0f, 2.0f, [&](float t) { return idle * std::exp(-t * 1.6f); },
            [&](float t) { return std::min(1.0f, t * 1.4f); }, kIdle, rc.crackle, noise);
        b.HighPass(25.0f);
        b.FadeEnds(0.01f);
        b.Normalize(0.7f);
        return b.ToClip(std::move(name));
    }
    case Role::Pop: {
        // The variant reaches a pop only through the noise, which shifts both burst frequencies.
        SynthBuffer b(0.35f, false);
        b.AddThump(0.005f, 0.012f, 1.0f);
        b.AddBurst(0.005f, 600.0f + 150.0f * noise.Next(), 1.0f, 0.025f, 5.0f, noise);
        b.AddBurst(0.006f, 2500.0f + 500.0f * noise.Next(), 0.8f, 0.008f, 3.0f, noise);
        b.FadeEnds(0.002f);
        b.Normalize(0.9f);
        return b.ToClip(std::move(name));
    }
    }
    // Reached only by a value outside the enum, as each case above returns.
    return nullptr;
}

} // namespace vyr
