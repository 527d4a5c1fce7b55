#include "vr/CockpitTwoHands.h"

#include "crew/HandGrip.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

void CockpitTwoHands::Setup()
{
    CockpitInteractable::Setup();
    if (!secondGrip) return;
    secondHandGrip = secondGrip->GetComponent<HandGrip>();
    secondGripDefaultPos = secondGrip->GetTransform().LocalPosition();
}

engine::Vector3 CockpitTwoHands::HandleGripPosition(int handle) const
{
    return handle == 1 && secondGrip ? secondGrip->GetTransform().Position() : GripPosition();
}

HandGrip* CockpitTwoHands::GripFor(int hand)
{
    return HandleOf(hand) == 1 ? secondHandGrip : CockpitInteractable::GripFor(hand);
}

void CockpitTwoHands::DeclareFields(engine::FieldList& f)
{
    CockpitInteractable::DeclareFields(f);
    f.Add("secondGrip", &CockpitTwoHands::secondGrip);
}

} // namespace vyr
