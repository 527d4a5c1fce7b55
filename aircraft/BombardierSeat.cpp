/*
 * Runs the bomb sight and the stick of bombs. While the player sits here, PlayerUpdate sets the
 * sight angle, OrientSight turns the eye to it and FindTargetAltitude samples the ground on the
 * line of sight; that height feeds the next frame's relativeAltSetting, so the values settle over
 * several frames. Otherwise Update has FollowLeader copy the leader. A stick begun by
 * StartReleaseSequence then runs in FixedUpdate on its own step count.
 */
#include "aircraft/BombardierSeat.h"

#include "aircraft/VyrAircraft.h"

#include "core/ObjectData.h"
#include "crew/CrewMember.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

namespace {
constexpr float kDeg = 57.29578f;
}

// The fall time √(2h/g) times v is the forward travel, and its ratio to h is the tangent. With h
// 1000, v 97.2 and g 9.81 the fall takes 14.3 s and covers 1388 m, which gives about 54 degrees.
// The negated test on g also catches NaN.
float BombardierSeat::DropAngle(float h, float v, float g)
{
    h = std::max(h, minHeight);
    if (!(g > 0.0f)) return 90.0f;
    return std::atan(std::sqrt(2.0f * h / g) * v / h) * kDeg;
}

// At 45 degrees, 100 m/s and 1000 m, a step of 0.1 s lowers the tangent from 1 to 0.99 and so the
// angle to about 44.7.
float BombardierSeat::StabilizedAngle(float a, float dt, float v, float h)
{
    h = std::max(h, minHeight);
    return std::atan(std::tan(a / kDeg) - dt * v / h) * kDeg;
}

VyrAircraft* BombardierSeat::Aircraft() const { return aircraft; }

engine::Vector3 BombardierSeat::HeadPosition(bool) const { return EyePoint(defaultPOV); }

void BombardierSeat::StartReleaseSequence()
{
    if (releaseSequence) return;
    releaseSequence = true;
    // Count and interval are fixed here, so changing the selections during a stick affects only
    // the next one.
    total_ = Amount();
    interval_ = Interval();
    released_ = 0;
    steps_ = 0;
}

void BombardierSeat::FixedUpdate()
{
    if (!releaseSequence) return;
    const float dt = GetScene().GetTime().fixedDeltaTime;
    // With 4 bombs at 0.1 s and a step of 0.02 s, bombs fall at steps 0, 5, 10 and 15, and the
    // flag clears at step 21, the first one past 0.4 s.
    const float elapsed = float(steps_) * dt;
    const float length = interval_ * float(total_);
    // A hair of slack: the steps' sum of a fifth of a second is not exactly 0.2.
    constexpr float slack = 1e-4f;
    if (elapsed > length + slack) {
        releaseSequence = false;
        return;
    }
    VyrAircraft* a = Aircraft();
    while (released_ < total_ && (interval_ <= 0.0f || elapsed + slack >= float(released_) * interval_)) {
        if (a) VyrAircraft::DropBomb(*a);
        // Counted even without an aircraft; with interval 0 the count is all that ends the loop.
        ++released_;
    }
    ++steps_;
}

void BombardierSeat::Update()
{
    // The player's sight is his own; otherwise the station follows the leader even while
    // its crew member mans another station (the nose gun in a fight).
    const long frame = GetScene().GetTime().frameCount;
    // A mark from the previous frame still counts as the player, so the test holds even if this
    // runs before PlayerUpdate in a frame.
    if (playerFrame_ < frame - 1) FollowLeader();
    if (viewMode != 2) return;
    angle = StabilizedAngle(angle, GetScene().GetTime().deltaTime, speedSetting, relativeAltSetting);
    angle = engine::Clamp(angle, minAngle, maxAngle);
}

void BombardierSeat::PlayerUpdate(CrewMember& crew)
{
    BasicSeat::PlayerUpdate(crew);
    playerFrame_ = GetScene().GetTime().frameCount;
    const engine::Vector3 axes = playerAxes ? playerAxes() : engine::Vector3(0.0f);
    const float pitch = std::isfinite(axes.x) ? axes.x : 0.0f;
    const float roll = std::isfinite(axes.y) ? axes.y : 0.0f;
    const float dt = GetScene().GetTime().deltaTime;
    dropAngle = DropAngle(relativeAltSetting, speedSetting, engine::Magnitude(engine::Physics::Gravity()));
    if (data) {
        speedSetting = data->gsp.Get();
        relativeAltSetting = data->altitude.Get() - targetAltitude;
    }
    switch (viewMode) {
    case 0:
        angle = dropAngle;
        sideAngle = 0.0f;
        break;
    case 1:
        angle += pitch * dt * rotationSpeed;
        sideAngle += roll * dt * rotationSpeed;
        break;
    default:
        angle += pitch * dt * rotationSpeed;
        sideAngle = 0.0f;
        break;
    }
    angle = engine::Clamp(angle, minAngle, maxAngle);
    sideAngle = engine::Clamp(sideAngle, -maxSideAngle, maxSideAngle);
    OrientSight();
    FindTargetAltitude();
    if (vyrObject) headLookDirection = -vyrObject->GetTransform().Up();
}

void BombardierSeat::OrientSight()
{
    if (!zoomedPOV || !vyrObject) return;
    engine::Transform& eye = zoomedPOV->GetTransform();
    // Starting afresh each frame makes levelRate a limit on the whole correction: an eye resting
    // 10 degrees off level is fully levelled, one 20 degrees off keeps 5.
    eye.SetLocalRotation(engine::kIdentityRotation);
    engine::Vector3 heading = vyrObject->GetTransform().Forward();
    heading.y = 0.0f;
    if (engine::SqrMagnitude(heading) > 1e-6f) {
        const engine::Quaternion level = engine::LookRotation(engine::Normalized(heading), engine::kUp);
        eye.SetRotation(engine::RotateTowards(eye.Rotation(), level, levelRate));
    }
    const engine::Quaternion r = eye.Rotation();
    // An angle of 90 leaves the eye on the heading, and 0 pitches it straight down. The side swing
    // is then about the eye's own tilted up axis.
    eye.SetRotation(r * engine::AngleAxis(90.0f - angle, engine::kRight) * engine::AngleAxis(sideAngle, engine::kUp));
}

void BombardierSeat::FindTargetAltitude()
{
    if (!zoomedPOV || !data) return;
    const engine::Transform& eye = zoomedPOV->GetTransform();
    const engine::Vector3 dir = eye.Forward();
    if (!(dir.y < 0.0f)) {
        targetAltitude = 0.0f;
        return;
    }
    const engine::Vector3 from = eye.Position();
    // Meets the line of sight with a level plane at the last known ground height, then takes the
    // terrain height there as the next guess. From 1100 m with ground at 100 and dir.y -0.5, t is
    // 2000 m. A negative t, with the ground guess above the eye, samples directly below the eye
    // instead.
    const float t = (from.y - targetAltitude) / -dir.y;
    targetAltitude = data->TerrainHeight(from + dir * std::max(t, 0.0f));
}

void BombardierSeat::PlayerFixed(CrewMember& crew)
{
    BasicSeat::PlayerFixed(crew);
    const engine::Vector3 axes = playerAxes ? playerAxes() : engine::Vector3(0.0f);
    const float rudder = std::isfinite(axes.z) ? engine::Clamp(axes.z, -1.0f, 1.0f) : 0.0f;
    if (VyrAircraft* a = Aircraft()) a->SteerFromSight(-rudder * maxYawInput);
}

void BombardierSeat::FollowLeader()
{
    VyrAircraft* a = Aircraft();
    if (!a || !a->squadron || a->squadron->aircrafts.empty()) return;
    VyrAircraft* leader = a->squadron->aircrafts.front().Get();
    if (!leader || leader == a || leader->destroyed) return;
    // The leader may have no sight or no bay (a mixed squadron): copy only what it has.
    if (BombardierSeat* sight = leader->bombSight) {
        // The selections must be copied before the start below, which reads them once for the
        // whole stick.
        intervalSelection = sight->intervalSelection;
        amountSelection = sight->amountSelection;
        if (sight->releaseSequence && !releaseSequence) StartReleaseSequence();
    }
    if (leader->bombBay && a->bombBay && leader->bombBay->Commanded() != a->bombBay->Commanded())
        VyrAircraft::SetBombBay(*a);
}

void BombardierSeat::DeclareFields(engine::FieldList& f)
{
    CrewSeat::DeclareFields(f);
    f.Add("fov", &BombardierSeat::fov, engine::FieldRange::Between(1, 120));
    f.Add("maxAngle", &BombardierSeat::maxAngle, engine::FieldRange::Between(0, 90));
    f.Add("minAngle", &BombardierSeat::minAngle, engine::FieldRange::Between(-90, 0));
    f.Add("rotationSpeed", &BombardierSeat::rotationSpeed, engine::FieldRange::NonNegative(360));
    f.Add("maxSideAngle", &BombardierSeat::maxSideAngle, engine::FieldRange::NonNegative(90));
    f.Add("maxYawInput", &BombardierSeat::maxYawInput, engine::FieldRange::NonNegative(1));
}

} // namespace vyr
