#pragma once
// The physics world's side of a Collider: its built shape (kept while the
// collider is off, so switching it on again is cheap) and where it lives now.

#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTag.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>
#include <string>

namespace engine {

struct Collider::State {
    enum class Mode : uint8_t { Off, Child, Follower, Wheel };

    explicit State(Collider& owner) : owner(owner) {}

    Collider& owner;

    // The shape, built on first use and after a settings change.
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.0f;
    Vector3 centroid{0.0f};
    Vector3 offset{0.0f};
    bool built = false;
    bool refused = false;          ///< the settings made no shape: stays off
    std::string refusal;           ///< why, for the report
    mutable bool reported = false; ///< an error about this collider was logged

    // Where it lives.
    Mode mode = Mode::Off;
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;     ///< attached body (any mode), or null
    int listIndex = -1;            ///< index in the body's children, or the world's followers / wheels
    std::unique_ptr<btCollisionObject> object; ///< a follower's own object
    physics::ObjectTag tag;
    btTransform poseInBody = btTransform::getIdentity(); ///< child: shape pose in the body object's frame
    unsigned transformVersion = 0;
    bool versionValid = false;
    /// Child: PathVersion when poseInBody was last checked, and the body's scale then.
    unsigned pathVersion = 0;
    Vector3 bodyScale{1.0f};

    /// The shape's pose in world space from the object's transform.
    btTransform WorldShapePose() const;
    /// The shape's pose relative to the body object's frame, from the transforms.
    btTransform PoseInBodyObject(const Rigidbody& body) const;
    /// Sum of the local versions from the collider's transform up to (not including) the
    /// body's: it changes whenever the pose within the body may have changed, and not when
    /// the body as a whole moves. A re-parent re-adds the collider, so the path is fixed.
    unsigned PathVersion(const Rigidbody& body) const;
    /// Builds the shape now when needed; false when the settings are refused.
    bool EnsureShape();
    void DropShape();
};

} // namespace engine
