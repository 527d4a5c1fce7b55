#pragma once
// PoseAnimator: named float parameters that blend bone poses. Each bone it drives
// keeps the local pose it had when added (its rest); each parameter holds, for some
// bones, the local turn (and shift) that it gives at value 1. Advance sets every
// driven bone to
//     rotation = rest rotation × base × turn₁^v₁ × turn₂^v₂ …   (turnᵛ: slerp from identity by v)
//     position = rest position + base shift + shift₁ × v₁ + …
// with the parameters in the order they were added; a bone no parameter names keeps
// its rest (or base) pose. Values are not clamped: 0 is the rest, 1 the full pose.
//
// It is the finger animator of a hand ("ThumbDown", "ThumbIn", "Grip", "Trigger"
// curl the thumb, index and other fingers) and the pose stage of HumanoidAnimator
// ("Leaning" bends the seated body forward). A hand's PoseAnimator has no per-frame
// hook: its owner calls Advance when a value changed.
//
// Set-up (AddBone, AddParameter, AddKey, SetBase) allocates; ParameterId is a name
// search, meant to be called once. Advance, SetFloat and GetFloat never allocate.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

class PoseAnimator : public Component {
public:
    PoseAnimator() = default;

    /// Drives `bone` from now on, its current local pose being its rest. Returns its index;
    /// adding a bone twice returns the first index.
    int AddBone(Transform& bone);
    /// A new parameter (value `initial`), or the existing one of that name. Returns its id.
    int AddParameter(std::string name, float initial = 0.0f);
    /// At value 1 of `parameter`, `bone` (an AddBone index) turns by `turn` (local, applied
    /// after the rest and the base) and shifts by `shift` (parent frame, m).
    void AddKey(int parameter, int bone, const Quaternion& turn, const Vector3& shift = Vector3(0.0f));
    /// The pose every parameter starts from: `bone` turned by `turn` and shifted by `shift`.
    void SetBase(int bone, const Quaternion& turn, const Vector3& shift = Vector3(0.0f));

    /// The parameter's id, or -1 when there is none of that name.
    int ParameterId(std::string_view name) const;
    /// Ids out of range are ignored (set) or read as 0 (get).
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    int ParameterCount() const { return int(parameters_.size()); }

    int BoneCount() const { return int(bones_.size()); }
    Transform* DrivenBone(int index) const { return bones_[size_t(index)].transform; }

    /// Sets every driven bone from the parameters. `dt` (s) is the frame time, unused by the
    /// blend itself; subclasses run on it.
    virtual void Advance(float dt);

protected:
    /// The blend step alone.
    void ApplyPose();

private:
    struct Key {
        int parameter;
        Quaternion turn;
        Vector3 shift;
    };
    struct Bone {
        Transform* transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Quaternion baseTurn;
        Vector3 baseShift;
        std::vector<Key> keys; ///< in parameter order
    };
    struct Parameter {
        std::string name;
        float value;
    };

    std::vector<Bone> bones_;
    std::vector<Parameter> parameters_;
};

} // namespace engine
