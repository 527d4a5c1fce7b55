#include "flight/AircraftParts.h"

#include "flight/Fuselage.h"
#include "flight/FuselageCore.h"
#include "flight/PistonEngine.h"
#include "flight/Propeller.h"
#include "flight/Wheel.h"
#include "flight/Wing.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneObject.h"

namespace vyr {

std::string MissingAircraftParts(const engine::SceneObject& root)
{
    std::string missing;
    auto add = [&missing](const std::string& item) { missing += (missing.empty() ? "" : "; ") + item; };
    if (root.GetComponentsInChildren<Wing>(true).empty()) add("no wing (Wing)");
    if (!root.GetComponentInChildren<FuselageCore>(true) && root.GetComponentsInChildren<Fuselage>(true).empty())
        add("no fuselage (FuselageCore or Fuselage)");
    // A piston engine turns the first propeller on its object or below.
    for (const PistonEngine* e : root.GetComponentsInChildren<PistonEngine>(true))
        if (!e->Object().GetComponentInChildren<Propeller>(true))
            add("the engine \"" + e->Object().Name() + "\" has no propeller on its object or below");
    // A wheel without its contact named finds the first one on its object or below.
    for (const Wheel* w : root.GetComponentsInChildren<Wheel>(true))
        if (!w->wheel && !w->Object().GetComponentInChildren<engine::WheelCollider>(true))
            add("the wheel \"" + w->Object().Name() + "\" has no contact (WheelCollider)");
    return missing;
}

} // namespace vyr
