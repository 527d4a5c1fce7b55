#include "engine/anim/PoseAnimator.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// turn^v: the turn's own axis and angle scaled by v (v may leave [0, 1]).
Quaternion Scaled(const Quaternion& turn, float v)
{
    if (v == 1.0f) return turn;
    if (v == 0.0f) return kIdentityRotation;
    return SlerpUnclamped(kIdentityRotation, turn, v);
}

} // namespace

int PoseAnimator::AddBone(Transform& bone)
{
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].transform == &bone) return int(i);
    bones_.push_back({&bone, bone.LocalPosition(), bone.LocalRotation(), kIdentityRotation, Vector3(0.0f), {}});
    return int(bones_.size()) - 1;
}

int PoseAnimator::AddParameter(std::string name, float initial)
{
    const int existing = ParameterId(name);
    if (existing >= 0) return existing;
    parameters_.push_back({std::move(name), initial});
    return int(parameters_.size()) - 1;
}

void PoseAnimator::AddKey(int parameter, int bone, const Quaternion& turn, const Vector3& shift)
{
    if (parameter < 0 || parameter >= ParameterCount() || bone < 0 || bone >= BoneCount()) return;
    auto& keys = bones_[size_t(bone)].keys;
    const auto at = std::upper_bound(keys.begin(), keys.end(), parameter,
                                     [](int p, const Key& k) { return p < k.parameter; });
    keys.insert(at, Key{parameter, Normalized(turn), shift});
}

void PoseAnimator::SetBase(int bone, const Quaternion& turn, const Vector3& shift)
{
    if (bone < 0 || bone >= BoneCount()) return;
    bones_[size_t(bone)].baseTurn = Normalized(turn);
    bones_[size_t(bone)].baseShift = shift;
}

int PoseAnimator::ParameterId(std::string_view name) const
{
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

void PoseAnimator::SetFloat(int id, float value)
{
    if (id < 0 || id >= ParameterCount()) return;
    // A NaN from upstream would spread into every bone it keys; hold the last value instead.
    if (!std::isfinite(value)) return;
    parameters_[size_t(id)].value = value;
}

float PoseAnimator::GetFloat(int id) const
{
    if (id < 0 || id >= ParameterCount()) return 0.0f;
    return parameters_[size_t(id)].value;
}

void PoseAnimator::Advance(float /*dt*/) { ApplyPose(); }

void PoseAnimator::ApplyPose()
{
    for (Bone& b : bones_) {
        Quaternion rotation = b.restRotation * b.baseTurn;
        Vector3 position = b.restPosition + b.baseShift;
        for (const Key& k : b.keys) {
            const float v = parameters_[size_t(k.parameter)].value;
            rotation = rotation * Scaled(k.turn, v);
            position += k.shift * v;
        }
        b.transform->SetLocalPosition(position);
        b.transform->SetLocalRotation(Normalized(rotation));
    }
}

} // namespace engine
