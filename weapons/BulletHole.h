#pragma once
// BulletHole: the mark a round leaves on the part it hit (an effect's component,
// spawned by BulletHits as a child of the collider hit). At its start it adds a small
// dark disc with a bright ring of bared metal to the part's "Bullet Holes" mesh —
// one mesh and one draw for all the holes in a part, which leaves with the part when
// it is torn off — and removes its own object. The part is the first node up from the
// collider that has a mesh of its own; with none (headless runs) no hole is kept. At most kMaxHoles per part: later hits
// replace the oldest.

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Transform;
}

namespace vyr {

class BulletHole : public engine::Component {
public:
    static constexpr int kMaxHoles = 96;
    float size = 0.035f; ///< m: diameter of the hole (its ring is twice that)

    void Start() override;
    /// Adds a hole at a pose relative to `part` (its outward normal `normal`, part frame).
    static void AddTo(engine::Transform& part, const engine::Vector3& position, const engine::Vector3& normal, float size);
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr
