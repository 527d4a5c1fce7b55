// The pure rules of the crew's body: which model to draw, the lean, the body's
// rotation, the sway and the head's look. The component (CrewAnimator.cpp) feeds them.

#include "crew/anim/CrewAnimator.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace vyr {

CrewAnimator::Model CrewAnimator::ChooseModel(bool playerCrew, bool inside, bool firstPersonModelOn)
{
    const bool m = playerCrew && inside;
    return Model{m && !firstPersonModelOn, m};
}

float CrewAnimator::Leaning(float headToSeat) { return engine::InverseLerp(standingButtHead, leaningButtHead, headToSeat); }

engine::Quaternion CrewAnimator::BodyRotation(const engine::Vector3& head, const engine::Vector3& seat,
                                              const engine::Vector3& upHint)
{
    // The look runs from the head down to the seat with the hint (ahead) as its up; a
    // quarter turn back about its x axis makes the body's up run from the seat to the
    // head and its forward the hint: AngleAxis(-90, x) takes y to -z and z to y.
    return engine::LookRotation(seat - head, upHint) * engine::AngleAxis(-90.0f, engine::kRight);
}

engine::Vector3 CrewAnimator::SwayTarget(const engine::Vector3& localAcceleration, float gravityY,
                                         const engine::Quaternion& aircraftRotation)
{
    if (!(gravityY < 0.0f)) return engine::Vector3(0.0f);
    engine::Vector3 v = localAcceleration / gravityY;
    v.y *= 0.5f;
    v = aircraftRotation * v;
    v += (aircraftRotation * engine::kUp - engine::kUp) * 4.0f;
    return engine::IsFinite(v) ? v : engine::Vector3(0.0f);
}

engine::Vector3 CrewAnimator::Compensate(const engine::Vector3& compensation, const engine::Vector3& v, float dt)
{
    const engine::Vector3 moved = engine::MoveTowards(compensation, v, swayRecovery * dt);
    return engine::ClampMagnitude(moved, engine::Magnitude(v));
}

engine::Vector3 CrewAnimator::HeadLook(const engine::Vector3& lookDirection, const engine::Vector3& seatForward,
                                       const engine::Quaternion& bodyRotation, bool dead)
{
    if (dead) return bodyRotation * (engine::kForward - engine::kUp * 2.0f);
    const engine::Vector3 local = engine::Inverse(bodyRotation) * (lookDirection + seatForward * 0.05f);
    return bodyRotation * engine::Vector3(local.x, pitchShare * local.y, std::fabs(local.z)) * 100.0f;
}

} // namespace vyr
