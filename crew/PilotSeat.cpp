#include "crew/PilotSeat.h"

#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "crew/CrewHost.h"
#include "crew/CrewMember.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Transform.h"

namespace vyr {

void PilotSeat::SetReferences(VyrObject* vyrObj)
{
    CrewSeat::SetReferences(vyrObj);
    host_ = dynamic_cast<CrewHost*>(complex);
}

void PilotSeat::InitializeFirstTime(VyrObject* vyrObj)
{
    CrewSeat::InitializeFirstTime(vyrObj);
    bfmCounter = 0.0f;
    brokeFormation = false;
    // The aircraft copies its squadron's difficulty only after its parts are set up.
    if (host_) difficulty = host_->SquadronDifficulty();
    perlinRandomizer = engine::Random::Shared().Range(0.0f, 1000.0f);
    if (host_ && aircraft && artificialPilot && !pilot_) pilot_ = artificialPilot(*this);
}

engine::Vector3 PilotSeat::CrosshairDirection() const
{
    if (!host_) return DefaultDirection() * crosshairDistance;
    const engine::Vector3 forward = data ? data->forward.Get() : complex->GetTransform().Forward();
    return forward * host_->Convergeance();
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
    if (host_ && host_->IsBomber()) return "Formation Flight";
    if (pilot_) return pilot_->Label();
    if (host_ && host_->CanPairUp()) return "Follow Pair";
    return "Default " + state;
}

void PilotSeat::PlayerUpdate(CrewMember& crew)
{
    BasicSeat::PlayerUpdate(crew);
    if (aircraft && playerControls.update) playerControls.update(*aircraft);
}

void PilotSeat::PlayerFixed(CrewMember& /*crew*/)
{
    if (aircraft && playerControls.fixed) playerControls.fixed(*aircraft);
}

void PilotSeat::AiFixed(CrewMember& crew)
{
    // Without an artificial pilot, sending nothing lets the controls settle to neutral and
    // leaves any other steering (a scripted flight) in charge.
    if (pilot_) pilot_->Fixed(crew);
}

void PilotSeat::DeclareFields(engine::FieldList& f) { CrewSeat::DeclareFields(f); }

} // namespace vyr
