#include "core/CombatRecord.h"

#include "core/VyrObject.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

void CombatRecord::Hit(VyrObject* shooter, VyrObject& target, double time)
{
    if (target.destroyed) return;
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
