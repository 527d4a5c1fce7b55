// The generated clips on their own: what the figures promise is in the samples.

#include "audio/EngineSynth.h"
#include "audio/GunSynth.h"
#include "audio/SoundLibrary.h"
#include "audio/SurroundingsSynth.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/FrequencyBins.h"
#include "engine/scene/Debug.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyrtest {
namespace {

using vyr::EngineSynth;
using Role = EngineSynth::Role;

// Measures generated engine clips from their samples and checks how sound ids resolve to clips.
// The first test renders each looping role, passes the clip through this helper and compares the
// strongest frequency with the firing frequency for the same figures. Joining the clip to itself
// lets the analysis hear it across a loop point, with frequency bins half as wide. The later tests
// compare whole sample vectors, then ask SoundLibrary for good and bad ids while a debug capture
// counts the reports.
std::vector<float> Twice(const engine::AudioClip& c)
{
    std::vector<float> x(c.samples);
    x.insert(x.end(), c.samples.begin(), c.samples.end());
    return x;
}

TEST(EngineSynth, EachLoopsFundamentalIsTheFiringFrequencyAtItsReferenceSpeed)
{
    vyr::EngineSoundRecipe merlin;
    merlin.firingOrder = {1, 12, 5, 8, 3, 10, 6, 7, 2, 11, 4, 9};
    struct Case {
        int cylinders;
        float idle, full;
        int blades;
    } cases[] = {{12, 68.1f, 314.16f, 4}, {12, 62.83f, 251.3f, 3}, {9, 60.0f, 230.0f, 3}, {14, 55.0f, 270.0f, 3}};
    for (const Case& c : cases) {
        vyr::EngineSoundInput in;
        in.cylinders = c.cylinders;
        in.idleRPS = c.idle;
        in.fullRPS = c.full;
        in.blades = c.blades;
        for (Role role : {Role::IdleCockpit, Role::IdleExternal, Role::FullCockpit, Role::FullExternal, Role::Spatial}) {
            // Spatial counts as a full-power role here, so its pitch is expected to follow fullRPS
            // rather than idleRPS.
            const bool idle = role == Role::IdleCockpit || role == Role::IdleExternal;
            const auto clip = EngineSynth::Render(role, 1, merlin, in, "test");
            const float expected = EngineSynth::FiringFrequency(c.cylinders, idle ? c.idle : c.full);
            const engine::FrequencyBins s(Twice(*clip), float(clip->sampleRate));
            // The tolerance is relative, 1 % of the expected frequency: an expected 100 Hz accepts
            // 99 to 101.
            EXPECT_NEAR(s.PeakFrequency(20.0f, 3000.0f), expected, 0.01f * expected)
                << c.cylinders << " cylinders, role " << int(role);
        }
    }
}

TEST(EngineSynth, TheSameFiguresGiveTheSameSamples)
{
    vyr::EngineSoundRecipe r;
    vyr::EngineSoundInput in;
    // Only the last argument differs between these two calls, so equal vectors also show that this
    // text does not affect the samples.
    const auto a = EngineSynth::Render(Role::FullExternal, 1, r, in, "a");
    const auto b = EngineSynth::Render(Role::FullExternal, 1, r, in, "b");
    EXPECT_EQ(a->samples, b->samples);
    r.seed = 2;
    EXPECT_NE(EngineSynth::Render(Role::FullExternal, 1, r, in, "c")->samples, a->samples);
}

TEST(SoundLibrary, ClipIdsNameTheirRoleAndABadIdIsReportedOnceAndStillSounds)
{
    Role role;
    int variant = 0;
    // A bare name expects variant 1 and a trailing number becomes the variant, so pop3 expects 3.
    // The name popcorn starts like pop but must not match.
    struct Case {
        const char* name;
        bool found;
        Role role;
        int variant;
    } cases[] = {{"fullAudioExtSelf", true, Role::FullExternal, 1}, {"idleCockpit", true, Role::IdleCockpit, 1},
                 {"pop", true, Role::Pop, 1},  {"pop3", true, Role::Pop, 3},
                 {"popcorn", false, Role::Pop, 1}, {"", false, Role::Pop, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(EngineSynth::RoleOf(c.name, role, variant), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(role, c.role) << c.name;
            EXPECT_EQ(variant, c.variant) << c.name;
        }
    }

    vyr::SoundLibrary::SetContentRoot(VYR_CONTENT_DIR);
    engine::DebugCapture capture;
    vyr::EngineSoundInput in;
    // Each bad id is requested twice while each count below must be 1, so the second request has
    // to stay silent and still give the same kind of result: a clip from EngineClip, null from
    // Clip.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(vyr::SoundLibrary::EngineClip("sounds/no_such_engine:idleCockpit", Role::IdleCockpit, in));
        EXPECT_TRUE(vyr::SoundLibrary::EngineClip("sounds/merlin_iii:whistle", Role::FullCockpit, in));
        EXPECT_FALSE(vyr::SoundLibrary::Clip("sounds/surroundings:thunder"));
    }
    EXPECT_EQ(capture.Count("sounds/no_such_engine:idleCockpit"), 1);
    EXPECT_EQ(capture.Count("sounds/merlin_iii:whistle"), 1);
    EXPECT_EQ(capture.Count("sounds/surroundings:thunder"), 1);
    // Every shipped surroundings sound exists.
    for (const char* id : {"wind", "bending", "overSpeed", "overSpeedCockpit", "rural", "explosionSmall",
                           "explosionLarge", "hit1", "hit2", "hit3"})
        EXPECT_TRUE(vyr::SoundLibrary::Clip(std::string("sounds/surroundings:") + id)) << id;
    EXPECT_TRUE(vyr::SoundLibrary::Clip("sounds/jericho_siren:siren"));
    EXPECT_GT(vyr::SoundLibrary::Clip("sounds/surroundings:rural")->Length(), engine::AudioSystem::kStreamSeconds)
        << "the long ambience is streamed";
}

} // namespace
} // namespace vyrtest
