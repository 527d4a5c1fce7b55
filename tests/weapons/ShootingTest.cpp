// Shipped fighters shooting each other: bursts that hit, parts that break, a wing
// that comes off, what each shipped round does to a fighter, who is credited with it.

#include "ShootingFixture.h"

#include "core/CombatRecord.h"
#include "core/ObjectBubble.h"
#include "core/VyrDebris.h"
#include "flight/FuelTank.h"
#include "game/BattleReport.h"
#include "flight/Wing.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"

namespace vyrtest {
namespace {

class Shooting : public ShootingFixture {};

TEST_F(Shooting, ABurstAtAFighterFlyingStraight300mAheadHitsIt)
{
    vyr::VyrAircraft* shooter = Spawn("p51d", true, {0.0f, 2000.0f, 0.0f}, 140.0f);
    vyr::VyrAircraft* target = Spawn("bf109e4", false, {0.0f, 2000.0f, 300.0f}, 140.0f);
    ASSERT_TRUE(shooter && target);
    ASSERT_EQ(shooter->primaries.size(), 6u);
    Run(0.1f);
    EXPECT_FALSE(target->bubble->AllToggled()) << "alone, its part colliders are off";

    // The shooter's pilot holds his aim: left alone at 140 m/s the aircraft is out of trim and
    // its nose drops off the target within the burst. Elevator on the target's elevation in
    // his sight (degrees) and against the pitch rate (a positive rate about x is nose down).
    auto holdAim = [&] {
        const engine::Transform& t = shooter->GetTransform();
        const engine::Vector3 to = t.InverseTransformDirection(target->rb->Position() - shooter->rb->Position());
        const float elevation = std::atan2(to.y, to.z) * engine::Rad2Deg;
        const float rate = t.InverseTransformDirection(shooter->rb->AngularVelocity()).x;
        shooter->SetControls({std::clamp(1.0f * elevation + 5.0f * rate, -1.0f, 1.0f), 0.0f, 0.0f}, false, false);
    };
    Run(1.0f, [&] {
        holdAim();
        vyr::VyrAircraft::FirePrimaries(*shooter);
    });
    Run(0.5f, holdAim);
    const vyr::ProjectilePool::Stats& s = Pool().GetStats();
    EXPECT_GE(s.launched, 60);
    EXPECT_GE(s.aircraftHits, 5) << "of " << s.launched << " rounds";
    EXPECT_GT(s.partsPenetrated, 0);
    EXPECT_GT(IntegrityLost(*target), 0.05f);
    EXPECT_FLOAT_EQ(IntegrityLost(*shooter), 0.0f) << "its own rounds never touch the shooter";
    EXPECT_TRUE(target->bubble->AllToggled()) << "rounds near woke its colliders";
    Run(6.0f);
    EXPECT_FALSE(target->bubble->SolidToggled()) << "and they go off again when nothing comes near";
}

TEST_F(Shooting, AWingShotOffComesOffAsDebris)
{
    // Both held still in the air (a gunnery butt), the target's left outer wing on the
    // shooter's line of fire at the convergence range.
    vyr::VyrAircraft* shooter = Spawn("p51d", true, {0.0f, 2000.0f, 0.0f}, 0.0f);
    vyr::VyrAircraft* target = Spawn("bf109e4", false, {3.6f, 2000.0f, 275.0f}, 0.0f);
    ASSERT_TRUE(shooter && target);
    shooter->rb->SetKinematic(true);
    target->rb->SetKinematic(true);
    vyr::Wing* outer = nullptr;
    for (vyr::Wing* w : target->Object().GetComponentsInChildren<vyr::Wing>())
        if (w->Object().Name() == "Wing L Outer") outer = w;
    ASSERT_NE(outer, nullptr);
    Run(3.0f, [&] {
        if (outer->complex == target) vyr::VyrAircraft::FirePrimaries(*shooter);
    });
    EXPECT_TRUE(outer->ripped);
    ASSERT_NE(outer->complex, target) << "the wing left the aircraft";
    EXPECT_NE(dynamic_cast<vyr::VyrDebris*>(outer->complex), nullptr) << "as a piece of debris";
    for (const vyr::VyrModule* m : target->modules) EXPECT_NE(m, outer);
}

TEST_F(Shooting, EachShippedRoundTypeDoesItsOwnDamageToAFighter)
{
    struct Case {
        const char* ammunition;
        int bullet;
        const char* what;
    } cases[] = {
        {"ammunition/50_browning", 0, "AP"},         {"ammunition/50_browning", 1, "API"},
        {"ammunition/50_browning", 2, "incendiary"}, {"ammunition/50_browning", 3, "tracer"},
        {"ammunition/303_british", 0, "ball"},       {"ammunition/303_british", 1, "AP"},
        {"ammunition/303_british", 2, "de Wilde"},   {"ammunition/303_british", 3, "tracer"},
        {"ammunition/792_mauser", 0, "AP"},          {"ammunition/792_mauser", 1, "incendiary"},
        {"ammunition/792_mauser", 2, "AP tracer"},   {"ammunition/20mm_mgff", 0, "mine shell"},
        {"ammunition/20mm_mgff", 1, "AP"},           {"ammunition/20mm_mgff", 2, "HE tracer"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ammunition) + " " + c.what);
        const auto ammo = Ammunition(c.ammunition);
        ASSERT_TRUE(ammo);
        const vyr::ProjectileProperties& p = ammo->bullets[size_t(c.bullet)];
        // A fresh P-51D for each round type, far from the others, shot from behind into its
        // fuselage tank and the wing roots around it.
        vyr::VyrAircraft* target = Spawn("p51d", false, {x, 2000.0f, 0.0f}, 0.0f);
        x += 200.0f;
        ASSERT_TRUE(target);
        target->rb->SetUseGravity(false);
        Run(0.1f);
        const vyr::ProjectilePool::Stats before = Pool().GetStats();
        const engine::Vector3 aim = target->GetTransform().Position() + engine::Vector3(0.0f, 0.0f, -1.4f);
        for (int i = 0; i < 20; ++i) {
            const engine::Vector3 offset(0.25f * float(i % 5) - 0.5f, 0.1f * float(i / 5) - 0.1f, 0.0f);
            Fire(*ammo, c.bullet, aim + offset + engine::Vector3(0.0f, 2.0f, -80.0f), aim + offset);
            Run(kStep);
        }
        Run(0.3f);
        const vyr::ProjectilePool::Stats& s = Pool().GetStats();
        EXPECT_GE(s.aircraftHits - before.aircraftHits, 10) << "most rounds on the fighter";
        const float lost = IntegrityLost(*target);
        EXPECT_GT(lost, 0.0f);
        if (p.explosive) {
            EXPECT_GE(s.bursts - before.bursts, 10) << "shells burst on the first part";
            EXPECT_EQ(s.partsPenetrated, before.partsPenetrated) << "without walking through parts";
        } else {
            EXPECT_GE(s.partsPenetrated - before.partsPenetrated, 10);
        }
        // What may burn: only rounds with a fire chance set the fuel tank alight.
        bool burning = false;
        for (const vyr::VyrModule* m : target->modules) burning = burning || m->burning;
        if (p.FireChance() == 0.0f) {
            EXPECT_FALSE(burning);
        }
    }
}

TEST_F(Shooting, IncendiariesSetAHoledFuelTankAlight)
{
    vyr::VyrAircraft* target = Spawn("bf109e4", false, {0.0f, 2000.0f, 0.0f}, 0.0f);
    ASSERT_TRUE(target);
    target->rb->SetKinematic(true);
    vyr::VyrModule* tank = nullptr;
    for (vyr::VyrModule* m : target->modules)
        if (m->Object().Name() == "Fuel") tank = m;
    ASSERT_NE(tank, nullptr);
    Run(0.1f);
    const auto ammo = Ammunition("ammunition/50_browning");
    const engine::Vector3 at = tank->GetTransform().Position();
    for (int i = 0; i < 40 && !tank->burning; ++i) {
        Fire(*ammo, 1, at + engine::Vector3(0.1f * float(i % 3), 30.0f, 0.0f), at); // API M8 from above
        Run(kStep * 3.0f);
    }
    EXPECT_TRUE(tank->burning);
    EXPECT_TRUE(target->burning) << "the aircraft knows it burns";
}


TEST_F(Shooting, ATracerStreakNeverReachesBackPastTheMuzzle)
{
    // A fresh round has flown less than its streak's length: drawn at full length, the
    // streak would start behind the gun, across a chase camera's view.
    auto ammo = Ammunition("ammunition/50_browning");
    ASSERT_TRUE(ammo);
    const engine::Vector3 muzzle{0.0f, 2000.0f, 0.0f}, dir{0.0f, 0.0f, 1.0f};
    Fire(*ammo, 3, muzzle, muzzle + dir * 100.0f);
    for (int frame = 0; frame < 3; ++frame) {
        Run(kStep);
        const auto lines = scene.FindObjectsOfType<engine::LineRenderer>();
        int drawn = 0;
        for (const engine::LineRenderer* line : lines) {
            if (!line->Enabled()) continue;
            ++drawn;
            const float tail = engine::Dot(line->GetPosition(0) - muzzle, dir);
            const float head = engine::Dot(line->GetPosition(1) - muzzle, dir);
            // (The streak's length is the muzzle speed times the time flown: a little more
            // than the path, which drag shortens.)
            EXPECT_GE(tail, -0.01f * head) << "frame " << frame;
            EXPECT_GE(head, tail) << "frame " << frame;
        }
        EXPECT_EQ(drawn, 1) << "frame " << frame << ": the tracer round's one streak";
    }
}

// The combat records: every round fired, every hit given and taken, and the kill for the
// last enemy that hit the aircraft within the credit window; rounds into one's own side
// are counted apart and give no credit.
TEST_F(Shooting, HitsAndTheKillAreCreditedToTheShooter)
{
    vyr::VyrAircraft* shooter = Spawn("p51d", true, {0.0f, 2000.0f, 0.0f}, 140.0f);
    vyr::VyrAircraft* enemy = Spawn("bf109e4", false, {0.0f, 2000.0f, 300.0f}, 140.0f);
    ASSERT_TRUE(shooter && enemy);
    Run(0.1f);
    Run(1.0f, [&] { vyr::VyrAircraft::FirePrimaries(*shooter); });
    Run(0.5f);
    const vyr::ProjectilePool::Stats& s = Pool().GetStats();
    EXPECT_EQ(shooter->combat.roundsFired, s.launched);
    EXPECT_EQ(enemy->combat.hitsTaken, s.aircraftHits);
    EXPECT_GT(enemy->combat.hitsTaken, 0);
    EXPECT_EQ(shooter->combat.hitsGiven, enemy->combat.hitsTaken);
    EXPECT_EQ(shooter->combat.friendlyHits, 0);
    EXPECT_EQ(shooter->combat.hitsTaken, 0);
    EXPECT_EQ(enemy->combat.lastEnemy.Get(), shooter);

    enemy->MarkDestroyed("structural failure");
    EXPECT_EQ(enemy->combat.killer.Get(), shooter);
    EXPECT_EQ(shooter->combat.kills, 1);
    // A later consequence of the same loss credits nothing more.
    enemy->MarkDestroyed("sea impact");
    EXPECT_EQ(shooter->combat.kills, 1);
    EXPECT_EQ(enemy->lossCause, "structural failure");
    // Rounds into a wreck are not hits.
    const long taken = enemy->combat.hitsTaken;
    vyr::CombatRecord::Hit(shooter, *enemy, 2.0);
    EXPECT_EQ(enemy->combat.hitsTaken, taken);
}

TEST_F(Shooting, ALossLongAfterTheLastEnemyHitOrFromFriendlyFireCreditsNoOne)
{
    vyr::VyrAircraft* ally = Spawn("p51d", true, {0.0f, 2000.0f, 0.0f}, 140.0f);
    vyr::VyrAircraft* friendly = Spawn("p51d", true, {50.0f, 2000.0f, 0.0f}, 140.0f);
    vyr::VyrAircraft* enemy = Spawn("bf109e4", false, {100.0f, 2000.0f, 0.0f}, 140.0f);
    ASSERT_TRUE(ally && friendly && enemy);
    struct Case {
        const char* what;
        vyr::VyrAircraft* shooter;
        double lossAfter; // s after the hit
        bool credited;
    };
    for (const Case& c : {Case{"enemy, just inside the window", enemy, vyr::CombatRecord::creditWindow, true},
                          Case{"enemy, past the window", enemy, vyr::CombatRecord::creditWindow + 1.0, false},
                          Case{"own side", friendly, 1.0, false}, Case{"unknown shooter", nullptr, 1.0, false}}) {
        SCOPED_TRACE(c.what);
        ally->combat = vyr::CombatRecord{};
        enemy->combat = vyr::CombatRecord{};
        friendly->combat = vyr::CombatRecord{};
        vyr::CombatRecord::Hit(c.shooter, *ally, 10.0);
        EXPECT_EQ(ally->combat.hitsTaken, 1);
        vyr::CombatRecord::CreditLoss(*ally, 10.0 + c.lossAfter);
        EXPECT_EQ(ally->combat.killer.Get() != nullptr, c.credited);
        if (c.shooter) {
            EXPECT_EQ(c.shooter->combat.kills, c.credited ? 1 : 0);
        }
        EXPECT_EQ(friendly->combat.friendlyHits, c.shooter == friendly ? 1 : 0);
    }
}

TEST_F(Shooting, TheBattleReportNamesTheCauseOfEachLoss)
{
    struct Case {
        const char* immediate;
        bool hitByEnemy, tanksDry;
        const char* reported;
        bool unhitImpact;
    };
    for (const Case& c : {Case{"sea impact", false, false, "sea impact", true},
                          Case{"ground impact", false, true, "out of fuel", true},
                          Case{"engines lost", false, true, "out of fuel", false},
                          Case{"structural failure", false, true, "structural failure", false},
                          Case{"bailed out", false, false, "bailed out", false},
                          Case{"sea impact", true, true, "shot down", false},
                          Case{"structural failure", true, false, "shot down", false}}) {
        SCOPED_TRACE(std::string(c.immediate) + (c.hitByEnemy ? ", hit" : "") + (c.tanksDry ? ", dry" : ""));
        vyr::VyrAircraft* a = Spawn("p51d", true, {0.0f, 2000.0f, 0.0f}, 140.0f);
        vyr::VyrAircraft* enemy = Spawn("bf109e4", false, {100.0f, 2000.0f, 0.0f}, 140.0f);
        ASSERT_TRUE(a && enemy);
        EXPECT_EQ(vyr::BattleReport::LossCause(*a), "") << "not lost";
        if (c.tanksDry)
            for (vyr::FuelTank* t : a->fuelTanks) t->currentAmount = 0.0f;
        if (c.hitByEnemy) vyr::CombatRecord::Hit(enemy, *a, scene.GetTime().time);
        a->MarkDestroyed(c.immediate);
        EXPECT_EQ(vyr::BattleReport::LossCause(*a), c.reported);
        EXPECT_EQ(vyr::BattleReport::UnhitImpact(*a), c.unhitImpact);
    }
}

} // namespace
} // namespace vyrtest
