// The bombardier's station: the release angle, the ground-stabilized sight, the
// stick's count and interval, a formation's followers dropping with their leader,
// and a stick from a He 111 at 3,000 m and 300 km/h landing where the sight said.

#include "ShootingFixture.h"

#include "aircraft/BombardierSeat.h"
#include "core/VyrSimple.h"
#include "game/FlyingScene.h"
#include "game/GroundTargets.h"
#include "weapons/Bomb.h"
#include "weapons/BombsLoad.h"

#include "core/AircraftSystem.h"
#include "engine/math/Rotation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyrtest {
namespace {

using vyr::BombardierSeat;

TEST(Bombsight, ReleaseAngleBySpeedAndHeightStaysOnTheHorizonSideWithNoHeight)
{
    EXPECT_NEAR(BombardierSeat::DropAngle(1000.0f, 97.22f, 9.81f), 54.2f, 0.05f);
    // Faster, or lower, the bomb is let go earlier: further from the vertical.
    EXPECT_GT(BombardierSeat::DropAngle(1000.0f, 120.0f, 9.81f), BombardierSeat::DropAngle(1000.0f, 97.22f, 9.81f));
    EXPECT_GT(BombardierSeat::DropAngle(500.0f, 97.22f, 9.81f), BombardierSeat::DropAngle(1000.0f, 97.22f, 9.81f));
    // On the ground, or a hill in the sight above the aircraft: a finite angle near the horizon.
    for (float h : {0.0f, -50.0f}) {
        const float a = BombardierSeat::DropAngle(h, 97.22f, 9.81f);
        EXPECT_TRUE(std::isfinite(a)) << h;
        EXPECT_GT(a, 80.0f);
        EXPECT_LE(a, 90.0f);
        EXPECT_TRUE(std::isfinite(BombardierSeat::StabilizedAngle(60.0f, 1.0f / 60.0f, 97.22f, h)));
    }
    // Ground-stabilized at 100 m/s over 1000 m: the tangent falls by 0.1 per second.
    float angle = 60.0f;
    for (int i = 0; i < 60; ++i) angle = BombardierSeat::StabilizedAngle(angle, 1.0f / 60.0f, 100.0f, 1000.0f);
    EXPECT_NEAR(std::tan(angle / 57.29578f), std::tan(60.0f / 57.29578f) - 0.1f, 1e-4f);
}

class Stick : public ShootingFixture {
protected:
    BombardierSeat* Seat()
    {
        engine::SceneObject* o = scene.CreateObject("Sight");
        return o->AddComponent<BombardierSeat>();
    }
};

TEST_F(Stick, BombsFallAtTheirIntervalTheFlagClearsAfterTheStickAndASecondStartIsIgnored)
{
    struct Case {
        int amountSelection, intervalSelection;
        int bombs;
        float interval;
    };
    for (const Case& c : {Case{3, 3, 8, 0.2f}, Case{5, 0, 100, 0.0f}, Case{1, 4, 2, 0.5f}}) {
        BombardierSeat* seat = Seat();
        seat->amountSelection = c.amountSelection;
        seat->intervalSelection = c.intervalSelection;
        ASSERT_EQ(seat->Amount(), c.bombs);
        ASSERT_FLOAT_EQ(seat->Interval(), c.interval);
        seat->StartReleaseSequence();
        std::vector<float> times;
        float clearedAt = -1.0f;
        for (int step = 0; step < 400 && clearedAt < 0.0f; ++step) {
            const int before = seat->Released();
            scene.Frame(kStep);
            for (int k = before; k < seat->Released(); ++k) times.push_back(float(step) * kStep);
            if (step == 2) seat->StartReleaseSequence(); // ignored while it runs
            if (step == 3) seat->ResetSeat();            // the player leaves: the stick goes on
            if (!seat->releaseSequence) clearedAt = float(step + 1) * kStep;
        }
        ASSERT_EQ(int(times.size()), c.bombs) << c.bombs << " bombs, no more";
        for (int n = 0; n < c.bombs; ++n) EXPECT_NEAR(times[size_t(n)], float(n) * c.interval, 0.5f * kStep) << n;
        EXPECT_NEAR(clearedAt, float(c.bombs) * c.interval + kStep, 1.01f * kStep) << "s: the flag clears after the stick";
        scene.DestroyImmediate(&seat->Object());
    }
}

class HeinkelStick : public ShootingFixture {
protected:
    static constexpr float kHeight = 3000.0f, kSpeed = 300.0f / 3.6f; // m, m/s

    vyr::VyrAircraft* Heinkel(bool ally, const engine::Vector3& at)
    {
        vyr::VyrAircraft* a = Spawn("he111h3", ally, at, kSpeed, {1}); // 8 x SC 250
        if (a && a->bombBay) a->bombBay->SetInstant(true);
        return a;
    }
    /// Holds `a` level at kSpeed along +z (the pilot's part of a bombing run).
    static void Steady(vyr::VyrAircraft& a)
    {
        a.rb->SetVelocity({0.0f, 0.0f, kSpeed});
        a.rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
};

TEST_F(HeinkelStick, EightSc250From3000MetresAt300KmhFallWhereTheSightPutsThem)
{
    vyr::VyrAircraft* a = Heinkel(false, {0.0f, kHeight, 0.0f});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->bombSight, nullptr) << "the He 111 has its bombardier's sight";
    ASSERT_TRUE(a->bombardierPath.IsSet());
    ASSERT_EQ(a->bombs.size(), 1u);
    BombardierSeat& sight = *a->bombSight;
    sight.amountSelection = 3;   // 8
    sight.intervalSelection = 2; // 0.1 s
    Run(0.1f, [&] { Steady(*a); });

    // Where the sight says the stick falls: the release angle's point ahead of each
    // bomb's release, then each bomb one interval further along the track.
    const float g = 9.81f;
    const float h = a->GetTransform().Position().y; // over the sea
    const float ahead = h * std::tan(BombardierSeat::DropAngle(h, kSpeed, g) / 57.29578f);
    const engine::Vector3 release = a->GetTransform().Position();
    sight.StartReleaseSequence();
    struct Drop {
        vyr::Bomb* bomb;
        engine::Vector3 p, v; // at its first free step
        int n;
        engine::Vector3 hit{0.0f};
        bool arrived = false;
    };
    std::vector<Drop> drops;
    for (int step = 0; step < 90; ++step) {
        Steady(*a);
        scene.Frame(kStep);
        for (vyr::Bomb* b : scene.FindObjectsOfType<vyr::Bomb>())
            if (b->dropped && b->GetState() == vyr::Bomb::State::Falling &&
                std::none_of(drops.begin(), drops.end(), [&](const Drop& d) { return d.bomb == b; }))
                drops.push_back({b, b->GetTransform().Position(), b->rb->Velocity(), int(drops.size())});
    }
    ASSERT_EQ(drops.size(), 8u) << "the whole stick left the bay";
    // Until each has reached the sea (it bursts and goes 5 s later).
    for (int s = 0; s < 60 * 40 && !std::all_of(drops.begin(), drops.end(), [](const Drop& d) { return d.arrived; }); ++s) {
        scene.Frame(kStep);
        for (Drop& d : drops)
            if (!d.arrived && d.bomb->GetState() != vyr::Bomb::State::Falling) d.hit = d.bomb->ImpactPoint(), d.arrived = true;
    }

    const float spread = kSpeed * sight.Interval() * 7.0f;
    for (const Drop& d : drops) {
        // A body without drag from the same start, integrated at a millisecond.
        engine::Vector3 p = d.p, v = d.v;
        const float dt = 0.001f;
        while (p.y > 0.0f) {
            v.y -= g * dt;
            p += v * dt;
        }
        ASSERT_TRUE(d.arrived) << "bomb " << d.n;
        const engine::Vector3 hit = d.hit;
        EXPECT_NEAR(hit.x, p.x, 1.5f) << "bomb " << d.n << ": against the fine integration";
        EXPECT_NEAR(hit.z, p.z, 2.5f) << "bomb " << d.n;
        // The sight's prediction: on the track, within the stick's spread past the aim point.
        const float along = hit.z - (release.z + ahead);
        EXPECT_GT(along, -15.0f) << "bomb " << d.n << " m short of the aim point";
        EXPECT_LT(along, spread + 15.0f) << "bomb " << d.n << " m past the stick's end";
        EXPECT_LT(std::fabs(hit.x - release.x), 12.0f) << "bomb " << d.n << " m off the track (its push at release)";
    }
    // Released a tenth of a second apart; the last cell sits 2.1 m behind the first.
    EXPECT_NEAR(drops.back().p.z - drops.front().p.z, spread - 2.1f, 0.5f) << "m between the first and the last";
}

TEST_F(HeinkelStick, FollowersOpenTheirBaysAndDropWithTheirLeaderWhoNeverDropsAlone)
{
    vyr::VyrAircraft* leader = Spawn("he111h3", false, {0.0f, kHeight, 0.0f}, kSpeed, {1});
    vyr::VyrAircraft* follower = Spawn("he111h3", false, {60.0f, kHeight, -60.0f}, kSpeed, {1});
    ASSERT_TRUE(leader && follower);
    ASSERT_EQ(follower->squadron, leader->squadron);
    ASSERT_TRUE(leader->bombSight && follower->bombSight);
    auto step = [&] { Steady(*leader), Steady(*follower); };
    Run(2.0f, step);
    EXPECT_FALSE(leader->bombSight->releaseSequence) << "an artificial leader never starts by itself";

    vyr::VyrAircraft::SetBombBay(*leader);
    leader->bombSight->amountSelection = 2;   // 4
    leader->bombSight->intervalSelection = 1; // 0.05 s
    Run(4.0f, step);
    EXPECT_GE(follower->bombBay->State(), 1.0f) << "the follower opened its bay with its leader's";
    EXPECT_EQ(follower->bombSight->amountSelection, 2);
    EXPECT_EQ(follower->bombSight->intervalSelection, 1);

    leader->bombSight->StartReleaseSequence(); // the player, flying the leader
    Run(1.0f, step);
    auto left = [](vyr::VyrAircraft& a) { return a.bombs.front()->Positions() - a.bombs.front()->fireIndex; };
    EXPECT_EQ(left(*leader), 4);
    EXPECT_EQ(left(*follower), 4) << "the follower's stick went with the leader's";
}

TEST_F(HeinkelStick, AFollowerWhoseLeaderHasNoSightOrBayCopiesNothing)
{
    vyr::VyrAircraft* leader = Spawn("p51d", false, {0.0f, kHeight, 0.0f}, kSpeed);
    vyr::VyrAircraft* follower = Spawn("he111h3", false, {60.0f, kHeight, -60.0f}, kSpeed);
    ASSERT_TRUE(leader && follower && follower->bombSight);
    follower->bombSight->amountSelection = 4;
    Run(1.0f, [&] { Steady(*leader), Steady(*follower); });
    EXPECT_EQ(follower->bombSight->amountSelection, 4);
    EXPECT_FALSE(follower->bombSight->releaseSequence);
    EXPECT_LE(follower->bombBay->Commanded(), 0.0f);
}

} // namespace
} // namespace vyrtest

namespace vyrtest {
namespace {

// The channel map with its ground targets, for raids on them.
class AirfieldRaid : public ShootingFixture {
protected:
    AirfieldRaid()
    {
        vyr::FlyingSceneSetup setup;
        setup.contentRoot = VYR_CONTENT_DIR;
        setup.storeDefaultMission = false;
        gm = vyr::CreateFlyingScene(scene, setup);
        scene.Frame(kStep);
    }
    std::vector<vyr::VyrSimple*> Targets(const char* kind, const char* airfield)
    {
        std::vector<vyr::VyrSimple*> out;
        for (const auto& t : vyr::GroundTargets::Placed())
            if (t.kind == kind && t.airfield == airfield) out.push_back(t.simple.Get());
        return out;
    }
    /// Places `a` at `at` (world) flying level along compass heading `heading` at `speed`.
    static void Fly(vyr::VyrAircraft& a, const engine::Vector3& at, float heading, float speed)
    {
        const engine::Quaternion r = engine::AngleAxis(heading, engine::kUp);
        a.rb->MovePosition(at);
        a.rb->MoveRotation(r);
        a.rb->SetVelocity(r * engine::Vector3(0.0f, 0.0f, speed));
        a.rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
    vyr::GameManager* gm = nullptr;
};

TEST_F(AirfieldRaid, AStickAimedByTheSightAlongTheHangarRowBringsTheHangarsDown)
{
    const std::vector<vyr::VyrSimple*> hangars = Targets("hangar", "Northcliffe");
    ASSERT_EQ(hangars.size(), 3u);
    vyr::VyrAircraft* a = Spawn("he111h3", false, {0.0f, 3000.0f, 0.0f}, 0.0f, {1});
    ASSERT_TRUE(a && a->bombSight && a->bombBay);
    a->bombBay->SetInstant(true);
    BombardierSeat& sight = *a->bombSight;
    sight.amountSelection = 3;   // 8
    sight.intervalSelection = 4; // 0.5 s: the stick spans the row's 260 m
    const float speed = 300.0f / 3.6f, heading = 25.0f; // along the runway, as the row stands
    const engine::Vector3 first = hangars.front()->GetTransform().Position();
    const engine::Vector3 along = engine::AngleAxis(heading, engine::kUp) * engine::kForward;
    const float height = 3000.0f - first.y;
    // Released where the sight's angle meets the first hangar.
    const float ahead = height * std::tan(BombardierSeat::DropAngle(height, speed, 9.81f) / 57.29578f);
    Fly(*a, first - along * (ahead + speed * kStep) + engine::Vector3(0.0f, height, 0.0f), heading, speed);
    sight.StartReleaseSequence();
    Run(5.0f, [&] {
        a->rb->SetVelocity(along * speed);
        a->rb->SetAngularVelocity(engine::Vector3(0.0f));
    });
    Run(40.0f);
    int down = 0;
    for (const vyr::VyrSimple* h : hangars) down += h->IsDestroyed() ? 1 : 0;
    EXPECT_EQ(down, 3) << "hangars destroyed";
    EXPECT_EQ(vyr::GroundTargets::DestroyedOf(vyr::Game::Team::Axis), 0);
}

TEST_F(AirfieldRaid, APairOfRocketsAimedAtAParkedAircraftDestroysIt)
{
    const std::vector<vyr::VyrSimple*> parked = Targets("fighter_lw", "Saint-Aubin");
    ASSERT_FALSE(parked.empty());
    vyr::VyrSimple* target = parked.front();
    const engine::Vector3 at = target->GetTransform().Position() + engine::Vector3(0.0f, 1.0f, 0.0f);
    vyr::VyrAircraft* a = Spawn("p51d", true, {0.0f, 2000.0f, 0.0f}, 0.0f, {0, 1});
    ASSERT_TRUE(a && !a->rockets.empty());
    // 600 m out in a 20 degree dive, the nose above the target by the rocket's drop.
    const float range = 600.0f, dive = 20.0f * engine::Deg2Rad;
    const engine::Vector3 from = at + engine::Vector3(0.0f, range * std::sin(dive), -range * std::cos(dive));
    const float flight = range / 420.0f;
    const engine::Vector3 aim = engine::Normalized(at + engine::Vector3(0.0f, 0.5f * 9.81f * flight * flight, 0.0f) - from);
    a->rb->MovePosition(from);
    a->rb->MoveRotation(engine::LookRotation(aim, engine::kUp));
    a->rb->SetVelocity(aim * 150.0f);
    a->rb->SetKinematic(true); // held on its line while it fires
    Run(2.0f * kStep);
    vyr::VyrAircraft::FireRocket(*a);
    Run(3.0f);
    EXPECT_TRUE(target->IsDestroyed());
}

} // namespace
} // namespace vyrtest
