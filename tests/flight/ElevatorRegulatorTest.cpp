// The angle-of-attack pitch regulator on the shipped fighters at approach speed with gear
// and flaps down: a steady demand, held on a stick or tapped on a key, gives that angle of
// attack without hunting.

#include "AirfieldFixture.h"

#include "core/ObjectData.h"

#include <algorithm>
#include <cmath>

namespace {

using vyr::VyrAircraft;

class ElevatorRegulator : public vyrtest::AirfieldFixture, public ::testing::WithParamInterface<const char*> {};

/// A key held on some frames and not on others, so that on average it gives `u` (0…1).
struct Taps {
    float sum = 0.0f;
    float Next(float u)
    {
        sum += u;
        if (sum < 0.5f) return 0.0f;
        sum -= 1.0f;
        return 1.0f;
    }
};

TEST_P(ElevatorRegulator, HoldsTheDemandedAngleOfAttackOnTheApproach)
{
    struct Case {
        float speed;  ///< m/s
        float demand; ///< share of optiAlpha
        bool tapped;  ///< on a key, on and off (0.5: every other frame)
    };
    const Case cases[] = {{55.0f, 0.7f, false}, {55.0f, 0.7f, true}, {70.0f, 0.5f, false}, {70.0f, 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << GetParam() << " at " << c.speed << " m/s, demand " << c.demand
                                          << (c.tapped ? " tapped" : " held"));
        VyrAircraft* a = SpawnAt(GetParam(), {0.0f, 1500.0f, 0.0f}, engine::kIdentityRotation, false, {0.0f, 0.0f, c.speed});
        ASSERT_NE(a, nullptr);
        a->gear->SetInstant(true);
        a->flaps->SetInstant(true);
        VyrAircraft::SetThrottle(*a, 0.6f);
        Taps taps;
        float lowest = 1e9f, highest = -1e9f, sum = 0.0f;
        int n = 0;
        for (int i = 0; i < 60 * 20; ++i) {
            a->SetControls({c.tapped ? taps.Next(c.demand) : c.demand, 0.0f, 0.0f}, true, false);
            scene.Frame(1.0f / 60.0f);
            if (i < 60 * 8) continue; // settled
            const float alpha = a->data->angleOfAttack.Get();
            lowest = std::min(lowest, alpha);
            highest = std::max(highest, alpha);
            sum += alpha;
            ++n;
        }
        const float wanted = c.demand * a->optiAlpha;
        EXPECT_NEAR(sum / float(n), wanted, 0.5f);
        EXPECT_GT(lowest, wanted - 1.5f) << "hunting";
        EXPECT_LT(highest, wanted + 1.5f) << "hunting";
        scene.DestroyImmediate(&a->Object());
    }
}

// The Spitfire's gains are still the cruise ones (see its sources).
INSTANTIATE_TEST_SUITE_P(Fighters, ElevatorRegulator, ::testing::Values("p51d", "bf109e4"));

} // namespace
