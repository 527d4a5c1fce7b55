#include "flight/FuelPump.h"

#include "flight/PistonEngine.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace vyr {

bool FuelPump::Primed() const { return engine && engine->pumped; }

void FuelPump::Interact(float input)
{
    if (std::isnan(input) || !engine || engine->pumped) return;
    // Only travel toward 0 (pushing the handle in) counts.
    pumped += std::max(0.0f, previousInput - input);
    if (pumped * 1.2f > float(pumpActions)) engine->pumped = true;
    previousInput = input;
}

void FuelPump::DeclareFields(engine::FieldList& f)
{
    f.Add("engine", &FuelPump::engine);
    f.Add("pumpActions", &FuelPump::pumpActions, engine::FieldRange::Between(0, 100));
}

} // namespace vyr
