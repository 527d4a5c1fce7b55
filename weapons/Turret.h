#pragma once
// Turret: a movable gun mount (a gunner's ring or ball mount, a ground gun). It holds
// the guns of its hierarchy, turns them toward a commanded direction at limited
// rates inside its mechanical limits and fires them all together.
//
// Control modes: 0 automatic (every axis follows the target direction), 1
// semi-automatic (the basic axes follow it, the special axis follows an input), 2
// manual (every axis follows inputs). The basic axes are the mount's main pointing
// axes; the special axis is the extra one of a mount that has it (the ring of
// He111Turret, the lens of LensGimbal).
//
// The commanded direction is kept in the frame of the turret's parent node
// (`localTarget`), so it follows the aircraft's attitude between commands.
//
// Operate(fire, prevention) runs once per rendered frame for its operator (a gunner
// seat): it moves the mount with the frame's time step and, when asked to fire and
// the line of fire is clear, pulls every gun's trigger. The line of fire is checked
// with a 10 m ray from each gun along its forward against the aircraft layer, and
// along where the mount will point two gun cycles later at its present rate (the
// rounds already cycling still leave); any hit holds every gun this frame and lets
// go of their triggers. Guns are gathered once; a gun torn off with a
// part (or destroyed) is skipped by everything that reads the guns.
//
// Angles are degrees; a value taken "modulo 360" keeps the sign of the dividend.

#include "core/VyrComponent.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class FieldList;
}

namespace vyr {

class Gun;
struct ProjectileProperties;

class Turret : public VyrComponent {
public:
    /// m: length of the line-of-fire check.
    static constexpr float blockedFireDistance = 10.0f;

    enum ControlMode { Automatic = 0, SemiAutomatic = 1, Manual = 2 };

    // Template settings.
    bool preventSelfDamage = false;   ///< always check the line of fire before firing
    bool animatedConstrains = false;  ///< blend the limit curves with their animated variants

    // Run-time state.
    int controlMode = Automatic;
    engine::Vector3 targetDirection{0.0f, 0.0f, 1.0f}; ///< world unit vector, from localTarget at each Operate
    engine::Vector2 basicAxis{0.0f};  ///< manual input, x traverse, y elevation, each −1…1
    float specialAxis = 0.0f;         ///< input of the special axis, −1…1
    engine::Vector3 localTarget{0.0f}; ///< commanded direction in the parent node's frame
    float animationFactor = 0.0f;     ///< 0…1 blend toward the animated limits, driven from outside
    std::vector<engine::Ref<Gun>> guns; ///< every gun of the hierarchy, gathered at set-up

    /// How well the mount can bear on a world position, 0…1 (target choice); 1 here.
    virtual float TargetAvailability(const engine::Vector3& position) const;

    void SetDirectionAuto(const engine::Vector3& worldDir);
    void SetDirectionSemi(const engine::Vector3& worldDir, float special);
    void SetDirectionSemi(const engine::Vector3& worldDir);
    void SetManual(const engine::Vector2& basic, float special);
    void SetManual(const engine::Vector2& basic);
    void SetSpecial(float special) { specialAxis = special; }

    /// Move with this frame's time step, then fire every gun when `fire` and the line of
    /// fire is clear (checked when preventSelfDamage or automaticPrevention).
    void Operate(bool fire, bool automaticPrevention);
    /// Sets every gun's time-fuze distance. unit: m
    void SetFuze(float distance);

    /// The first working gun's muzzle velocity (m/s), 0 without one.
    float MuzzleVelocity() const;
    /// The first working gun's chambered round type (its muzzle speed and drag aim the
    /// gunner), or null without a gun.
    const ProjectileProperties* ChamberedRound() const;
    /// The first working gun's forward (world); the turret's forward without one.
    engine::Vector3 FiringDirection() const;
    /// The first working gun's muzzle position (world); the turret's position without one.
    engine::Vector3 FiringPosition() const;
    /// The first gun is not a gunner's: the turret is the pilot's forward gun.
    bool PilotMainGun() const;
    /// Any working gun fires.
    bool IsFiring() const;
    /// The first working gun fires.
    bool Firing() const;
    /// The working guns (on this turret's object, not destroyed), first one first; null-free.
    /// The view is rebuilt on each call into a list kept by the turret.
    const std::vector<Gun*>& WorkingGuns() const;
    /// Whether a 10 m ray from some working gun along its forward meets an aircraft
    /// collider (the guns would shoot into it). Trigger colliders do not count.
    bool LineOfFireBlocked() const;
    /// The same along `direction` (world, unit) from every working gun's muzzle.
    bool LineOfFireBlocked(const engine::Vector3& direction) const;

    /// Gathers the guns of the hierarchy.
    void SetReferences(VyrObject* vyrObj) override;
    /// Turrets and everything under them move: never merged.
    MergeRole MeshMergeRole() const override { return MergeRole::UnmergedBelow; }

    /// Template fields: preventSelfDamage, animatedConstrains.
    static void DeclareFields(engine::FieldList& f);

protected:
    virtual void BasicAxisTarget(float /*dt*/) {}
    virtual void SpecialAxisTarget(float /*dt*/) {}
    virtual void BasicAxisInput(float /*dt*/) {}
    virtual void SpecialAxisInput(float /*dt*/) {}

    /// The turret's parent node (the frame of localTarget), or the turret's own node at the root.
    const engine::Transform& ParentFrame() const;

private:
    /// The line-of-fire rays along `direction`, or along each gun's forward when null.
    bool Blocked(const engine::Vector3* direction) const;

    mutable std::vector<Gun*> working_; // WorkingGuns' list, capacity kept
};

/// Angle modulo 360 keeping the dividend's sign (values in (−360, 360)). unit: degrees
float TurretModulo360(float angle);
/// Signed angle from `from` to `to` about `axis` after both are projected on the plane
/// normal to `axis`; 0 when either projection vanishes. unit: degrees
float TurretPlaneAngle(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis);

} // namespace vyr
