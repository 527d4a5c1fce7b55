// The angle-of-attack pitch regulator on the shipped fighters at approach speed with gear
// and flaps down: a steady demand, held on a stick or tapped on a key, gives that angle of
// attack without hunting.

#include "AirfieldFixture.h"

#include "core/ObjectData.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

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

// The player's assisted pitch: let go after a pull, held or tapped on a key, the stick asks
// for the angle of attack of straight flight, so the aircraft flies on along its path
// instead of diving (in the plain regulator neutral asks for 0°).
TEST_P(ElevatorRegulator, TheAssistedStickLetGoFliesStraightOn)
{
    struct Case {
        float speed;  ///< m/s
        float pull;   ///< the stick's pull before it is let go, −1…1
        bool tapped;  ///< on a key, on and off
    };
    const Case cases[] = {{60.0f, 0.5f, false}, {90.0f, 0.3f, true}, {130.0f, -0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << GetParam() << " at " << c.speed << " m/s, pull " << c.pull
                                          << (c.tapped ? " tapped" : " held"));
        VyrAircraft* a = SpawnAt(GetParam(), {0.0f, 1500.0f, 0.0f}, engine::kIdentityRotation, false, {0.0f, 0.0f, c.speed});
        ASSERT_NE(a, nullptr);
        a->gear->SetInstant(false);
        VyrAircraft::SetThrottle(*a, 0.7f);
        Taps taps;
        auto pathAngle = [&] {
            const engine::Vector3 v = a->rb->Velocity();
            return std::asin(engine::Clamp(v.y / std::max(engine::Magnitude(v), 1.0f), -1.0f, 1.0f)) * engine::Rad2Deg;
        };
        float pathAtSettle = 0.0f, loadSum = 0.0f, straightSum = 0.0f;
        int n = 0;
        for (int i = 0; i < 60 * 22; ++i) {
            const bool pulling = i >= 60 * 3 && i < 60 * 7; // let go first: the trim finds its way from the air start
            const float stick = !pulling ? 0.0f : c.tapped ? std::copysign(taps.Next(std::fabs(c.pull)), c.pull) : c.pull;
            a->SetAssistedControls({stick, 0.0f, 0.0f});
            scene.Frame(1.0f / 60.0f);
            if (i == 60 * 14) pathAtSettle = pathAngle();
            if (i < 60 * 14) continue; // let go at 7 s, settled by 14 s
            loadSum += a->data->truegForce();
            straightSum += std::cos(pathAngle() * engine::Deg2Rad);
            ++n;
        }
        EXPECT_FALSE(a->destroyed);
        EXPECT_NEAR(loadSum / float(n), straightSum / float(n), 0.05f) << "the load factor of straight flight";
        EXPECT_NEAR(pathAngle(), pathAtSettle, 3.0f) << "the path neither steepens nor flattens";
        EXPECT_LT(std::fabs(pathAngle()), 45.0f);
        scene.DestroyImmediate(&a->Object());
    }
}

// The player's default mode, the stick pulled fully back from cruise: the regulator holds the
// angle of attack it asks for (optiAlpha) while the speed bleeds off, instead of departing.
class FullPull : public ElevatorRegulator {};

TEST_P(FullPull, InTheDefaultModeHoldsASteadyAngleOfAttack)
{
    for (const float kmh : {300.0f, 450.0f}) {
        SCOPED_TRACE(::testing::Message() << GetParam() << " from " << kmh << " km/h");
        VyrAircraft* a =
            SpawnAt(GetParam(), {0.0f, 2500.0f, 0.0f}, engine::kIdentityRotation, false, {0.0f, 0.0f, kmh / 3.6f});
        ASSERT_NE(a, nullptr);
        VyrAircraft::SetThrottle(*a, 1.0f);
        float lowest = 1e9f, highest = -1e9f, lastLowest = 1e9f, lastHighest = -1e9f;
        for (int i = 0; i < 60 * 8; ++i) {
            a->SetAssistedControls({1.0f, 0.0f, 0.0f});
            scene.Frame(1.0f / 60.0f);
            if (i < 60 * 2) continue; // the pitch-up
            const float alpha = a->data->angleOfAttack.Get();
            lowest = std::min(lowest, alpha);
            highest = std::max(highest, alpha);
            if (i < 60 * 6) continue;
            lastLowest = std::min(lastLowest, alpha);
            lastHighest = std::max(lastHighest, alpha);
        }
        EXPECT_FALSE(a->destroyed);
        // Fast, the elevator's limit may hold it short of optiAlpha; the pitch-up's overshoot
        // stays short of the stall (the old gains swung the Spitfire through ±180°).
        EXPECT_GT(lowest, 0.5f * a->optiAlpha);
        EXPECT_LT(highest, 1.25f * a->optiAlpha);
        EXPECT_LT(lastHighest - lastLowest, 1.5f) << "steady, not hunting";
        scene.DestroyImmediate(&a->Object());
    }
}

// The Spitfire is not flown on these approach demands: a fixed angle of attack that is not its
// straight flight there makes it loop and stall at the top, which is no test of the regulator.
INSTANTIATE_TEST_SUITE_P(Fighters, ElevatorRegulator, ::testing::Values("p51d", "bf109e4"));
INSTANTIATE_TEST_SUITE_P(Fighters, FullPull, ::testing::Values("p51d", "bf109e4", "spitfire1"));

} // namespace
