#pragma once
// ProjectilePool: every round in flight in one scene, as small structs in one
// fixed array: firing takes a free slot, nothing allocates per round, and no round
// is a rigid body or a collider. (One pool per scene, on its root object
// "Projectiles", created at the first request.)
//
// Flight: each round follows the closed-form path of Ballistics from its last
// (re)initialization and is placed on it every fixed step, after the guns of that
// step have fired (kExecutionOrder). Paths are kept relative to the pool's root
// object, which the floating origin shifts with the rest of the scene.
//
// Contacts, each step, over the segment the round flew:
//   - sea (below height 0): a splash; an explosive round bursts; the round ends;
//   - ground (below the terrain height): a ground hit and maybe a ricochet (an
//     explosive round bursts);
//   - an aircraft's bubble: rounds about to enter it switch on all its part colliders
//     (so they are in place in the next step); a round whose segment, taken relative
//     to the aircraft's motion, crosses the bubble casts a ray through it along its
//     relative velocity and walks the parts on that line (WalkParts). The bubble of
//     the aircraft that fired is ignored, as is a bubble the round has already walked.
// Bubbles are found through a grid of 128 m cells rebuilt each step from the live
// bubbles, so a round far from every aircraft costs one look-up.
//
// The part walk, for each part hit in order (the ray's first hit gets the ammunition's
// aircraft-hit effect): θ the angle from the part's inward normal, effective armour
// A = U[0.8, 1.2] × armor / cos θ (cos θ taken no smaller than 0.1, so a grazing or
// inside hit stays finite), penetration P = basePenetration × q / baseVelocity² with
// q the round's squared speed relative to the target. P > A: the part takes
// KineticDamage(d²/30, d, fire chance) and q drops by the share
// (A + U[0.8, 1.2] × totalThickness) / P; spent inside (q ≤ 0) the round ends. P ≤ A:
// it ricochets (certain above 80°, never below 50°, leaving at 0.4 × speed × sin θ)
// or ends. Through every part it flies on, deflected by up to 5° as it lost energy.
// Velocities after a walk or ricochet are relative to the target and get its motion
// added back. An explosive round bursts at its first part instead of walking.
//
//   - ground objects (buildings, parked aircraft: colliders on the Default layer) within
//     groundObjectsHeight of the terrain: a ray along the step's segment; a VyrSimple
//     that bullets affect takes the round's kinetic energy; an explosive round bursts,
//     others ricochet or end.
//
// Bursts: ExplosiveFiller::Detonate with the round's charge (a TNT equivalent) and the
// rest of the round as its casing: the ammunition's explosion effect, the blast on every
// simulated object, the fragments.
//
// Every walk through an aircraft's bubble that reaches a part, and every aircraft within
// √(2000 × charge) m of a burst, is a hit of the round's shooter on it (CombatRecord::Hit).

#include "weapons/Ballistics.h"

#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Scene;
}

namespace vyr {

class AmmunitionPreset;
class ObjectBubble;
class ObjectData;
struct ProjectileProperties;
class VyrComplex;
class VyrModule;
class VyrObject;

class ProjectilePool : public engine::Component {
public:
    /// After every gun of the step.
    static constexpr int kExecutionOrder = 100;
    static constexpr int capacity = 32768;
    static constexpr float noRicochetAlpha = 50.0f; ///< degrees from the normal: never below
    static constexpr float ricochetAlpha = 80.0f;   ///< degrees: always above
    static constexpr float cellSize = 128.0f;       ///< m: the bubble grid
    static constexpr float maxRoundSpeed = 1500.0f; ///< m/s: a step's reach in the grid

    /// One round in flight.
    struct Round {
        engine::Vector3 initPos{0.0f};  ///< m: path start, relative to the pool's node
        engine::Vector3 initDir{0.0f, 0.0f, 1.0f}; ///< unit: start direction
        engine::Vector3 position{0.0f}; ///< m, world: where it was at the end of the last step
        engine::Vector3 tracerDir{0.0f}; ///< unit, world: along which its streak is drawn; 0 hides it
        Ballistics::PathConstants path; ///< of the path since its start
        float initSpeed = 0.0f; ///< m/s
        float k = 0.0f;         ///< 1/m: drag constant
        float age = 0.0f;       ///< s since the path's start
        float counter = 0.0f;   ///< s since launch
        float lifetime = 2.0f;  ///< s
        double detonationTime = 0.0; ///< scene time of its fuze; 0 for none
        const AmmunitionPreset* ammo = nullptr;
        int bullet = 0;          ///< index into ammo->bullets
        const ObjectBubble* ignore = nullptr; ///< the bubble of the aircraft that fired
        const ObjectBubble* walked = nullptr; ///< the bubble it last walked through
        engine::Ref<VyrObject> shooter;       ///< what fired it (its hits are counted for it)

        const ProjectileProperties& Properties() const;
    };

    /// Counters since the pool's creation (the bench and the tests read them).
    struct Stats {
        long launched = 0, dropped = 0, roundSteps = 0;
        long bubbleWakes = 0, walks = 0, aircraftHits = 0, partsPenetrated = 0, ricochets = 0, groundHits = 0, waterHits = 0, bursts = 0,
             groundObjectHits = 0;
    };

    float groundCeiling = 4000.0f; ///< m: no terrain look-up above this height
    float groundObjectsHeight = 40.0f; ///< m above the terrain: rounds lower look for ground objects

    /// The pool of `scene`, made on the first request.
    static ProjectilePool& Of(engine::Scene& scene);

    /// A round of type `bullet` of `ammo` leaves `position` (world, where the gun is at the
    /// start of the step) with muzzleVelocity (world) on top of the carrier's velocity; it
    /// fired `delay` s before the step ends. fuzeTime > 0 sets a time fuze (s). False when
    /// the pool is full (the round is dropped and counted). Its hits on aircraft, and those of
    /// its burst, go into the combat records of `shooter` (when given) and of what it hit.
    bool Launch(const AmmunitionPreset& ammo, int bullet, const engine::Vector3& position,
                const engine::Vector3& carrierVelocity, const engine::Vector3& muzzleVelocity, float delay,
                const ObjectBubble* ignore, float fuzeTime, VyrObject* shooter = nullptr);
    /// Keeps `ammo` alive as long as the pool: rounds in flight point at their ammunition, and
    /// may outlive the gun (and the aircraft) that fired them. Guns call it when they set up.
    void Retain(const std::shared_ptr<const AmmunitionPreset>& ammo);
    /// The terrain height look-up: any air data answers it (sea level without one).
    void SetTerrainSource(ObjectData* source);

    std::span<const Round> Rounds() const { return {rounds_.data(), size_t(count_)}; }
    const Stats& GetStats() const { return stats_; }
    /// Removes every round.
    void Clear() { count_ = 0; }

    void Awake() override;
    void FixedUpdate() override;

private:
    struct BubbleState {
        ObjectBubble* bubble;
        engine::Vector3 center, velocity;
        float radius;
    };
    struct Cell {
        uint64_t key;
        int bubble;
        bool operator<(const Cell& o) const { return key < o.key || (key == o.key && bubble < o.bubble); }
    };

    void BuildGrid(float dt);
    static uint64_t KeyOf(const engine::Vector3& p);
    /// False when the round ended in this step.
    bool StepRound(Round& r, float dt);
    bool CheckBubbles(Round& r, const engine::Vector3& newPos, float dt);
    bool WalkParts(Round& r, const BubbleState& b, const engine::Vector3& relative);
    bool TryPenPart(Round& r, VyrModule* module, const engine::RaycastHit& hit, const engine::Vector3& dir, float& q);
    bool Ricochet(Round& r, const engine::Vector3& point, const engine::Vector3& normal, const engine::Vector3& dir,
                  float speed, const engine::Vector3& carrier);
    void Reinitialize(Round& r, const engine::Vector3& position, const engine::Vector3& velocity, bool tracer);
    void Detonate(const Round& r, const engine::Vector3& point, engine::Transform* parent);
    bool HitGround(Round& r, const engine::Vector3& point);
    /// A ground object on the segment to newPos: true when one was hit; `ended` when the
    /// round ends there.
    bool HitGroundObject(Round& r, const engine::Vector3& newPos, bool& ended);
    float Terrain(const engine::Vector3& p) const;
    engine::Vector3 Origin() const;

    std::vector<Round> rounds_;
    int count_ = 0;
    Stats stats_;
    engine::Ref<ObjectData> terrain_;
    engine::Vector3 gravity_{0.0f}, origin_{0.0f}; // this step's
    std::vector<BubbleState> bubbles_;
    std::vector<VyrComplex*> burstHit_; // the aircraft a burst counted as hit, once each
    std::vector<Cell> cells_;
    std::vector<engine::RaycastHit> hits_;
    std::vector<std::shared_ptr<const AmmunitionPreset>> retained_;
};

} // namespace vyr
