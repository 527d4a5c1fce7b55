#include "engine/scene/Transform.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/quaternion.hpp>

namespace engine {

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::SiblingIndex() const
{
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return int(it - parent_->children_.begin());
    }
    const auto& roots = owner_.GetScene().Roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (&roots[i]->GetTransform() == this) return int(i);
    return -1;
}

Transform* Transform::Find(const std::string& path) const
{
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_.Name() == name) {
                next = c;
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform& potentialParent) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &potentialParent) return true;
    return false;
}

void Transform::DetachFromParent()
{
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == parent_) return;
    assert(!(parent && parent->IsChildOf(*this)) && "SetParent would make a cycle");
    if (parent && parent->IsChildOf(*this)) return;

    const bool wasActive = owner_.ActiveInHierarchy();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    Scene& scene = owner_.GetScene();
    if (!parent_) scene.RemoveRoot(owner_);
    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.AddRoot(owner_);

    if (worldPositionStays) {
        if (parent_) {
            localRotation_ = glm::inverse(parent_->Rotation()) * worldRot;
            const Vector3 ps = parent_->LossyScale();
            localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                  ps.z != 0 ? worldScale.z / ps.z : 0.0f);
            localPosition_ = parent_->InverseTransformPoint(worldPos);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    LocalChanged();
    owner_.OnHierarchyChanged(wasActive);
}

void Transform::SetLocalPosition(const Vector3& p)
{
    localPosition_ = p;
    LocalChanged();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    localRotation_ = glm::normalize(q);
    LocalChanged();
}

void Transform::SetLocalScale(const Vector3& s)
{
    localScale_ = s;
    LocalChanged();
}

Vector3 Transform::LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e.x, e.y, e.z)); }

void Transform::LocalChanged()
{
    ++localVersion_;
    MarkDirty();
}

void Transform::MarkDirty()
{
    // Children below an already dirty transform are dirty too: stop there.
    if (dirty_) {
        ++version_;
        return;
    }
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::ComputeWorld() const
{
    // T·R·S written out: the rotation's columns scaled, the translation last. Every term a
    // general 4×4 product would add is an exact zero here, so the result is the same.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Vector3 c0 = r[0] * localScale_.x;
    const Vector3 c1 = r[1] * localScale_.y;
    const Vector3 c2 = r[2] * localScale_.z;
    if (parent_) {
        parent_->UpdateWorld();
        // Affine times affine: the bottom rows are (0 0 0 1); the same sums in the same order.
        const Matrix4& p = parent_->localToWorld_;
        localToWorld_[0] = p[0] * c0.x + p[1] * c0.y + p[2] * c0.z;
        localToWorld_[1] = p[0] * c1.x + p[1] * c1.y + p[2] * c1.z;
        localToWorld_[2] = p[0] * c2.x + p[1] * c2.y + p[2] * c2.z;
        localToWorld_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_[0] = Vector4(c0, 0.0f);
        localToWorld_[1] = Vector4(c1, 0.0f);
        localToWorld_[2] = Vector4(c2, 0.0f);
        localToWorld_[3] = Vector4(localPosition_, 1.0f);
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vector3(localToWorld_[3]);
    dirty_ = false;
}

unsigned Transform::Version() const { return version_; }

Vector3 Transform::LossyScale() const
{
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& p)
{
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    LocalChanged();
}

void Transform::SetRotation(const Quaternion& q)
{
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    LocalChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    LocalChanged();
}

Vector3 Transform::EulerAngles() const { return engine::EulerAngles(Rotation()); }

Vector3 Transform::Forward() const { return Rotation() * kForward; }
Vector3 Transform::Up() const { return Rotation() * kUp; }
Vector3 Transform::Right() const { return Rotation() * kRight; }

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    // Undo each level (rotation and scale) without a general matrix inverse, which
    // is both slower and less exact for the usual rigid poses.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    local = glm::inverse(localRotation_) * (local - localPosition_);
    return Vector3(localScale_.x != 0 ? local.x / localScale_.x : 0.0f,
                   localScale_.y != 0 ? local.y / localScale_.y : 0.0f,
                   localScale_.z != 0 ? local.z / localScale_.z : 0.0f);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const
{
    return InverseTransformPoint(Position() + v) - InverseTransformPoint(Position());
}

void Transform::Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
void Transform::Rotate(const Quaternion& localDelta) { SetLocalRotation(localRotation_ * localDelta); }

} // namespace engine
