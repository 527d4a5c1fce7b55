#pragma once
// Parachute: the object a crew member becomes when it jumps — a complex spawned
// from a template (a small body, the jumper's CrewSeat, a collider) that falls
// under the drag of its canopy.
//
// TriggerParachute hands the jumper over: the parachute takes the aircraft's
// velocity + 5 m/s along its up and its side's tag; the crew member moves under the
// seat's parent, keeps that seat as its only one, and leaves the aircraft
// (OnPartDetach). For the player's crew member `playerJumped` is raised so the
// player manager and camera can follow.
//
// Each fixed step the canopy grows towards `radius` at 0.5 m/s, drag acts at
// `dragPoint` (ComputeDrag with the object's true airspeed and density, surface
// π trueRadius², coefficient dragCoeff), and the object turns by rotationSpeed about
// its up. Once the height above ground falls below −feetGroundOffset it lands for
// good: kinematic, placed at ground height − feetGroundOffset, heading only.
//
// The jumper leaves from inside the aircraft's hull: the parachute's colliders stay
// off for `clearTime` after the jump, by which time it is a few metres clear, so
// the two bodies never start in contact.
//
// Animation seam: `grounded` / `swimming` are the parachutist's two animator flags
// (landed on ground / in the sea).

#include "core/VyrComplex.h"

#include "engine/math/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace vyr {

class CrewMember;
class CrewSeat;

class Parachute : public VyrComplex {
public:
    static constexpr float terminalVelocity = 7.0f;  ///< unit: m/s
    static constexpr float openingSpeed = 0.5f;      ///< canopy radius growth. unit: m/s
    static constexpr float jumpSpeed = 5.0f;         ///< push away from the aircraft along its up. unit: m/s
    static constexpr float clearTime = 1.0f;         ///< colliders off after the jump. unit: s

    /// Raised after the player's crew member jumped (view reset, SetPlayer).
    static inline std::function<void(CrewMember&)> playerJumped;

    // Template settings.
    engine::Vector3 dragPoint{0.0f, 4.0f, 0.0f}; ///< local, m
    float feetGroundOffset = -1.6f;              ///< m
    float radius = 3.0f;                         ///< full canopy radius. unit: m
    CrewSeat* seat = nullptr;                    ///< the jumper's seat

    // Run-time state.
    float rotationSpeed = 0.0f;      ///< degrees per second about the local up
    float trueRadius = 0.0f;         ///< current canopy radius. unit: m
    float dragCoeff = 1.75f;         ///< recomputed at initialization
    bool landed = false;
    bool grounded = false;           ///< animator flag: landed on ground
    bool swimming = false;           ///< animator flag: landed in the sea
    engine::Vector3 startVelocity{0.0f}; ///< world, m/s
    std::string startTag = "Untagged";   ///< the side's tag, from the aircraft
    CrewMember* jumper = nullptr;        ///< the crew member carried

    /// Takes `crew` out of `aircraft` (see the banner). Refused (logged) without a seat.
    void TriggerParachute(VyrComplex& aircraft, CrewMember& crew);
    /// The complex set-up, then the random canopy and body figures, start velocity
    /// and tag.
    void Initialize() override;
    void FixedUpdate() override;
    /// Lands for good (see the banner).
    void Land();

    /// Template fields: VyrComplex's, dragPoint, feetGroundOffset, radius, seat.
    static void DeclareFields(engine::FieldList& f);

private:
    std::vector<engine::Collider*> heldColliders_; // switched off until clear of the aircraft
    float clearCount_ = 0.0f;                       // s until they are switched on again
};

} // namespace vyr
