#include "core/VyrComplex.h"

#include "core/AVM.h"
#include "core/Extensions.h"
#include "core/GameState.h"
#include "core/ObjectBubble.h"
#include "core/ObjectData.h"
#include "core/ObjectLOD.h"
#include "core/ObjectMaterials.h"
#include "core/VyrComponent.h"
#include "core/VyrLayers.h"
#include "core/VyrModule.h"
#include "core/VyrPart.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

template <typename T>
void RemoveEntriesOf(std::vector<T*>& list, const std::vector<T*>& leaving)
{
    if (leaving.empty()) return;
    std::erase_if(list, [&](T* entry) { return std::find(leaving.begin(), leaving.end(), entry) != leaving.end(); });
}

} // namespace

int VyrComplex::DefaultLayer() const { return VyrLayers::kVyrComplex; }

void VyrComplex::SetReferences()
{
    VyrObject::SetReferences();
    engine::SceneObject& object = Object();

    // Crew slots keep their index for the complex's life: seat paths and the player's
    // "crew member n" commands name them by it.
    crew.clear();
    for (VyrModule* m : object.GetComponentsInChildren<VyrModule>())
        if (CrewMember* c = m->AsCrewMember()) crew.push_back(c);
    if (crew.empty()) crew.push_back(nullptr);

    components.clear();
    parts.clear();
    modules.clear();
    airframes.clear();
    floaters.clear();
    // Captured here so that a piece torn off knows the renderers it takes with it.
    renderers = object.GetComponentsInChildren<engine::MeshRenderer>();

    if (GameState::isPlaying) {
        data = Extensions::GetCreateComponent<ObjectData>(object);
        shaders = object.GetComponentInChildren<ObjectMaterials>();
        // The created children are made once per complex: references may be set again.
        if (IsAircraft()) {
            if (!simpleDamage && !bubble)
                bubble = Extensions::CreateChild(*tr, "Object Bubble")->AddComponent<ObjectBubble>();
            lod = object.GetComponentInChildren<ObjectLOD>();
            if (!lod) lod = Extensions::CreateChild(*tr, "LOD Manager")->AddComponent<ObjectLOD>();
        }
        if (!avm) avm = Extensions::CreateChild(*tr, "Audio Visual Manager")->AddComponent<AVM>();
    }

    for (VyrComponent* c : object.GetComponentsInChildren<VyrComponent>()) c->SetReferences(this);
}

void VyrComplex::Initialize()
{
    VyrObject::Initialize();
    if (!initialized) return; // a war-only object of a peace mission is gone
    for (VyrComponent* c : Object().GetComponentsInChildren<VyrComponent>()) c->Initialize(this);
    SetMassFromParts();
    SetRigidbody();
}

void VyrComplex::Explosion(const engine::Vector3& center, float tnt)
{
    VyrObject::Explosion(center, tnt);
    if (!bubble || !tr) return;
    if (engine::SqrMagnitude(tr->Position() - center) > 2000.0f * tnt) return;
    // A module ripped by the blast may leave as debris and shrink the list under the loop.
    blastScratch_.assign(modules.begin(), modules.end());
    for (VyrModule* m : blastScratch_) m->ExplosionDamage(center, tnt);
}

void VyrComplex::SetRigidbody()
{
    if (!rb || rb == GameState::MapRb()) return;
    rb->SetAngularDrag(0.0f);
    rb->SetDrag(0.0f);
    rb->SetKinematic(false);
    rb->SetCollisionDetection(engine::CollisionDetection::Continuous);
    rb->SetInterpolation(engine::Interpolation::Extrapolate);
}

void VyrComplex::WaterPhysics()
{
    if (!data) return;
    const float altitude = data->altitude.Get();
    if (altitude < 5.0f)
        for (VyrModule* floater : floaters)
            if (floater) floater->Floating();
    const bool nowSubmerged = altitude < 1.0f;
    if (nowSubmerged == submerged) return;
    submerged = nowSubmerged;
    if (!rb) return;
    rb->SetAngularDrag(submerged ? 0.5f : 0.0f);
    rb->SetDrag(submerged ? 1.0f : 0.0f);
}

engine::SphereCollider* VyrComplex::Bubble() const { return bubble ? bubble->bubble : nullptr; }

void VyrComplex::OnPartDetach(VyrComplex* detachedDebris)
{
    if (!detachedDebris || detachedDebris == this) return;
    // The piece summed its mass in its own axes: its centre goes through world space into
    // this complex's before it is taken off.
    if (detachedDebris->tr && tr) {
        const engine::Vector3 world = detachedDebris->tr->TransformPoint(detachedDebris->GetCenterOfMass());
        ShiftMass(Mass(-detachedDebris->GetMass(), tr->InverseTransformPoint(world)));
        if (GetMass() <= 0.0f) engine::Debug::LogError("Mass below zero", Name());
    }
    RemoveEntriesOf(components, detachedDebris->components);
    RemoveEntriesOf(parts, detachedDebris->parts);
    RemoveEntriesOf(modules, detachedDebris->modules);
    RemoveEntriesOf(airframes, detachedDebris->airframes);
    RemoveEntriesOf(floaters, detachedDebris->floaters);
    PruneDetached(*detachedDebris);
    onPartDetached.Invoke(detachedDebris);
}

void VyrComplex::PruneDetached(VyrComplex& debris)
{
    // The piece's crew members (a torn-off cockpit, a parachutist) re-registered in its
    // own list. Their slots here become empty rather than closing up, so the others keep
    // their indices and crew[0] stays "the pilot still aboard" (null once he has left).
    for (CrewMember*& c : crew)
        if (c && std::find(debris.crew.begin(), debris.crew.end(), c) != debris.crew.end()) c = nullptr;
    RemoveEntriesOf(renderers, debris.renderers);
}

void VyrComplex::SetMassFromParts()
{
    mass = Mass();
    for (const VyrPart* part : parts)
        if (part) mass += Mass(*part, false);
    UpdateRbMass(true);
    if (!rb || rb == GameState::MapRb()) return;
    if (IsAircraft())
        rb->SetInertiaTensor(1.1f * Mass::InertiaMoment(parts, true));
    else
        rb->ResetInertiaTensor();
}

void VyrComplex::UpdateRbMass(bool centerOfMass)
{
    if (!rb || rb == GameState::MapRb()) return;
    rb->SetMass(std::max(mass.mass, kMinimumBodyMass));
    if (centerOfMass) rb->SetCenterOfMass(mass.center);
}

void VyrComplex::ShiftMass(float shift)
{
    if (!std::isfinite(shift)) {
        engine::Debug::LogError("ShiftMass: the mass change is not a number; ignored", Name());
        return;
    }
    // A loss stops at the floor; a total already below it (light debris) is not raised.
    mass.mass = std::max(mass.mass + shift, std::min(mass.mass, kMinimumBodyMass));
    UpdateRbMass(false);
}

void VyrComplex::ShiftMass(const Mass& shift)
{
    if (!std::isfinite(shift.mass) || !engine::IsFinite(shift.center)) {
        engine::Debug::LogError("ShiftMass: the mass or its centre is not a number; ignored", Name());
        return;
    }
    mass += shift;
    UpdateRbMass(true);
}

void VyrComplex::DeclareFields(engine::FieldList& f)
{
    VyrObject::DeclareFields(f);
    f.Add("complexMass", &VyrComplex::complexMass);
    f.Add("useAutoMass", &VyrComplex::useAutoMass);
    f.Add("cogForwardDistance", &VyrComplex::cogForwardDistance, engine::FieldRange::Signed(100));
    f.Add("targetEmptyMass", &VyrComplex::targetEmptyMass, engine::FieldRange::Positive(1e6));
}

} // namespace vyr
