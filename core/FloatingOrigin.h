#pragma once
// FloatingOrigin: keeps the player's camera near the world origin, where single
// precision is fine, by shifting the whole scene back whenever the camera has moved
// more than `threshold` metres from it horizontally. It lives on the camera object
// and runs after every other late update (the camera has moved by then), at most
// one shift per frame, by the camera's whole horizontal offset.
//
// A shift moves every root object (inactive ones too), the particles of world-space
// particle systems, and the rigid bodies as teleports that keep their velocities and
// drawing history. The map's root moves like any root, so the terrain collider and
// MapTool's look-up, which read it, follow. GameState::refPos then holds the map root's
// position, the total shift so far, against which long-lived paths (projectile
// trajectories) are expressed. The shift is horizontal: altitudes never change.
//
// Bodies left farther than `physicsThreshold` from the camera, measured horizontally,
// get a sleep threshold of the largest float, so they fall asleep unless forces keep
// waking them; nearer ones, at any altitude, get `defaultSleepThreshold`.
//
// Shifts allocate nothing once the lists of bodies and particle systems have grown
// to the scene's size.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <limits>
#include <vector>

namespace engine {
class ParticleSystem;
class Rigidbody;
} // namespace engine

namespace vyr {

class FloatingOrigin : public engine::Component {
public:
    /// After the camera and everything else that moves in a late update.
    static constexpr int kExecutionOrder = 10000;
    /// The sleep threshold of far bodies: they count as at rest at any speed.
    static constexpr float kInfiniteSleep = std::numeric_limits<float>::max();

    /// m: horizontal distance of this object from the origin that triggers a shift.
    float threshold = 100.0f;
    /// m: horizontal distance from this object beyond which bodies sleep after a shift.
    float physicsThreshold = 1000.0f;
    /// m²/s²: sleep energy per unit mass of bodies near the origin after a shift.
    float defaultSleepThreshold = 0.14f;

    /// p = own position with y = 0; when |p| > threshold, Move(p).
    void LateUpdate() override;
    /// Shifts the whole scene by −offset (world, m): roots, world-space particles,
    /// sleep thresholds, the physics world, then GameState::refPos. An offset that is not
    /// finite is reported and ignored.
    void Move(const engine::Vector3& offset);
    /// Subtracts offset from every live particle of every world-space particle system
    /// (local-space particles follow their objects by themselves).
    void MoveParticles(const engine::Vector3& offset);

    /// Settings that are not finite and positive are reported and set back to defaults.
    void Awake() override;

    static void DeclareFields(engine::FieldList& f);

private:
    void CheckSettings();

    // Reused between shifts: the scene's bodies and particle systems.
    std::vector<engine::Rigidbody*> bodies_;
    std::vector<engine::ParticleSystem*> systems_;
};

} // namespace vyr
