#pragma once
// CameraSubject: what the player camera needs to know about the player — which
// object and seat the player occupies, where the crew member's eyes and the seat's
// view points are, and how to move the player to another aircraft. The camera
// reads only this interface; the game implements it over the player manager and
// the squadrons, tests with a fake.
//
// Positions and directions are world space (m, unit vectors). Objects returned are
// owned by the scene; the camera keeps them only as references that know when
// they died. Every call may be made each frame: implementations must not allocate.

#include "engine/math/Types.h"
#include "engine/scene/Event.h"

#include <optional>

namespace engine {
class Transform;
}

namespace vyr {

class VyrObject;

class CameraSubject {
public:
    /// Kind of the occupied seat (the same values as the crew's seat interface).
    enum class Seat { Empty = 0, Pilot = 1, Gunner = 2, Bombardier = 3 };

    virtual ~CameraSubject() = default;

    /// The object the player occupies now (an aircraft, or a parachute after a jump);
    /// null when there is none.
    virtual VyrObject* PlayerObject() const = 0;
    /// Kind of the seat the player occupies (Empty without one).
    virtual Seat SeatKind() const = 0;
    /// The player's crew seat node, or null.
    virtual const engine::Transform* SeatTransform() const = 0;
    /// The direction the player's seat faces (the seat's default direction), unit,
    /// world; nullopt without a seat.
    virtual std::optional<engine::Vector3> SeatDefaultDirection() const = 0;
    /// m, in the seat's frame: where the external view sits after a reset (the seat's
    /// external view point). The seats' default when there is no seat.
    virtual engine::Vector3 ExternalViewPoint() const { return {0.0f, 2.0f, -12.0f}; }
    /// The eyes of the player's crew member, or nullopt.
    virtual std::optional<engine::Vector3> PlayerEyesPosition() const = 0;
    /// The eyes of the first crew member (the pilot) of object's complex, or nullopt.
    virtual std::optional<engine::Vector3> EyesPosition(const VyrObject& object) const = 0;
    /// The player aircraft's bombsight eye point (the bombardier seat's zoomed eye
    /// point, which the sight turns), or null without a bombsight.
    virtual const engine::Transform* BombsightEye() const = 0;
    /// Degrees, vertical: the bombsight's field of view while the player is a
    /// bombardier; nullopt to keep the camera's own.
    virtual std::optional<float> BombsightFieldOfView() const { return std::nullopt; }
    /// Moves the player to the first crew member of object's complex.
    virtual void SetPlayer(VyrObject& object) = 0;
    /// The aircraft at place `wing` of squadron `squad` when both exist, else null.
    /// Any numbers may be asked (stored ones are not trusted).
    virtual VyrObject* Aircraft(int squad, int wing) const = 0;
    /// The first aircraft of the first squadron, or null.
    virtual VyrObject* FirstAircraft() const = 0;
    /// Raised after every seat change of the player; null when the subject has none
    /// (the owner then calls PlayerCamera::OnSeatChange itself).
    virtual engine::Event<>* SeatChangeEvent() { return nullptr; }
};

} // namespace vyr
