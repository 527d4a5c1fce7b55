#pragma once
// Situational awareness: what an artificial pilot sees and how it reads a fight.
//
// GeometricData is the geometry between an aircraft and its target at one instant
// (angles in degrees, closure positive while the range opens) and the dogfight
// state derived from it: x = (180 − offAngle − aspectAngle) / 180 is Offensive above
// 0.3, Defensive below −0.3, else Neutral; beyond stateEngageDis it is Engage, and a
// non-fighter is never Offensive.
//
// Visibility is a seat's field of view: a sharpness per sector (front, sides, rear,
// top, bottom, each 0…1) weighted by where the target was pastDelay ago in the
// seat's frame, halved towards a target seen straight below against the ground (the
// observer an aircraft, or a gun standing on the ground). The
// spotting range grows from minSpottingDistance (625 m for the current target) to
// maxSpottingDistance with that visibility, scaled down for spans under 12 m; a
// target behind cloud (SightObstruction) is not seen at all. Spot
// fills a list whose capacity is set once (Reserve), so a search never allocates.
//
// TargetPicker scores spotted enemies; the lowest score wins, ties keep list order,
// destroyed aircraft are never picked.

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace vyr {

class VyrAircraft;
class VyrObject;

enum class DogfightState : int32_t { Neutral = 0, Offensive = 1, Defensive = 2, Engage = 3 };

/// "Neutral", "Offensive", "Defensive" or "Engage".
const char* DogfightStateName(DogfightState state);

struct GeometricData {
    static constexpr float stateNeutralLimit = 0.3f;
    static constexpr float stateEngageDis = 1000.0f; ///< unit: m

    VyrAircraft* aircraft = nullptr;
    VyrAircraft* target = nullptr;
    DogfightState state = DogfightState::Neutral;
    engine::Vector3 dir{0.0f}; ///< target position − own position, m
    float distance = 0.0f;     ///< m
    float closure = 0.0f;      ///< m/s, positive while the range opens
    float offAngle = 0.0f;     ///< degrees: 0 with the target dead ahead
    float crossAngle = 0.0f;   ///< degrees: 0 on parallel headings, 180 head-on
    float aspectAngle = 0.0f;  ///< degrees: 0 on the target's tail, 180 when it comes at us
    float energyDelta = 0.0f;  ///< own specific energy − target's, J/kg

    GeometricData() = default;
    /// Fills every field from the two aircraft's air data and bodies; with no target (or
    /// either without air data) only the references are set.
    GeometricData(VyrAircraft& aircraft, VyrAircraft* target);

    /// The state of the angles and distance above, for an aircraft that is (or is not) a fighter.
    static DogfightState StateOf(float offAngle, float aspectAngle, float distance, bool fighter);
    /// The range falls inside one target wingspan within t seconds.
    bool Collision(float t) const;
};

class Visibility {
public:
    static constexpr float pastDelay = 2.0f;             ///< unit: s
    static constexpr float deckVisibility = 0.5f;
    static constexpr float minSpottingDistance = 250.0f; ///< unit: m
    static constexpr float trackedSpottingDistance = 625.0f; ///< for the current target. unit: m
    static constexpr float maxSpottingDistance = 4000.0f; ///< unit: m
    static constexpr float maxSpottingWingSpan = 12.0f;  ///< unit: m

    float front = 1.0f, sides = 1.0f, rear = 0.5f, top = 1.0f, bottom = 0.0f;

    /// The object that looks (an aircraft, or a gun on the ground); clamps the five
    /// sectors to 0…1. An aircraft's side is its squadron's; anything else's is its tag's.
    void Initialize(VyrObject& owner);
    /// Room for every aircraft of the scene, so Spot never grows the list.
    void Reserve(size_t count) { spotted_.reserve(count); }

    /// The enemies seen now, in the side list's order (destroyed ones included); empty
    /// for a neutral aircraft. The list is reused by the next call.
    const std::vector<VyrAircraft*>& Spot(const VyrAircraft* currentTarget);
    /// 0…1: sector sharpness towards where the target was pastDelay ago × the background.
    float TargetVisibility(VyrAircraft& target, float distance) const;
    /// m: min(1, span / 12) × Lerp(r0, 4000, strength × visibility), r0 625 m for the
    /// current target, else 250 m.
    static float SpotDistance(float targetWingSpan, bool currentTarget, float strength, float visibility);

private:
    /// Where the observer is: its own body's position, or its transform's for an object
    /// that moves with the map's shared body.
    engine::Vector3 ObserverPosition() const;
    /// The observer's side.
    int ObserverTeam() const;

    VyrObject* owner_ = nullptr;
    std::vector<VyrAircraft*> spotted_;
};

class TargetPicker {
public:
    /// Lowers the current target's score: a pilot keeps it unless another is this much better.
    static constexpr float currentTargetBonus = 300.0f;

    /// The lowest TargetPrioPilot among the live targets, or null.
    static VyrAircraft* PickTargetPilot(VyrAircraft& aircraft, const std::vector<VyrAircraft*>& targets,
                                        const VyrAircraft* currentTarget, float bombersPrio);
    /// f × (distance + |closure| × 10) − (300 for the current target), f = clamp01(2 w) with
    /// w = bombersPrio for a bomber and 1 − bombersPrio for anything else.
    static float TargetPrioPilot(VyrAircraft& aircraft, VyrAircraft& target, const VyrAircraft* currentTarget,
                                 float bombersPrio);
};

} // namespace vyr
