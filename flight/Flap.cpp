#include "flight/Flap.h"

#include "core/ContentLimits.h"
#include "flight/AirframeHost.h"
#include "flight/Wing.h"

#include "engine/math/Scalar.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace vyr {

float Flap::MaxSpd() const
{
    return engine::Lerp(AircraftMaxSpeed(), extendedRipSpeed, host ? host->FlapsState() : 0.0f);
}

void Flap::InitializeFirstTime(VyrObject* vyrObj)
{
    ShapedAirframe::InitializeFirstTime(vyrObj);
    const engine::Transform* parent = GetTransform().Parent();
    if (const Wing* wing = parent ? parent->Object().GetComponentInParent<Wing>() : nullptr) foil = wing->foil;
}

void Flap::DeclareFields(engine::FieldList& f)
{
    ShapedAirframe::DeclareFields(f);
    f.Add("extendedRipSpeed", &Flap::extendedRipSpeed, engine::FieldRange::Positive(kMaxAirspeed));
}

} // namespace vyr
