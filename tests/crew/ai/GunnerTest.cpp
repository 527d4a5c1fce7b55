// The artificial gunners of the shipped bombers in the game's own scene: a He 111
// flying straight against a fighter that crosses behind it at about 300 m.

#include "BattleFixture.h"

#include "aircraft/GunnerSeat.h"
#include "crew/ai/ArtificialGunner.h"
#include "player/PlayerManager.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"
#include "weapons/Magazine.h"
#include "weapons/ProjectilePool.h"
#include "weapons/Turret.h"

#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using vyr::VyrAircraft;

class GunnerBattle : public vyrtest::BattleFixture {
protected:
    struct Result {
        long fired = 0;     ///< rounds the bomber's guns fired
        long hits = 0;      ///< rounds that met the fighter
        long selfAimed = 0; ///< rounds fired with the aircraft's own parts within 10 m ahead of the gun
    };

    /// A He 111 at `skill` flies north at 3,000 m; a fighter with no pilot crosses 300 m
    /// behind it from left to right (heading north-east, so that the range stays about
    /// 300 m) for `seconds`.
    Result Crossing(float skill, float seconds)
    {
        AirSquadron(0, "aircraft/he111h3", vyr::Game::Team::Axis, 1, skill, {0.0f, 3000.0f, 0.0f}, 0.0f);
        AirSquadron(1, "aircraft/spitfire1", vyr::Game::Team::Ally, 1, 0.5f, {-450.0f, 3050.0f, -300.0f}, -45.0f);
        Fly("");
        VyrAircraft* bomber = Aircraft(0, 0);
        VyrAircraft* fighter = Aircraft(1, 0);
        EXPECT_TRUE(bomber && fighter);
        Result r;
        if (!bomber || !fighter) return r;
        fighter->hasPilot = false; // flies on straight, hands off
        fighter->rb->SetVelocity(engine::Vector3(0.7071f, 0.0f, 0.7071f) * 125.0f);
        // Every round leaving a gun whose line of fire meets its own aircraft counts.
        std::vector<std::pair<vyr::Gun*, int>> handles;
        for (vyr::Turret* t : bomber->Object().GetComponentsInChildren<vyr::Turret>())
            for (vyr::Gun* g : t->WorkingGuns())
                handles.emplace_back(g, g->OnFireEvent.Subscribe([&r, t](float) { r.selfAimed += t->LineOfFireBlocked(); }));
        const vyr::ProjectilePool& pool = vyr::ProjectilePool::Of(*scene);
        const long hitsBefore = pool.GetStats().aircraftHits;
        const long launchedBefore = pool.GetStats().launched;
        Seconds(seconds);
        for (auto& [g, h] : handles) g->OnFireEvent.Unsubscribe(h);
        r.fired = pool.GetStats().launched - launchedBefore;
        r.hits = pool.GetStats().aircraftHits - hitsBefore;
        return r;
    }
};

// One crossing: the expert's gunners hit it within their first bursts and never let a
// round go into their own aircraft; the novices fire too but hit a smaller share.
TEST_F(GunnerBattle, AnExpertHitsACrossingFighterAndANoviceMissesMore)
{
    const Result expert = Crossing(1.0f, 8.0f);
    ASSERT_GT(expert.fired, 20) << "the gunners open fire";
    EXPECT_GT(expert.hits, 0);
    EXPECT_EQ(expert.selfAimed, 0);
    world.reset();
    scene.reset();
    vyr::Game::Reset();
    const Result novice = Crossing(0.0f, 8.0f);
    ASSERT_GT(novice.fired, 0);
    EXPECT_LT(double(novice.hits) / double(novice.fired), double(expert.hits) / double(expert.fired));
}

// The lead factor by skill and the fire window and range of a gun on an aircraft or on
// the ground.
TEST(ArtificialGunner, TheLeadErrsLessWithSkillTheWindowHasAFloorAndTheRangeDependsOnTheMount)
{
    using G = vyr::ArtificialGunner;
    EXPECT_NEAR(G::LeadFactor(1.0f, 0.0f), 0.4f, 1e-5f);
    EXPECT_NEAR(G::LeadFactor(1.0f, 1.0f), 1.65f, 1e-5f);
    EXPECT_NEAR(G::LeadFactor(0.0f, 0.0f), -0.7f, 1e-5f) << "a novice can aim behind the target";
    EXPECT_NEAR(G::LeadFactor(0.0f, 1.0f), 3.0f, 1e-5f);
    EXPECT_NEAR(G::FireWindow(12.0f, 600.0f), 1.146f, 1e-3f);
    EXPECT_NEAR(G::FireWindow(12.0f, 2000.0f), 1.0f, 1e-6f);
    EXPECT_EQ(G::Range(true), 700.0f);
    EXPECT_EQ(G::Range(false), 3500.0f);
}

class GunnerSeats : public vyrtest::BattleFixture {
protected:
    vyr::GunnerSeat* SeatOf(VyrAircraft& a, const char* crewName)
    {
        // The crew member's gunner station, whichever it sits in (the He 111's bombardier
        // also has the bomb sight).
        for (vyr::CrewMember* c : a.crew)
            if (c && c->Object().Name() == crewName)
                for (vyr::CrewSeat* s : c->seats)
                    if (auto* g = dynamic_cast<vyr::GunnerSeat*>(s)) return g;
        return nullptr;
    }
    static vyr::CrewMember* CrewOf(vyr::GunnerSeat& s)
    {
        for (vyr::CrewMember* c : s.complex->crew)
            if (c)
                for (vyr::CrewSeat* seat : c->seats)
                    if (seat == &s) return c;
        return nullptr;
    }
    ~GunnerSeats() override
    {
        vyr::PlayerManager::Reset();
        vyr::CrewMember::player = nullptr;
        vyr::GunnerSeat::playerInputs = nullptr;
        vyr::BasicSeat::cameraView = {};
    }
    /// One He 111 flying north at 3,000 m and its gunner seat of crew member `crewName`.
    vyr::GunnerSeat* LoneHe111(const char* crewName, VyrAircraft*& bomber)
    {
        AirSquadron(0, "aircraft/he111h3", vyr::Game::Team::Axis, 1, 0.5f, {0.0f, 3000.0f, 0.0f}, 0.0f);
        Fly("");
        bomber = Aircraft(0, 0);
        vyr::GunnerSeat* seat = bomber ? SeatOf(*bomber, crewName) : nullptr;
        EXPECT_TRUE(seat && seat->MannedTurret()) << crewName;
        return seat && seat->MannedTurret() ? seat : nullptr;
    }

    static inline float fire = 0.0f;
};

// The player at the He 111's dorsal gun: the guns follow the camera's aiming direction,
// fire with the fire input only, and the eye sits between the sight and the seat's eye.
TEST_F(GunnerSeats, ThePlayerGunnerAimsWithTheCameraAndFiresWithTheGunnerInput)
{
    VyrAircraft* bomber = nullptr;
    vyr::GunnerSeat* seat = LoneHe111("Dorsal Gunner", bomber);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->SeatUI(), vyr::SeatInterface::Gunner);
    // The player's seat switch (F3 is the second crew member after the pilot).
    vyr::PlayerManager::SetPlayer(bomber->crew.at(2));
    ASSERT_EQ(vyr::CrewMember::player.Get(), CrewOf(*seat));
    EXPECT_EQ(vyr::PlayerManager::seatInterface, vyr::SeatInterface::Gunner);
    vyr::GunnerSeat::playerInputs = [] { return vyr::GunnerSeat::PlayerInputs{fire, 0.0f, 0.0f}; };
    // Aft, about 30 degrees up and 25 degrees to the left of the tail (within the swivel:
    // the ring, the special axis, stays).
    const engine::Vector3 aim = bomber->GetTransform().TransformDirection(
        engine::Normalized(engine::Vector3(-0.4f, 0.5f, -0.8f)));
    vyr::BasicSeat::cameraView.aimingDirection = aim;
    fire = 0.0f;
    Seconds(4.0f);
    const vyr::Turret* t = seat->MannedTurret();
    EXPECT_LT(engine::Angle(t->FiringDirection(), vyr::BasicSeat::cameraView.aimingDirection), 2.0f);
    EXPECT_EQ(t->WorkingGuns().front()->roundsFired, 0) << "no fire input, no fire";
    fire = 1.0f;
    Seconds(1.0f);
    EXPECT_GT(t->WorkingGuns().front()->roundsFired, 10);
    const engine::Vector3 eye = seat->HeadPosition(true);
    EXPECT_LT(engine::Distance(eye, t->FiringPosition()), 1.5f) << "the camera sits at the gun";
}

// A turret that is also the pilot's forward gun: while the player flies, its gunner
// swings it to the front and holds fire; it wants the seat until aligned, then lets go.
TEST_F(GunnerSeats, AMainGunTurretTurnsToTheFrontWhileThePlayerFlies)
{
    VyrAircraft* bomber = nullptr;
    vyr::GunnerSeat* seat = LoneHe111("Bombardier", bomber);
    ASSERT_NE(seat, nullptr);
    vyr::Turret* t = seat->MannedTurret();
    for (int i = 0; i < 60; ++i) {
        t->SetDirectionAuto(bomber->GetTransform().TransformDirection(engine::Normalized(engine::Vector3(0.4f, 0.0f, 1.0f))));
        t->Operate(false, false);
        Step(1);
    }
    seat->mainGun = true; // as a turret fighter's forward turret would be
    vyr::CrewMember::player = bomber->crew.front();
    EXPECT_EQ(seat->Priority(), 3);
    Seconds(3.0f);
    EXPECT_LT(engine::Angle(t->FiringDirection(), bomber->GetTransform().Forward()), 0.1f);
    EXPECT_EQ(seat->Priority(), -1);
    EXPECT_FALSE(t->IsFiring());
}

// Every gunner station of the shipped types mans a turret of its own aircraft whose
// guns are the gunner's, and each seat's eye is near its gun.
TEST_F(GunnerSeats, EveryShippedGunnerStationMansATurretWithGuns)
{
    struct Case {
        const char* aircraft;
        size_t stations;
    };
    int id = 0;
    for (const Case c : {Case{"aircraft/he111h3", 5}, Case{"aircraft/ju87b2", 1}, Case{"aircraft/defiant1", 1}}) {
        AirSquadron(id, c.aircraft, vyr::Game::Team::Axis, 1, 0.5f, {float(id) * 500.0f, 3000.0f, 0.0f}, 0.0f);
        ++id;
    }
    Fly("");
    id = 0;
    for (const Case c : {Case{"aircraft/he111h3", 5}, Case{"aircraft/ju87b2", 1}, Case{"aircraft/defiant1", 1}}) {
        SCOPED_TRACE(c.aircraft);
        VyrAircraft* a = Aircraft(id++, 0);
        ASSERT_NE(a, nullptr);
        const auto seats = a->Object().GetComponentsInChildren<vyr::GunnerSeat>();
        EXPECT_EQ(seats.size(), c.stations);
        for (vyr::GunnerSeat* seat : seats) {
            const vyr::Turret* t = seat->MannedTurret();
            ASSERT_NE(t, nullptr) << seat->Object().Name();
            ASSERT_FALSE(t->WorkingGuns().empty()) << seat->Object().Name();
            EXPECT_FALSE(seat->mainGun);
            EXPECT_GT(t->MuzzleVelocity(), 600.0f);
            EXPECT_LT(engine::Distance(seat->HeadPosition(true), t->FiringPosition()), 2.0f) << seat->Object().Name();
            // The MG 15s are fed from 75-round drums that their gunner changes from his store.
            for (vyr::Gun* g : t->WorkingGuns()) {
                if (g->gunPreset->designation.find("MG 15") == std::string::npos) continue;
                SCOPED_TRACE(g->Object().Name());
                EXPECT_NE(std::find(seat->reloadableGuns.begin(), seat->reloadableGuns.end(), g), seat->reloadableGuns.end());
                ASSERT_NE(g->magazine, nullptr);
                EXPECT_EQ(g->magazine->capacity, 75);
                ASSERT_NE(g->magStorage, nullptr);
                EXPECT_GT(g->magStorage->magsLeft, 0);
            }
        }
        EXPECT_TRUE(a->primaries.empty() == !a->card.forwardGuns);
    }
}

// The He 111's dorsal MG 15, fed from drums. The player holds the trigger and presses
// Reload whenever the drum runs dry: each change takes the empty drum off (it leaves the
// aircraft), puts a full one from the station's store on, and the gun fires again, until
// the store is empty and the gun falls silent. The artificial gunner changes an empty
// drum by itself, and does nothing when there is none to take.
TEST_F(GunnerSeats, TheGunnerChangesTheMG15sDrumsUntilHisStoreIsEmpty)
{
    VyrAircraft* bomber = nullptr;
    vyr::GunnerSeat* seat = LoneHe111("Dorsal Gunner", bomber);
    ASSERT_NE(seat, nullptr);
    vyr::Gun* gun = seat->MannedTurret()->WorkingGuns().front();
    ASSERT_TRUE(gun->magazine && gun->magStorage);
    gun->magStorage->magsLeft = 2;
    vyr::PlayerManager::SetPlayer(bomber->crew.at(2));
    ASSERT_EQ(vyr::CrewMember::player.Get(), CrewOf(*seat));
    vyr::GunnerSeat::playerInputs = [] { return vyr::GunnerSeat::PlayerInputs{1.0f, 0.0f, 0.0f}; };
    vyr::BasicSeat::cameraView.aimingDirection =
        bomber->GetTransform().TransformDirection(engine::Normalized(engine::Vector3(-0.4f, 0.5f, -0.8f)));
    int changes = 0;
    std::vector<engine::Ref<vyr::AmmoContainer>> emptied;
    for (int i = 0; i < 40 * 60; ++i) {
        if (gun->magazine && gun->magazine->ammo == 0 && !seat->handsBusy) {
            engine::Ref<vyr::AmmoContainer> drum(gun->magazine);
            seat->TryReload();
            if (seat->handsBusy) {
                ++changes;
                emptied.push_back(drum);
            }
        }
        Step(1);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(gun->roundsFired, 3 * 75) << "the first drum and the two from the store";
    EXPECT_EQ(gun->magStorage->magsLeft, 0);
    EXPECT_FALSE(seat->handsBusy);
    EXPECT_EQ(gun->AmmoCount(), 0);
    for (const auto& drum : emptied) EXPECT_EQ(drum.Get(), nullptr) << "an empty drum, changed, is gone";

    // The artificial gunner, from now on: an empty drum with none in store stays on...
    vyr::PlayerManager::Reset();
    vyr::CrewMember::player = nullptr;
    Seconds(2.0f);
    EXPECT_FALSE(seat->handsBusy);
    EXPECT_EQ(gun->AmmoCount(), 0);
    // ...and with a spare, it is changed for a full one.
    gun->magStorage->magsLeft = 1;
    Seconds(6.0f);
    EXPECT_FALSE(seat->handsBusy);
    EXPECT_EQ(gun->magStorage->magsLeft, 0);
    ASSERT_NE(gun->magazine, nullptr);
    EXPECT_EQ(gun->magazine->ammo, 75);
}

} // namespace
