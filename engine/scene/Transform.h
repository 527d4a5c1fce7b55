#pragma once
// The position, rotation and scale of a scene object, relative to its parent.
// World values are computed on demand and cached until something above changes.
// Frame: left-handed, x right, y up, z forward. A negative scale mirrors points
// (TransformPoint, the drawing matrix); rotations ignore scale.

#include "engine/math/Types.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_[size_t(i)]; }
    Transform* Root();
    /// Index among the parent's children (or the scene's roots).
    int SiblingIndex() const;
    /// Finds a descendant by a "/"-separated path of names ("Wing/Aileron").
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& potentialParent) const;

    /// Re-parents; with worldPositionStays the world pose is kept. Null makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Local pose (relative to the parent).
    const Vector3& LocalPosition() const { return localPosition_; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    /// Local Euler angles in degrees, engine order (z, then x, then y).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);

    // World pose.
    Vector3 Position() const
    {
        UpdateWorld();
        return worldPosition_;
    }
    Quaternion Rotation() const
    {
        UpdateWorld();
        return worldRotation_;
    }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const;

    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;

    /// Local to world, with scale (the drawing matrix).
    const Matrix4& LocalToWorldMatrix() const
    {
        UpdateWorld();
        return localToWorld_;
    }
    Matrix4 WorldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f)); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Directions: rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    /// Vectors: rotation and scale.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& worldDelta);
    void Rotate(const Quaternion& localDelta);

    /// Bumped every time this transform's world pose may have changed.
    unsigned Version() const;
    /// Bumped only when this transform's own local pose (position, rotation, scale) or its
    /// parent is set: unlike Version, a move of an ancestor leaves it alone.
    unsigned LocalVersion() const { return localVersion_; }

private:
    friend class SceneObject;
    friend class Scene;

    /// The local pose changed: LocalVersion, then this and everything below is dirty.
    void LocalChanged();
    void MarkDirty();
    /// Brings the cached world pose up to date; the clean case is only a flag test, inline.
    void UpdateWorld() const
    {
        if (dirty_) ComputeWorld();
    }
    void ComputeWorld() const;
    void DetachFromParent();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};

    mutable bool dirty_ = true;
    mutable unsigned version_ = 0;
    unsigned localVersion_ = 0;
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Matrix4 localToWorld_{1.0f};
};

} // namespace engine
