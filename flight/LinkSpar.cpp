#include "flight/LinkSpar.h"

#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void LinkSpar::InitializeFirstTime(VyrObject* vyrObj)
{
    BoundedAirframe::InitializeFirstTime(vyrObj);
    linkedRefs_.clear();
    for (VyrAirframe* a : linkedAirframes)
        if (a && a != this) linkedRefs_.emplace_back(a);
}

void LinkSpar::Rip()
{
    if (ripped) return;
    // The spar may leave as debris in its own rip: the sections it held are judged by the
    // object it held them on.
    const VyrComplex* owner = complex;
    BoundedAirframe::Rip();
    for (const engine::Ref<VyrAirframe>& r : linkedRefs_) {
        VyrAirframe* a = r.Get();
        if (a && !a->ripped && a->complex == owner) a->DamageIntegrity(damageRatio);
    }
}

void LinkSpar::DeclareFields(engine::FieldList& f)
{
    BoundedAirframe::DeclareFields(f);
    f.Add("linkedAirframes", &LinkSpar::linkedAirframes, engine::FieldRange::Count(64));
    f.Add("damageRatio", &LinkSpar::damageRatio, engine::FieldRange::Fraction());
}

} // namespace vyr
