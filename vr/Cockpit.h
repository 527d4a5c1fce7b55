#pragma once
// Cockpit: the switch of an aircraft's detailed cockpit by level of detail. The detailed
// cockpit (`complexCockpit`: the cockpit's near model, its controls among it) is drawn
// only while the aircraft is drawn at its nearest level: from inside, and at arm's
// length. It follows the aircraft's level-of-detail switch from the first frame on; until
// the first switch it stays as it is.
//
// The grabbable controls fitted to the shipped types (CockpitControls) are their near
// cockpit and come with one of these.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class FieldList;
}

namespace vyr {

class ObjectLOD;

class Cockpit : public engine::Component {
public:
    engine::SceneObject* complexCockpit = nullptr; ///< the detailed cockpit's scene object

    /// The switch: the detailed cockpit is active only at level 0.
    void OnLodSwitch(int level);

    void Start() override;
    void OnDestroy() override;

    /// Template fields: complexCockpit.
    static void DeclareFields(engine::FieldList& f);

private:
    engine::Ref<ObjectLOD> lod_;
    engine::Event<int>::Handle handle_{};
};

} // namespace vyr
