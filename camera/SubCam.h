#pragma once
// SubCam: one view of the player camera — a rule for where the camera rig stands
// (relative to an object, relative but level, fixed in the map, at the crew
// member's eyes, at the bombsight), a rule for its base direction, whether the rig
// takes the target's up direction and whether its rotation is smoothed. The
// player's look input is added on top by Rotation().
//
// The camera rig is PlayerCamera's; a SubCam only computes poses for it. It reads
// the player through PlayerCamera::subject and the look input through CamInputs.
// A view whose target is gone keeps the camera where it is (position) and looking
// where it looks (direction).
//
// Custom views (index 1 … 6) are read from the settings store under a name followed
// by the index ("camPosition3"); every stored value is checked, and one that is of
// the wrong type, not finite or out of range is reported naming its key and
// replaced by the default.

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <string>

namespace vyr {

class VyrObject;

class SubCam {
public:
    enum class CamPosition { ObjectRelative = 0, FlatRelative = 1, Free = 2, FirstPerson = 3, Bombsight = 4 };
    enum class CamDirection { ObjectRelative = 0, LookAt = 1, Free = 2, Game = 3, Bombsight = 4 };
    /// Which object is the player's.
    enum class PlayerIs { PosTarget = 0, DirTarget = 1, None = 2, Auto = 3 };

    /// Degrees: declared with the views, not used by them.
    static constexpr float minUp = 15.0f;
    /// Number of custom views.
    static constexpr int kCustomCount = 6;
    /// m: stored offsets and relative positions beyond this are refused.
    static constexpr float kMaxStoredDistance = 20000.0f;
    /// m: stored map points beyond this (from the map's origin, per axis) are refused.
    static constexpr float kMaxStoredWorld = 1.0e6f;

    int index = 1;               ///< custom view number (1 … 6) used in its settings keys
    bool smooth = false;         ///< the rig's rotation is smoothed
    engine::Ref<VyrObject> posTarget; ///< what the position refers to
    engine::Ref<VyrObject> dirTarget; ///< what the direction refers to
    CamPosition pos = CamPosition::Free;
    CamDirection dir = CamDirection::Free;
    PlayerIs player = PlayerIs::PosTarget;
    bool relativeRotation = false; ///< the rig takes the target's up direction
    bool freeResetting = false;    ///< a Free position is re-placed near its target when selected
    engine::Vector3 worldPos{0.0f};    ///< m, map's local space: the Free position
    engine::Vector3 relativePos{0.0f}; ///< m: the rig's point relative to the position target
    float tilt = 0.0f;                 ///< degrees about the view axis
    engine::Vector3 offset{0.0f};      ///< m: the camera node inside the rig (x, height, distance)

    SubCam() = default;
    /// A built-in view.
    SubCam(CamPosition pos, CamDirection dir, bool relativeRotation, PlayerIs player, bool smooth);
    /// Custom view number i (1 … 6), read from the settings store (defaults without one).
    explicit SubCam(int i);

    /// The player's object by `player`: a target, the player's current object (Auto) or none.
    VyrObject* Player() const;
    /// World, m: where the rig stands. For Auto, both targets become the player's object first.
    engine::Vector3 Position();
    /// World, unit: the base look direction.
    engine::Vector3 Direction();
    /// World, unit: the base up direction.
    engine::Vector3 Up() const;
    /// Looking along Direction() with up Up(), rolled by tilt.
    engine::Quaternion DefaultRotation();
    /// Look input turns relative to the base direction (true) or freely, keeping the horizon.
    bool RelativeLookAround() const;
    /// The rotation the rig heads for, from this frame's look input added to `rotations`
    /// (yaw, pitch in degrees; updated) or to `current`.
    engine::Quaternion Rotation(engine::Vector2& rotations, const engine::Quaternion& current);

    /// Called when the view is selected: a resetting Free view moves to its target.
    void Initialize();
    /// Reads every setting of custom view i from the store (see the banner).
    void LoadSettings(int i);
    /// Writes every setting back under this view's index and saves the store; the
    /// target keys are written only for aircraft targets.
    void SaveSettings() const;

    void SetTarget(VyrObject* object) { SetTarget(object, object); }
    void SetTarget(VyrObject* position, VyrObject* direction);

    /// The aircraft named by two stored integers (squadron, place; default 0), else the
    /// first aircraft of the first squadron, else null.
    static VyrObject* LoadAircraft(const std::string& squadTag, const std::string& wingTag);
    /// The settings key of a field of custom view i: name followed by the number.
    static std::string Key(const char* name, int i) { return std::string(name) + std::to_string(i); }

private:
    void ResolveAuto();
};

} // namespace vyr
