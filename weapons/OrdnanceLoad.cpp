#include "weapons/OrdnanceLoad.h"

#include "weapons/LoadChoice.h"

#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"

namespace vyr {

void OrdnanceLoad::Clear() { fireIndex = Positions(); }

void OrdnanceLoad::Rearm()
{
    VyrPart::Rearm();
    Clear();
    fireIndex = 0;
    ordnanceMass = SingleMass() * float(Positions());
}

bool OrdnanceLoad::LaunchOne(float delayFuse)
{
    if (!HasOrdnanceLeft() || !ReleaseItem(delayFuse)) return false;
    ++fireIndex;
    ordnanceMass -= SingleMass();
    return true;
}

bool OrdnanceLoad::Launch(float delayFuse)
{
    if (!LaunchOne(delayFuse)) return false;
    if (symmetrical && symmetrical != this) symmetrical->LaunchOne(delayFuse);
    return true;
}

void OrdnanceLoad::InterpolatePositions()
{
    const int n = Positions();
    if (n < 3) return;
    const engine::Vector3 first = launchPositions.front(), last = launchPositions.back();
    for (int i = 0; i < n; ++i)
        launchPositions[size_t(i)] = first + (last - first) * (float(i) / float(n - 1));
}

OrdnanceLoad* OrdnanceLoad::OptimalLoad(const std::vector<OrdnanceLoad*>& loads) { return vyr::OptimalLoad(loads); }

bool OrdnanceLoad::LaunchOptimal(const std::vector<OrdnanceLoad*>& loads, float fuze)
{
    OrdnanceLoad* best = OptimalLoad(loads);
    return best && best->Launch(fuze);
}

void OrdnanceLoad::DeclareFields(engine::FieldList& f)
{
    VyrPart::DeclareFields(f);
    f.Add("launchPositions", &OrdnanceLoad::launchPositions, engine::FieldRange::Signed(100));
    f.Add("launchClips", &OrdnanceLoad::launchClips);
    f.Add("priority", &OrdnanceLoad::priority, engine::FieldRange::Signed(1000));
}

} // namespace vyr
