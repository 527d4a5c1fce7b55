#pragma once
// CrewSeat: the seat base of the pilot, gunner and bombardier stations and of the
// parachutist. It adds the canopy over the seat (cockpit sound share), the seat's
// facing in the aircraft frame, the crosshair direction, the spotting state used
// by target picking and the magazine change of hand-fed guns.
//
// Seams for subsystems still to come:
//   - `visibility` (the field of view for spotting, made from the five sight sectors)
//     is set by the artificial occupant that spots (crew/ai); null otherwise. `target`
//     and `targetTr` are written by it.
//
// Hand-fed guns (`reloadableGuns`): the occupant changes a gun's magazine from its
// magStorage and cocks it by hand (Reload, a routine of the seat): the old magazine is
// taken off (0.4 s), carried to magTrash at 1 m/s (+ 0.5 s) and dropped, a new one taken
// from the storage, held 0.2 m to the seat's left (1 s), carried onto the gun and loaded
// (0.2 s) — the left hand holding each magazine that has a HandGrip, back at its rest
// after; then, when the gun must be cocked, the bolt is pulled (0.3 s, then the pull
// of Gun::PullBolt). A gun that only needs cocking (a jam, a magazine still holding
// rounds) is cocked without a storage; one that needs a magazine and has none to take
// ends at once and is tried again on later frames.
//
// Frames: `localDirection` is in the aircraft's (root's) frame, horizontal, unit;
// DefaultDirection and CrosshairDirection are world space.

#include "crew/BasicSeat.h"
#include "flight/HydraulicSystem.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace engine {
class Component;
class Transform;
}

namespace vyr {

class Gun;
class Visibility;
class VyrAircraft;

class CrewSeat : public BasicSeat {
public:
    static constexpr float magRemoveTime = 0.5f;  ///< unit: s
    static constexpr float magTravelSpeed = 1.0f; ///< unit: m/s
    /// m: how far ahead of the eye the crosshair is drawn by default.
    static constexpr float crosshairDistance = 500.0f;

    // Template settings.
    HydraulicSystem* canopy = nullptr; ///< the sliding canopy over this seat, or null
    float audioRatio = 0.3f;           ///< cockpit-sound share with the canopy open
    float closedRatio = 0.9f;          ///< cockpit-sound share with the canopy closed
    engine::SceneObject* magTrash = nullptr; ///< where spent magazines go; the seat itself when unset
    /// How well the occupant sees towards each sector, 0…1 (the field of view of `visibility`).
    float sightFront = 1.0f, sightSides = 1.0f, sightRear = 0.5f, sightTop = 1.0f, sightBottom = 0.0f;

    // Seams (see the banner).
    Visibility* visibility = nullptr;  ///< field of view for spotting, or null
    std::vector<Gun*> reloadableGuns;  ///< hand-fed guns this occupant can re-magazine

    // Run-time state.
    engine::Vector3 localDirection{0.0f, 0.0f, 1.0f}; ///< the seat's facing in the root's frame
    std::vector<engine::Ref<VyrAircraft>> spotted;    ///< enemies seen at the last spotting pass
    engine::Ref<VyrAircraft> target;                  ///< target of the artificial occupant
    engine::Transform* targetTr = nullptr;            ///< the target's transform, or null

    /// 0 without an aircraft; audioRatio without a canopy or with a disabled one; else
    /// Lerp(audioRatio, closedRatio, SmoothStart(1 − canopy state, 5)).
    float CockpitAudio() const override;
    /// Head direction, then (hands free) the magazine change of the first reloadable gun
    /// that must be reloaded.
    void AiUpdate(CrewMember& crew) override;
    /// 500 × DefaultDirection() (world, m ahead of the eye).
    virtual engine::Vector3 CrosshairDirection() const;

    /// localDirection in world space through the aircraft data's transform (the root's
    /// transform without air data).
    engine::Vector3 DefaultDirection() const;
    /// The player's Reload action: unless the hands are busy, the magazine change of the
    /// first reloadable gun still on this object that can be reloaded.
    void TryReload();
    /// The magazine change and cocking of `gun` (see the banner), run as a routine of this
    /// seat.
    engine::Routine Reload(Gun* gun);

    /// Seat set-up: default hands, localDirection from the seat's forward in the root's
    /// frame, magTrash and zoomedPOV defaults, empty spotting list.
    void InitializeFirstTime(VyrObject* vyrObj) override;

    /// Template fields: BasicSeat's, canopy, audioRatio, closedRatio, magTrash, the five
    /// sight sectors (sightFront, sightSides, sightRear, sightTop, sightBottom) and
    /// reloadableGuns.
    static void DeclareFields(engine::FieldList& f);

    /// The canopy while it still exists (it may leave with a torn-off part), or null.
    HydraulicSystem* Canopy() const;

private:
    /// The left hand onto the HandGrip of `thing` (a magazine), or back to its rest when
    /// `thing` is null or has none.
    void HoldLeft(engine::Component* thing);

    engine::Ref<HydraulicSystem> canopy_; // canopy, watched from the set-up on
};

} // namespace vyr
