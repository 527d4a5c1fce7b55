#pragma once
// BombardierSeat: the bomb-aiming station of a bomber. The player looks through a
// sight that swings fore and aft and sideways, reads the release angle computed
// for the ground speed and the height over the aimed ground, steers the yaw from
// the sight, picks how many bombs and at what interval, and starts a stick (the
// release sequence). Artificial bombardiers do not aim: a follower copies its
// leader's count and interval, works its bomb bay with the leader's, and starts
// its stick when the leader's starts, so a formation drops together. The station
// does this itself each frame unless the player sits in it, not only while its crew
// member occupies it: in a fight the He 111's bombardier mans the nose gun, and the
// stick must still go with the leader's.
//
// Sight angles are degrees from the vertical: 0 straight down, 90 the horizon
// ahead, negative aft.
//
// Release angle: atan(√(2h/g) × v / h), the angle from the vertical of the point
// a bomb released now would hit, air drag neglected (v the ground speed, h the
// height over the aimed ground). h is taken as at least minHeight: on the ground,
// or with a hill in the sight higher than the aircraft, the formula would divide by
// zero or take the root of a negative; the angle then tends to the horizon.
//
// The stick runs in the fixed step (the bombs leave in fixed steps): bomb n falls at
// the first step with elapsed ≥ n × interval, all at once with interval 0; the
// running flag clears at the first step after elapsed passes count × interval. A
// second start while one runs is ignored, and the seat's reset (the player entering
// or leaving it) lets a running stick finish rather than clearing its flag under
// it (which let a second stick start while the first still dropped).
//
// Steering: the player's rudder axis × maxYawInput becomes the aircraft's yaw after
// the aircraft has smoothed its commands (VyrAircraft::SteerFromSight), not a
// write into the commands that the smoothing would undo.
//
// Player input comes through `playerAxes`, installed by the player layer (pitch,
// roll, rudder, each −1…1); without it the sight holds still.

#include "crew/CrewSeat.h"

#include "engine/math/Types.h"

#include <array>
#include <functional>

namespace vyr {

class VyrAircraft;

class BombardierSeat : public CrewSeat {
public:
    static constexpr float minHeight = 1.0f; ///< m: the least height the release angle is computed for
    /// degrees: how far the sight turns towards the heading per frame.
    static constexpr float levelRate = 15.0f;

    // Template settings.
    float fov = 12.0f;            ///< degrees: the sight camera's field of view
    float maxAngle = 80.0f;       ///< degrees forward
    float minAngle = -20.0f;      ///< degrees aft
    float rotationSpeed = 10.0f;  ///< degrees/s at full input
    float maxSideAngle = 30.0f;   ///< degrees
    float maxYawInput = 0.3f;     ///< yaw command at full rudder
    std::array<int, 6> dropAmounts{1, 2, 4, 8, 16, 100};
    std::array<float, 5> dropIntervals{0.0f, 0.05f, 0.1f, 0.2f, 0.5f}; ///< s

    // Run-time state.
    float speedSetting = 97.22222f;     ///< m/s: ground speed the release angle is for
    float relativeAltSetting = 1000.0f; ///< m over the aimed ground
    float angle = 60.0f;                ///< degrees: the sight
    float dropAngle = 60.0f;            ///< degrees: the release angle
    float sideAngle = 0.0f;             ///< degrees
    int viewMode = 0;                   ///< 0 automatic, 1 free, 2 ground-stabilized
    int amountSelection = 0;
    int intervalSelection = 2;
    float targetAltitude = 0.0f;        ///< m: ground height where the sight meets the ground
    bool releaseSequence = false;       ///< a stick is running

    /// The player's (pitch, roll, rudder), each −1…1; set by the player layer.
    static inline std::function<engine::Vector3()> playerAxes;

    /// degrees: the release angle for height h (m, at least minHeight), ground speed v (m/s)
    /// and gravity g (m/s²).
    static float DropAngle(float h, float v, float g);
    /// degrees: the sight angle a ground-stabilized sight turns to after dt s at ground
    /// speed v over height h (its tangent falls by v × dt / h).
    static float StabilizedAngle(float angle, float dt, float v, float h);

    int Amount() const { return dropAmounts[size_t(amountSelection) % dropAmounts.size()]; }
    float Interval() const { return dropIntervals[size_t(intervalSelection) % dropIntervals.size()]; }
    /// Bombs released by the running (or last) stick.
    int Released() const { return released_; }

    void ToggleMode() { viewMode = (viewMode + 1) % 3; }
    void ToggleInterval() { intervalSelection = (intervalSelection + 1) % int(dropIntervals.size()); }
    void ToggleAmount() { amountSelection = (amountSelection + 1) % int(dropAmounts.size()); }
    /// Starts a stick (ignored while one runs).
    void StartReleaseSequence();

    int Priority() const override { return 1; }
    SeatInterface SeatUI() const override { return SeatInterface::Bombardier; }
    std::string Action() const override { return releaseSequence ? "Bombing" : "Aiming"; }
    void ResetSeat() override {}
    engine::Vector3 HeadPosition(bool player) const override;
    void PlayerUpdate(CrewMember& crew) override;
    void PlayerFixed(CrewMember& crew) override;
    /// Ground stabilization, any occupant; unless the player sits here, the follower's
    /// copy of its leader (FollowLeader), whichever station its crew member mans.
    void Update() override;
    /// The running stick.
    void FixedUpdate() override;

    /// Template fields: CrewSeat's and the settings above.
    static void DeclareFields(engine::FieldList& f);

private:
    VyrAircraft* Aircraft() const;
    void OrientSight();
    void FindTargetAltitude();
    /// A follower copies its leader's count and interval, works its bay with the leader's
    /// and starts its stick with the leader's; the leader itself (and a follower of a leader
    /// without a sight or bay) does nothing of it.
    void FollowLeader();

    int total_ = 0, released_ = 0, steps_ = 0;
    long playerFrame_ = -10; // the last frame the player sat here
    float interval_ = 0.0f;
};

} // namespace vyr
