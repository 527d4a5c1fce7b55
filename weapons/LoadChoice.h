#pragma once
// Which store to release next. OptimalLoad picks, among the loads with ordnance
// left, the one of highest priority; on equal priority the one with more
// ordnance mass left; on a further tie the first in order. Loads with a priority
// below 0 are never chosen. A load type provides:
//   int priority;  float ordnanceMass (kg left);  bool HasOrdnanceLeft() const
// (the next launch index is below the number of launch positions).

#include <vector>

namespace vyr {

template <typename Load>
Load* OptimalLoad(const std::vector<Load*>& loads)
{
    Load* best = nullptr;
    for (Load* l : loads) {
        if (!l || l->priority < 0 || !l->HasOrdnanceLeft()) continue;
        if (!best || l->priority > best->priority ||
            (l->priority == best->priority && l->ordnanceMass > best->ordnanceMass))
            best = l;
    }
    return best;
}

/// Launches the optimal load with `fuze`, or does nothing. A load type provides Launch(float).
template <typename Load>
void LaunchOptimal(const std::vector<Load*>& loads, float fuze)
{
    if (Load* l = OptimalLoad(loads)) l->Launch(fuze);
}

} // namespace vyr
