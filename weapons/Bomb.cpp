/*
 * Carries a bomb from its rack to its burst as a state machine stepped by FixedUpdate. Drop only
 * records the request; the next fixed step runs Release, then Fall until Arrive chooses between
 * Armed and Dud, and an armed bomb counts its fuze down to Burst. Several stages can pass within
 * one step, because each check follows the previous one. Dud and Burst are final.
 */
#include "weapons/Bomb.h"

#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void Bomb::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrPart::InitializeFirstTime(vyrObj);
    dropped = false;
}

void Bomb::Drop(float delayFuse, bool)
{
    // A second call must not change the fuze delay of a bomb already on its way.
    if (dropped) return;
    dropped = true;
    delayFuse_ = std::max(delayFuse, 0.0f);
}

void Bomb::FixedUpdate()
{
    if (!dropped || state_ == State::Dud || state_ == State::Burst) return;
    const float dt = GetScene().GetTime().fixedDeltaTime;
    if (!released_) Release();
    if (state_ == State::Falling) Fall(dt);
    // Tested after Fall, so a bomb that arrives in this step starts its countdown at once; with a
    // delay of 0 it bursts in the same step.
    if (state_ == State::Armed) {
        fuzeLeft_ -= dt;
        if (fuzeLeft_ > 0.0f) return;
        // Set before the burst, so that a further step before the piece is removed returns early
        // instead of detonating again.
        state_ = State::Burst;
        const engine::Vector3 at = GetTransform().Position();
        filler.Detonate(GetScene(), at, emptyMass);
        engine::SceneObject* piece = vyrObject ? &vyrObject->Object() : &Object();
        GetScene().Destroy(piece);
    }
}

void Bomb::Release()
{
    released_ = true;
    state_ = State::Falling;
    // The speed is taken while still attached and before the random push, so it is the carrier's
    // motion that decides whether an early arrival is a dud.
    const float speed = rb ? engine::Magnitude(rb->Velocity()) : 0.0f;
    safe_ = speed < safeSpeed;
    // Skipped when the bomb's own object already holds the complex, as there is then nothing to
    // leave.
    if (complex && &complex->Object() != &Object()) Detach();
    if (rb) {
        rb->SetVelocity(rb->Velocity() + engine::Random::Shared().InsideUnitSphere() * pushSpeed);
        rb->SetInertiaTensor(engine::Vector3(std::max(emptyMass, 1.0f)));
        rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
}

void Bomb::Fall(float dt)
{
    tFall_ += dt;
    if (!rb) return;
    const engine::Vector3 v = rb->Velocity();
    // Nose into the path, about the bomb's own up.
    if (const float speed = engine::Magnitude(v); speed > 0.1f) {
        engine::Transform& t = GetTransform();
        const engine::Quaternion want = engine::LookRotation(v / speed, t.Up());
        // The factor turns radians into degrees: a 0.02 s step allows about 0.57 degrees.
        const engine::Quaternion turned = engine::RotateTowards(rb->Rotation(), want, noseRate * dt * 57.29578f);
        rb->MoveRotation(turned);
        // The turn is steered directly, so spin picked up by the body is removed.
        rb->SetAngularVelocity(engine::Vector3(0.0f));
    }
    const engine::Vector3 p = GetTransform().Position();
    // The sea lies at height 0, so terrain below it counts as water surface; without data the
    // ground is 0 as well.
    const float ground = std::max(data ? data->TerrainHeight(p) : 0.0f, 0.0f);
    const float h = p.y - ground + v.y * dt;
    // One step at or above restSpeed restarts the count, so the top of a bounce does not add up to
    // lying still.
    still_ = engine::Magnitude(v) < restSpeed ? still_ + dt : 0.0f;
    if (h <= armHeight || still_ >= restTime || tFall_ >= maxFallTime) Arrive(ground, v.y);
}

void Bomb::Arrive(float ground, float verticalVelocity)
{
    engine::Vector3 p = GetTransform().Position();
    if (verticalVelocity < -plantSpeed && rb) {
        // Where its path meets the ground, a few metres on at the arming height.
        p += rb->Velocity() * std::max((p.y - ground) / -verticalVelocity, 0.0f);
        p.y = ground;
        rb->SetKinematic(true);
        rb->SetVelocity(engine::Vector3(0.0f));
        // Both are set, because the burst reads the transform, possibly within this same step. At
        // 60 m/s down from 3 m up, the point lies 0.05 s further along the path.
        rb->MovePosition(p);
        GetTransform().SetPosition(p);
    }
    impact_ = p;
    if (tFall_ < securityTimer && safe_) {
        state_ = State::Dud;
        engine::SceneObject* piece = vyrObject ? &vyrObject->Object() : &Object();
        GetScene().Destroy(piece, dudLifetime);
        return;
    }
    state_ = State::Armed;
    fuzeLeft_ = delayFuse_;
}

} // namespace vyr
