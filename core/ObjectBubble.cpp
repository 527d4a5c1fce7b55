#include "core/ObjectBubble.h"

#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "core/VyrLayers.h"
#include "core/VyrModule.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

std::vector<ObjectBubble*>& Registry()
{
    static std::vector<ObjectBubble*> live;
    return live;
}

unsigned long& Serial()
{
    static unsigned long next = 0;
    return next;
}

// Crew members leave by themselves (a jump takes the member's object to its parachute),
// so their colliders are theirs to switch.
bool IsCrew(const engine::Collider& c)
{
    const VyrModule* m = c.Object().GetComponentInParent<VyrModule>();
    return m && m->IsCrew();
}

bool IsWheel(const engine::Collider& c)
{
    // The wheel contact and the wheel's own sphere (which its Wheel part keeps off until ripped).
    if (dynamic_cast<const engine::WheelCollider*>(&c)) return true;
    for (const auto& comp : c.Object().Components())
        if (comp->TypeName() == "Wheel") return true;
    return false;
}

} // namespace

void ObjectBubble::AttachNewVyrObject(VyrObject* vyrObj)
{
    VyrComponent::AttachNewVyrObject(vyrObj);
    if (vyrObject) Object().SetLayer(VyrLayers::kBubble);
}

void ObjectBubble::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrComponent::InitializeFirstTime(vyrObj);
    AssignColliders();
    if (complex) complex->onPartDetached.Subscribe([this](VyrComplex* debris) { RemoveDetachedPartColliders(debris); });
    if (switchColliders) DisableColliders();
}

void ObjectBubble::AssignColliders()
{
    colliders.clear();
    solidColliders.clear();
    if (!vyrObject) return;
    for (engine::Collider* c : vyrObject->Object().GetComponentsInChildren<engine::Collider>(true)) {
        // A part's collider on an object of its own (a hull box, a wing's hull) has the default
        // layer until it is told: it belongs to the aircraft's.
        const int layer = c->Object().Layer();
        if ((layer != VyrLayers::kVyrComplex && layer != VyrLayers::kDefault) || IsWheel(*c) || IsCrew(*c)) continue;
        if (layer == VyrLayers::kDefault) c->Object().SetLayer(VyrLayers::kVyrComplex);
        if (!c->Enabled()) continue; // kept off by its own part (until that part lets it go)
        colliders.push_back(c);
        if (!c->IsTrigger()) solidColliders.push_back(c);
    }
}

void ObjectBubble::ToggleColliders(bool solidOnly)
{
    toggledTimer = timerThreshold;
    if ((solidOnly && solidToggled) || allToggled) return;
    solidToggled = true;
    if (!solidOnly) allToggled = true;
    for (engine::Collider* c : solidOnly ? solidColliders : colliders) c->SetEnabled(true);
}

void ObjectBubble::DisableColliders()
{
    if (switchColliders)
        for (engine::Collider* c : colliders) c->SetEnabled(false);
    toggledTimer = 0.0f;
    solidToggled = allToggled = false;
}

void ObjectBubble::RemoveDetachedPartColliders(VyrComplex* debris)
{
    if (!debris) return;
    for (engine::Collider* c : debris->Object().GetComponentsInChildren<engine::Collider>(true)) {
        // Only colliders this bubble switched: a piece leaving may carry others that its own
        // parts keep off (a parachute holds the jumper's for a moment).
        if (std::erase(colliders, c) == 0) continue;
        std::erase(solidColliders, c);
        c->SetEnabled(!c->IsTrigger()); // debris keeps its solid colliders for good
    }
}

engine::Vector3 ObjectBubble::Center() const
{
    return vyrObject ? vyrObject->GetTransform().Position() : GetTransform().Position();
}

void ObjectBubble::FixedUpdate()
{
    if (!vyrObject) return;
    const float dt = GetScene().GetTime().fixedDeltaTime;
    const engine::Vector3 c = Center();
    // The height from the look-up itself: reading the air data's cached value here would fix
    // it at the start of the step for everyone else.
    if (data && c.y - data->TerrainHeight(c) < lowAltitude) ToggleColliders(true);
    const engine::Scene* scene = &GetScene();
    for (ObjectBubble* other : Registry()) {
        if (other == this || !other->vyrObject || &other->GetScene() != scene) continue;
        const float reach = radius + other->radius;
        if (engine::SqrMagnitude(other->Center() - c) < reach * reach) {
            ToggleColliders(true);
            break;
        }
    }
    if (solidToggled && toggledTimer < dt) DisableColliders();
    toggledTimer -= dt;
}

void ObjectBubble::OnEnable()
{
    if (serial_ == 0) serial_ = ++Serial();
    auto& live = Registry();
    const auto at = std::lower_bound(live.begin(), live.end(), this,
                                     [](const ObjectBubble* a, const ObjectBubble* b) { return a->serial_ < b->serial_; });
    if (at == live.end() || *at != this) live.insert(at, this);
}

void ObjectBubble::OnDisable() { std::erase(Registry(), this); }

std::span<ObjectBubble* const> ObjectBubble::Live() { return Registry(); }

} // namespace vyr
