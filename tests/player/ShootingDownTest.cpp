// The player shoots a Bf 109 down as a new player would: in the flying scene the game
// builds, the P-51D 250 m behind a Bf 109 flying straight, the fire key held while the
// sight stays on it. The rounds come from the real guns through the real key; the
// Bf 109 must come apart or lose its pilot within a few seconds of fire.

#include "FlyingSceneFixture.h"

#include "aircraft/Squadron.h"
#include "core/ObjectData.h"
#include "core/VyrModule.h"
#include "crew/CrewMember.h"
#include "crew/CrewSeat.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

namespace vyrtest {
namespace {

using vyr::VyrAircraft;

class ShootingDown : public FlyingSceneFixture {
protected:
    static void Launch(VyrAircraft& a, const engine::Vector3& at, const engine::Quaternion& heading, float speed)
    {
        a.rb->MovePosition(at);
        a.rb->MoveRotation(heading);
        a.GetTransform().SetPositionAndRotation(at, heading);
        a.rb->SetVelocity(heading * engine::kForward * speed);
        a.rb->SetAngularVelocity(engine::Vector3(0.0f));
        a.data->ResetVelocityHistory();
        if (a.gear) a.gear->SetInstant(false);
        VyrAircraft::SetThrottle(a, 0.8f);
        VyrAircraft::SetEngines(a, true, true);
    }

    VyrAircraft* Foe() const
    {
        for (const auto& s : vyr::Game::squadrons)
            for (const auto& ref : s->aircrafts)
                if (VyrAircraft* a = ref.Get(); a && a->Object().Tag() != aircraft_->Object().Tag()) return a;
        return nullptr;
    }

    // The player keeps his sight on the target: the aircraft is turned so that the sight
    // line (the seat's default direction) runs through the target's centre, and held there
    // (no turning left over from the step before to swing the guns off it).
    void HoldSightOn(const VyrAircraft& target)
    {
        const vyr::CrewMember* pilot = vyr::PlayerManager::Crew();
        const vyr::CrewSeat* seat = pilot ? pilot->Seat() : nullptr;
        if (!seat) return;
        engine::Transform& t = aircraft_->GetTransform();
        const engine::Vector3 sightLocal = t.InverseTransformDirection(engine::Normalized(seat->CrosshairDirection()));
        const engine::Vector3 to = engine::Normalized(target.GetTransform().Position() - pilot->GetTransform().Position());
        const engine::Quaternion turn = engine::FromToRotation(t.Rotation() * sightLocal, to);
        const engine::Quaternion r = engine::Normalized(turn * t.Rotation());
        aircraft_->rb->MoveRotation(r);
        t.SetRotation(r);
        aircraft_->rb->SetAngularVelocity(engine::Vector3(0.0f));
    }

    // Anything that a shoot-down means: destroyed, a part that matters gone, the pilot dead.
    static bool ShotDown(const VyrAircraft& a)
    {
        if (a.destroyed || !a.hasPilot) return true;
        for (const vyr::VyrModule* m : a.Object().GetComponentsInChildren<vyr::VyrModule>())
            if (m->ripped) return true;
        return false;
    }
};

TEST_F(ShootingDown, TheFireKeyBringsDownABf109FlyingStraightAhead)
{
    BuildScene();
    VyrAircraft* foe = Foe();
    ASSERT_NE(foe, nullptr);
    const engine::Quaternion north = engine::Euler(0.0f, 0.0f, 0.0f);
    const engine::Vector3 start = aircraft_->GetTransform().Position() + engine::Vector3(0.0f, 1500.0f, 0.0f);
    Launch(*aircraft_, start, north, 140.0f);
    Frame();

    // The Bf 109 where the sight points, 250 m out, flying the same way.
    const vyr::CrewMember* pilot = vyr::PlayerManager::Crew();
    ASSERT_NE(pilot, nullptr);
    const vyr::CrewSeat* seat = pilot->Seat();
    ASSERT_NE(seat, nullptr);
    const engine::Vector3 sight = engine::Normalized(seat->CrosshairDirection());
    Launch(*foe, pilot->GetTransform().Position() + sight * 250.0f, north, 140.0f);
    Frame();

    Key(SDL_SCANCODE_1, true);
    int frames = 0;
    for (; frames < 8 * 60 && !ShotDown(*foe); ++frames) {
        HoldSightOn(*foe);
        Frame();
    }
    Key(SDL_SCANCODE_1, false);
    Frame();
    EXPECT_TRUE(ShotDown(*foe)) << "after " << frames / 60.0f << " s of fire";
    EXPECT_FALSE(aircraft_->destroyed);
}

} // namespace
} // namespace vyrtest
