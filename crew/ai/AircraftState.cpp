#include "crew/ai/AircraftState.h"

#include "flight/Wing.h"

#include "engine/scene/SceneObject.h"

#include <vector>

namespace vyr::ai {

float WingLoading(const VyrAircraft& a)
{
    // Kept between calls: it grows to the most sections an aircraft has, then never again.
    static std::vector<Wing*> sections;
    sections.clear();
    a.Object().CollectInChildren(sections);
    float area = 0.0f;
    for (const Wing* w : sections) area += w->area;
    const float mass = a.rb ? a.rb->Mass() : 0.0f;
    return area > 0.0f ? mass / area : 0.0f;
}

} // namespace vyr::ai
