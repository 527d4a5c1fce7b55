// A two-handed cockpit control under both scripted hands, in the shipped P-51D's cockpit:
// it acts only while both handles are held, on the hands' midpoint, and a finger-worked
// one lets go when either hand squeezes.

#include "VrSceneFixture.h"

#include "crew/HandGrip.h"
#include "vr/CockpitTwoHands.h"

#include <vector>

namespace vyrtest {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::XrHand;
using vyr::VyrVrRig;

/// Records what it is given.
class Crank : public vyr::CockpitTwoHands {
public:
    std::vector<Vector3> received;
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int released = 0;
    void VRInteraction(const Vector3& p, const Quaternion& q) override
    {
        received.push_back(p);
        rotation = q;
    }
    void OnRelease() override { ++released; }
    void Update() override { CockpitInteractableUpdate(); }
};

class TwoHands : public VrSceneFixture {
protected:
    // Handles 0.3 m apart across the cockpit, ahead of the pilot's chest (rig frame).
    const Vector3 first{0.15f, -0.3f, 0.35f}, second{-0.15f, -0.3f, 0.35f};

    void SetUp() override
    {
        VrSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        BuildVrScene();
        if (HasFatalFailure()) return;
        engine::Transform* panel = aircraft_->Object().GetTransform().Find("Cockpit Controls");
        ASSERT_NE(panel, nullptr);
        engine::SceneObject* node = scene->CreateObject("Crank");
        node->GetTransform().SetParent(panel, false);
        auto handle = [&](const char* name, const Vector3& at) {
            engine::SceneObject* g = scene->CreateObject(name);
            g->GetTransform().SetParent(&node->GetTransform(), false);
            g->GetTransform().SetLocalPosition(at);
            g->AddComponent<vyr::HandGrip>();
            return g;
        };
        crank = node->AddComponent<Crank>();
        crank->grip = handle("Grip", first);
        crank->secondGrip = handle("Second Grip", second);
        crank->EnableVR();
        ASSERT_EQ(crank->HandleCount(), 2);
    }

    /// Puts a hand at `p` (rig frame), closing the grip or the index finger.
    void Hand(XrHand hand, const Vector3& p, bool closed, bool index = false)
    {
        engine::XrHandState& s = headset.Hand(hand);
        s.pose.position = p;
        (index ? s.trigger : s.grip) = closed ? 1.0f : 0.0f;
    }

    Vector3 Rig(const Vector3& world) const { return rig->GetTransform().InverseTransformPoint(world); }

    Crank* crank = nullptr;
};

TEST_F(TwoHands, TheControlActsOnlyWhileBothHandlesAreHeldAndFollowsTheHandsMidpoint)
{
    // One hand on the second handle: it holds it, but the control does nothing yet.
    Hand(XrHand::Left, second, true);
    Frame();
    EXPECT_EQ(rig->handTarget[VyrVrRig::Left], crank);
    EXPECT_EQ(rig->handGrip[VyrVrRig::Left], crank->secondHandGrip) << "the left hand shows the second handle's pose";
    EXPECT_FALSE(crank->Held());
    EXPECT_TRUE(crank->received.empty());

    // The other hand on the first handle: held; the hands move together 5 cm forward.
    Hand(XrHand::Right, first, true);
    headset.Hand(XrHand::Right).pose.rotation = engine::AngleAxis(30.0f, engine::kUp);
    Frame();
    ASSERT_TRUE(crank->Held());
    EXPECT_EQ(rig->handGrip[VyrVrRig::Right], crank->CurrentGrip());
    Hand(XrHand::Right, first + Vector3(0.0f, 0.0f, 0.05f), true);
    Hand(XrHand::Left, second + Vector3(0.0f, 0.0f, 0.05f), true);
    Frame();
    ASSERT_FALSE(crank->received.empty());
    const Vector3 mid = Rig(crank->received.back());
    EXPECT_NEAR(mid.x, 0.0f, 1e-4f) << "the midpoint of the two hands";
    EXPECT_NEAR(mid.z, 0.40f, 1e-4f);
    EXPECT_NEAR(engine::Dot(crank->rotation * engine::kForward, rig->GetTransform().TransformDirection(
                                                                     engine::AngleAxis(30.0f, engine::kUp) * engine::kForward)),
                1.0f, 1e-4f)
        << "the first handle's hand gives the rotation";

    // Either hand opening lets the control go; the other still holds its handle.
    const size_t calls = crank->received.size();
    Hand(XrHand::Left, second, false);
    Frame();
    Frame();
    EXPECT_FALSE(crank->Held());
    EXPECT_EQ(crank->released, 1);
    EXPECT_EQ(crank->received.size(), calls) << "one hand alone works nothing";
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], crank);
}

TEST_F(TwoHands, AFingerWorkedOneIsLetGoWhenEitherHandSqueezes)
{
    crank->indexSelect = true;
    Hand(XrHand::Left, second, true, true);
    Hand(XrHand::Right, first, true, true);
    Frame();
    ASSERT_TRUE(crank->Held());
    headset.Hand(XrHand::Right).grip = 0.6f;
    Frame();
    EXPECT_TRUE(crank->Held()) << "a light squeeze keeps it";
    headset.Hand(XrHand::Right).grip = 0.8f;
    Frame();
    EXPECT_FALSE(crank->Held());
    EXPECT_EQ(rig->handTarget[VyrVrRig::Right], nullptr);
    EXPECT_EQ(rig->handTarget[VyrVrRig::Left], crank);
}

} // namespace
} // namespace vyrtest
