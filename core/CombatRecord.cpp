#include "core/CombatRecord.h"

#include "core/VyrObject.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

void CombatRecord::Hit(VyrObject* shooter, VyrObject& target, double time)
{
    // A wreck, or a piece torn off (a wing, a released bomb), is no longer an aircraft in the
    // fight: a round in it is no hit given or taken.
    if (target.destroyed || target.debris) return;
    ++target.combat.hitsTaken;
    if (!shooter || shooter == &target) return;
    if (shooter->Object().Tag() == target.Object().Tag()) {
        ++shooter->combat.friendlyHits;
        return;
    }
    ++shooter->combat.hitsGiven;
    target.combat.lastEnemy = shooter;
    target.combat.lastEnemyTime = time;
}

void CombatRecord::CreditLoss(VyrObject& lost, double time)
{
    CombatRecord& r = lost.combat;
    if (r.killer || r.lastEnemyTime < 0.0 || time - r.lastEnemyTime > creditWindow) return;
    VyrObject* killer = r.lastEnemy.Get();
    if (!killer) return;
    r.killer = killer;
    ++killer->combat.kills;
}

} // namespace vyr
