#include "crew/PilotSeat.h"

#include "core/ObjectData.h"
#include "aircraft/VyrAircraft.h"
#include "crew/CrewMember.h"
#include "flight/AircraftControl.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"

namespace vyr {

void PilotSeat::InitializeFirstTime(VyrObject* vyrObj)
{
    CrewSeat::InitializeFirstTime(vyrObj);
    bfmCounter = 0.0f;
    brokeFormation = false;
    // The aircraft copies its squadron's difficulty only after its parts are set up.
    if (aircraft) difficulty = aircraft->squadron ? aircraft->squadron->difficulty : aircraft->difficulty;
    perlinRandomizer = engine::Random::Shared().Range(0.0f, 1000.0f);
}

engine::Vector3 PilotSeat::CrosshairDirection() const
{
    if (!aircraft) return DefaultDirection() * crosshairDistance;
    const engine::Vector3 forward = data ? data->forward.Get() : aircraft->GetTransform().Forward();
    return forward * aircraft->convergeance;
}

engine::Vector3 PilotSeat::HeadPosition(bool player) const
{
    const engine::Vector3 normal = EyePoint(EyeObject(false));
    if (!player || !cameraView.zoomed) return normal;
    const engine::Vector3 zoomed = EyePoint(EyeObject(true));
    const engine::Vector3 noseForward =
        data ? data->forward.Get() : (vyrObject && vyrObject->tr ? vyrObject->tr->Forward() : GetTransform().Forward());
    // Looking through the sight uses the zoomed eye point, looking 45° or more away the normal one.
    const float t = engine::Clamp01(1.0f - engine::Angle(cameraView.forward, noseForward) * maxAngleInvert);
    return engine::Lerp(normal, zoomed, t);
}

std::string PilotSeat::Action() const
{
    if (aircraft && aircraft->card.bomber) return "Formation Flight";
    if (aircraft && aircraft->CanPairUp()) return "Follow Pair";
    return "Default " + state;
}

void PilotSeat::PlayerUpdate(CrewMember& crew)
{
    BasicSeat::PlayerUpdate(crew);
    if (aircraft) AircraftControl::PlayerUpdate(*aircraft);
}

void PilotSeat::PlayerFixed(CrewMember& /*crew*/)
{
    if (aircraft) AircraftControl::PlayerFixed(*aircraft);
}

void PilotSeat::AiFixed(CrewMember& /*crew*/)
{
    // No artificial pilot yet: sending nothing lets the controls settle to neutral and
    // leaves any other steering (a scripted flight) in charge.
}

void PilotSeat::DeclareFields(engine::FieldList& f) { CrewSeat::DeclareFields(f); }

} // namespace vyr
