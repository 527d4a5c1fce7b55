#include "vr/Throttle.h"

#include "aircraft/VyrAircraft.h"

namespace vyr {

void Throttle::Send()
{
    if (aircraft) VyrAircraft::SetThrottle(*aircraft, input);
}

float Throttle::Shown()
{
    if (!Held() && aircraft) input = aircraft->throttle;
    return input;
}

} // namespace vyr
