/*
 * Asks IsActive() once and touches the object only on a change.
 */
#include "ui/hud/DynamicUI.h"

#include "engine/scene/SceneObject.h"

namespace vyr {

void DynamicUI::ResetProperties()
{
    const bool active = IsActive();
    if (Object().ActiveSelf() != active) Object().SetActive(active);
}

} // namespace vyr
