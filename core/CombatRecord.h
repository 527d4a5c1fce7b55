#pragma once
// CombatRecord: what one simulated object did and suffered in the fight, kept with the
// object for the battle report: rounds its guns fired, hits it took (rounds that reached
// its parts and bursts that reached it while it lived), hits its rounds gave to the other
// side and to its own, the kills credited to it, and, once it is lost, who shot it down.
//
// The kill goes to the last object of another side whose round or burst reached it, if
// that hit came at most creditWindow before the loss: a pilot who is hit and spins in,
// breaks up or bails out soon after was shot down; one who flew on for minutes after a
// stray round and then hit the sea was not. Sides are the objects' tags ("Ally", "Axis",
// "Neutral"): a different tag is another side. Credit is settled once, at the loss.

#include "engine/scene/Ref.h"

namespace vyr {

class VyrObject;

struct CombatRecord {
    static constexpr double creditWindow = 60.0; ///< s

    long roundsFired = 0;
    long hitsTaken = 0;
    long hitsGiven = 0;    ///< on objects of other sides
    long friendlyHits = 0; ///< on objects of its own side (itself excluded)
    int kills = 0;
    engine::Ref<VyrObject> lastEnemy; ///< the last other-side object that hit it
    double lastEnemyTime = -1.0;      ///< s of game time of that hit; < 0 for none
    engine::Ref<VyrObject> killer;    ///< credited at the loss; null when no one is

    /// A round or a burst of `shooter` (null when unknown) reached `target` at game time
    /// `time`. Nothing is counted for a target already lost, nor for a piece torn off one.
    static void Hit(VyrObject* shooter, VyrObject& target, double time);
    /// `lost` was lost at game time `time`: the kill goes to its last enemy within
    /// creditWindow, whose kill count grows.
    static void CreditLoss(VyrObject& lost, double time);
};

} // namespace vyr
