#pragma once
// ObjectBubble: the proximity bubble of an aircraft (its child "Object Bubble"): a
// sphere of `radius` around the aircraft that wakes its part colliders when
// something may touch them, and keeps them off otherwise (an aircraft alone in the
// sky collides with nothing and costs no collider upkeep). It lives on layer
// kBubble, whatever its owner's layer.
//
// Switching: ToggleColliders(solidOnly) switches on the solid part colliders (or all
// of them, triggers too) and rearms a timerThreshold-second timer; when it runs out
// they go off again. Requests come, every step they hold, from another aircraft's
// bubble overlapping this one, from flying lower than lowAltitude over the terrain,
// and from rounds entering the bubble (all colliders). Overlaps are found by the
// bubbles themselves each step (sphere against sphere over the live bubbles, not an
// entry report), so two aircraft in formation keep their colliders on steadily.
// Wheel contacts and the wheels' own colliders are never switched.
//
// Every live bubble is listed (Live()) for the projectiles and the proximity test;
// the list is sorted by creation, so every walk over it is deterministic.

#include "core/VyrComponent.h"

#include "engine/math/Types.h"

#include <span>
#include <vector>

namespace engine {
class Collider;
class SphereCollider;
}

namespace vyr {

class ObjectBubble : public VyrComponent {
public:
    static constexpr float timerThreshold = 5.0f; ///< s the colliders stay on after a request
    static constexpr float lowAltitude = 15.0f;   ///< m above the terrain: solid colliders on below
    static constexpr float margin = 5.0f;         ///< m added to half the span

    engine::SphereCollider* bubble = nullptr; ///< the trigger sphere, once made
    float radius = 10.0f;                     ///< m: half the span + margin (set by the aircraft)
    /// Switch the part colliders (false keeps them all on for good, as templates without a
    /// bubble have them).
    bool switchColliders = true;

    /// The base steps, then layer kBubble.
    void AttachNewVyrObject(VyrObject* vyrObj) override;
    /// Lists the part colliders, then switches them off.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Rebuilds the lists of part colliders from the owner's hierarchy (wheels left out).
    void AssignColliders();
    /// Rearms the timer; switches on the solid colliders, or all with solidOnly false.
    void ToggleColliders(bool solidOnly);
    void DisableColliders();
    bool SolidToggled() const { return solidToggled; }
    bool AllToggled() const { return allToggled; }
    float ToggledTimer() const { return toggledTimer; }

    /// Proximity requests (other bubbles, low flight) and the timer, each fixed step.
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled bubble of every scene, in creation order.
    static std::span<ObjectBubble* const> Live();
    /// m: world centre (the owner's position).
    engine::Vector3 Center() const;

private:
    void RemoveDetachedPartColliders(VyrComplex* debris);

    std::vector<engine::Collider*> colliders;      // every part collider
    std::vector<engine::Collider*> solidColliders; // those that are not triggers
    float toggledTimer = 0.0f;
    bool solidToggled = false;
    bool allToggled = false;
    unsigned long serial_ = 0;
};

} // namespace vyr
