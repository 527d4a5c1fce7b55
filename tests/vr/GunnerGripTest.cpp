// A gunner's station in VR on the shipped bombers and turret fighter: the player moves to
// the gunner's seat, takes the pistol grip fitted on his turret, and the turret turns
// where the hand points it within its own limits and fires on the trigger.

#include "VrSceneFixture.h"

#include "aircraft/GunnerSeat.h"
#include "crew/CrewMember.h"
#include "vr/GimbalMount.h"
#include "weapons/Gun.h"
#include "weapons/Turret.h"
#include "weapons/TurretMounts.h"

#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace vyrtest {
namespace {

using engine::Vector3;
using engine::XrHand;

float AngleBetween(const Vector3& a, const Vector3& b)
{
    return glm::degrees(std::acos(std::clamp(engine::Dot(engine::Normalized(a), engine::Normalized(b)), -1.0f, 1.0f)));
}

class GunnerGrip : public VrSceneFixture {
protected:
    /// The player in the seat that mans the turret named `turretName`, in VR.
    void ManTurret(const std::string& aircraft, const char* turretName)
    {
        BuildVrScene(aircraft);
        if (HasFatalFailure()) return;
        // As `vyr play --vr` plays: the player's crew member leaves the seat to the hands.
        vyr::GameState::device = vyr::GameState::Device::VR;
        for (vyr::CrewMember* crew : aircraft_->crew)
            for (size_t i = 0; crew && i < crew->seats.size(); ++i)
                if (auto* s = dynamic_cast<vyr::GunnerSeat*>(crew->seats[i]);
                    s && s->MannedTurret() && s->MannedTurret()->Object().Name() == turretName) {
                    seat = s;
                    vyr::PlayerManager::SetPlayer(crew);
                    vyr::PlayerManager::SetSeat(int(i));
                }
        ASSERT_NE(seat, nullptr) << turretName;
        Frame();
        ASSERT_EQ(vyr::PlayerManager::Crew()->Seat(), seat);
        turret = seat->MannedTurret();
        for (vyr::GimbalMount* m : aircraft_->Object().GetComponentsInChildren<vyr::GimbalMount>())
            if (m->turret == turret) mount = m;
        ASSERT_NE(mount, nullptr) << "a grip fitted on " << turretName;
        ASSERT_TRUE(mount->VrEnabled());
        ASSERT_EQ(rig->GetTransform().Parent(), &seat->defaultPOV->GetTransform()) << "the rig sits at the gunner's eyes";
        const Vector3 reach = RigPoint(mount->GripPosition());
        EXPECT_LT(engine::Magnitude(reach), 0.8f) << "the grip is within the gunner's reach";
    }

    Vector3 RigPoint(const Vector3& world) const { return rig->GetTransform().InverseTransformPoint(world); }

    /// The right hand closes on the grip and then moves `offset` (world) from it; `frames` later.
    void Point(const Vector3& offset, int frames)
    {
        const Vector3 grip = mount->GripPosition();
        HandAt(XrHand::Right, RigPoint(grip), true); // held already, or an open hand closing
        Frame();
        ASSERT_TRUE(mount->Held());
        HandAt(XrHand::Right, RigPoint(grip + offset), true);
        for (int i = 0; i < frames; ++i) Frame();
    }

    /// Where the hand commands: from the hand through the pivot, the grip's drop taken out.
    Vector3 Commanded() const
    {
        const engine::Transform& t = mount->GetTransform();
        return (t.Position() - rig->HandPosition(vyr::VyrVrRig::Right)) + t.Rotation() * mount->pistolGripOffset;
    }

    int RoundsFired() const
    {
        int n = 0;
        for (vyr::Gun* g : turret->WorkingGuns()) n += g->roundsFired;
        return n;
    }

    /// The holding hand's trigger fires the turret's guns.
    void FireHeld()
    {
        const int fired = RoundsFired();
        headset.Hand(XrHand::Right).trigger = 1.0f;
        for (int i = 0; i < 30; ++i) Frame();
        headset.Hand(XrHand::Right).trigger = 0.0f;
        for (int i = 0; i < 5; ++i) Frame(); // the rounds already cycling leave
        EXPECT_GT(RoundsFired(), fired) << "the trigger fires the turret's guns";
        const int after = RoundsFired();
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(RoundsFired(), after) << "the trigger let go, the guns stop";
    }

    /// The hand right of the grip and a little below it.
    Vector3 HandRightAndLow() const { return mount->GetTransform().Right() * 0.12f - mount->GetTransform().Up() * 0.1f; }

    vyr::GunnerSeat* seat = nullptr;
    vyr::Turret* turret = nullptr;
    vyr::GimbalMount* mount = nullptr;
};

TEST_F(GunnerGrip, TheHe111sBeamGunnerPointsHisBallMountWithinItsConeAndFires)
{
    ManTurret("aircraft/he111h3", "Beam Gun Mount R");
    if (HasFatalFailure()) return;
    const Vector3 rest = turret->FiringDirection();
    const Vector3 side = mount->GetTransform().Right(), up = mount->GetTransform().Up();
    // The hand right of the grip and below it: the guns swing left and up, to where the
    // line from the hand through the pivot points, and stay there (the grip comes to the hand).
    Point(HandRightAndLow(), 120);
    const Vector3 aimed = turret->FiringDirection();
    EXPECT_LT(engine::Dot(aimed, side), engine::Dot(rest, side) - 0.2f) << "hand right, guns left";
    EXPECT_GT(engine::Dot(aimed, up), engine::Dot(rest, up) + 0.2f) << "hand low, guns up";
    EXPECT_LT(AngleBetween(aimed, Commanded()), 3.0f) << "the guns point along the hand's line";
    FireHeld();
    if (HasFatalFailure()) return;

    // Let go, the ball stays where the hand left it (the gunner's hands are not there to move it).
    HandAt(XrHand::Right, RigPoint(mount->GripPosition()), false);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(mount->Held());
    EXPECT_LT(AngleBetween(turret->FiringDirection(), aimed), 1.0f);

    // Far down (the hand high above the grip): the ball stops at its cone.
    auto* ball = dynamic_cast<vyr::GimbalTurret*>(turret);
    ASSERT_NE(ball, nullptr);
    Point(up * 0.6f, 180);
    float widest = 0.0f;
    for (float theta = 0.0f; theta < 360.0f; theta += 5.0f) widest = std::max(widest, ball->MaxAlpha(theta));
    const engine::Transform& socket = *ball->rotator->GetTransform().Parent();
    const float deflection = AngleBetween(ball->rotator->GetTransform().Forward(), socket.Forward());
    EXPECT_LE(deflection, widest + 0.5f) << "within the ball's cone";
    EXPECT_GT(AngleBetween(turret->FiringDirection(), Commanded()), 5.0f) << "short of where the hand points";
}

TEST_F(GunnerGrip, TheDefiantsGunnerTurnsHisRingWhileTheHandPushesTheGripAndIsHeldAboveTheDepressionLimit)
{
    ManTurret("aircraft/defiant1", "Turret");
    if (HasFatalFailure()) return;
    auto* ring = dynamic_cast<vyr::DoubleAxisTurret*>(turret);
    ASSERT_NE(ring, nullptr);
    // The gunner rides the ring: his hand turns with it, so a hand held right of the grip
    // keeps the ring turning left (a rate), and the guns come up toward the hand's line.
    const float elevation = ring->elevationAngle;
    Point(HandRightAndLow(), 30);
    const float t1 = ring->traverseAngle;
    for (int i = 0; i < 30; ++i) Frame();
    const float t2 = ring->traverseAngle;
    EXPECT_LT(t1, -5.0f) << "hand right, the ring turns left";
    EXPECT_LT(t2, t1 - 5.0f) << "and goes on turning while the hand stays there";
    EXPECT_GT(ring->elevationAngle, elevation + 3.0f) << "hand low, guns up";
    FireHeld();
    if (HasFatalFailure()) return;

    // Back on the grip's line, the ring stops.
    HandAt(XrHand::Right, RigPoint(mount->GripPosition()), true);
    for (int i = 0; i < 5; ++i) Frame();
    const float stopped = ring->traverseAngle;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(ring->traverseAngle, stopped, 1.0f) << "the hand back at the grip holds the ring";

    // The hand high above the grip points the guns steeply down into the fuselage: the
    // turret holds them at its lowest elevation there.
    Point(mount->GetTransform().Up() * 0.6f, 120);
    EXPECT_GE(ring->elevationAngle, ring->MinDepression(ring->traverseAngle) - 0.5f);
    EXPECT_GT(AngleBetween(turret->FiringDirection(), Commanded()), 5.0f) << "short of where the hand points";
}
} // namespace
} // namespace vyrtest
