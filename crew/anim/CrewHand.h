#pragma once
// CrewHand: one hand of a crew member's body (on the body's hand marker). Each frame
// the body's animator asks it to hold a grip (SetHandPose): the fingers close towards
// the grip's four poses at 5 per second, the hand travels towards the grip's target for
// this hand at 1.6 m/s and turns towards its rotation at 420° per second, and the body's
// inverse kinematics takes the result as this hand's goal at full weight. A hand
// switched to a grip 0.8 m away is there half a second later.
//
// Frames: handPos and handRot are kept in the body's frame (the marker's parent), so
// that a hand already on its grip stays there while the aircraft moves and rolls; the
// goal handed to the animator is world space.

#include "crew/HandGrip.h"

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <array>

namespace engine {
class FieldList;
class HumanoidAnimator;
class PoseAnimator;
enum class AvatarIKGoal;
}

namespace vyr {

class CrewHand : public engine::Component {
public:
    static constexpr float handSpeed = 1.6f;      ///< m/s
    static constexpr float handRotSpeed = 420.0f; ///< degrees per second
    static constexpr float fingerSpeed = 5.0f;    ///< poses per second

    bool rightHand = true; ///< which hand: the right one unless set

    // Run-time state.
    engine::PoseAnimator* animator = nullptr;     ///< the hand's finger animator, or null (SetFingerAnimator)
    engine::Vector3 handPos{0.0f};                ///< in the body's frame
    engine::Quaternion handRot{engine::kIdentityRotation}; ///< in the body's frame
    float grip = 0.0f, trigger = 0.0f, thumbDown = 0.0f, thumbIn = 0.0f; ///< current finger poses
    bool placed = false; ///< handPos and handRot hold a pose (the first grip is taken at once)

    /// The hand's finger animator (its "ThumbDown", "ThumbIn", "Grip" and "Trigger" looked
    /// up once), or null.
    void SetFingerAnimator(engine::PoseAnimator* fingers);
    /// The animator's goal for this hand.
    engine::AvatarIKGoal IkGoal() const;

    /// The fingers, then the hand towards `grip` over `dt`; the result is this hand's
    /// inverse-kinematics goal on `body`, weights 1, with the grip's hint for the elbow.
    void SetHandPose(engine::HumanoidAnimator& body, const HandGrip& grip, float dt);

    /// The finger poses towards the grip's by 5 × dt; true when one changed.
    bool StepFingers(const HandGrip& target, float dt);
    /// handPos and handRot towards a pose given in the body's frame, by at most 1.6 m/s
    /// and 420°/s over dt. The first call takes the pose at once.
    void StepTowards(const HandGrip::Pose& local, float dt);

    /// No template fields: the body builder sets the hand.
    static void DeclareFields(engine::FieldList&) {}

private:
    std::array<int, 4> fingerIds_{-1, -1, -1, -1}; // ThumbDown, ThumbIn, Grip, Trigger
};

} // namespace vyr
