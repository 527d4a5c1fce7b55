#pragma once
// VyrComplex: a simulated object made of many components — aircraft, parachutes
// and debris. It owns the lists in which its components register and creates the
// auxiliary components every complex needs.
//
// Initialization order (Initialize):
//   1. VyrObject::Initialize -> SetReferences: own references; fresh lists; in play
//      the ObjectData on the root (created if missing), the first ObjectMaterials in
//      the hierarchy, for aircraft a child "Object Bubble" (unless a VyrSimple sits
//      on the root) and the first ObjectLOD (or a child "LOD Manager"), and for every
//      complex a child "Audio Visual Manager"; then SetReferences(this) on every
//      VyrComponent in hierarchy order, the created ones included.
//   2. War-only check, registration, initialized.
//   3. Initialize(this) on every VyrComponent in hierarchy order: the lists fill in
//      that order and are complete only after this step.
//   4. Mass from the registered parts; 5. rigid-body settings.
// Hierarchy order is depth-first, parent before children, components in attachment
// order, active objects only. Created components come after the existing ones.
//
// The lists hold components that the scene owns. A component moved to another
// complex (detached as debris) is taken out of these lists by OnPartDetach.

#include "core/Mass.h"
#include "core/VyrObject.h"

#include "engine/scene/Event.h"

#include <vector>

namespace engine {
class MeshRenderer;
class SphereCollider;
}

namespace vyr {

class AVM;
class CrewMember;
class ObjectBubble;
class ObjectData;
class ObjectLOD;
class ObjectMaterials;
class VyrAirframe;
class VyrComponent;
class VyrModule;
class VyrPart;

class VyrComplex : public VyrObject {
public:
    ObjectLOD* lod = nullptr;           ///< level-of-detail manager (aircraft only)
    ObjectBubble* bubble = nullptr;     ///< proximity bubble (aircraft without a VyrSimple only)
    ObjectMaterials* shaders = nullptr; ///< material switcher found in the hierarchy, or null
    ObjectData* data = nullptr;         ///< air data of the object
    AVM* avm = nullptr;                 ///< audio-visual manager

    /// Raised with the new debris each time a part is detached.
    engine::Event<VyrComplex*> onPartDetached;

    std::vector<VyrComponent*> components; ///< registered components, hierarchy order
    std::vector<VyrPart*> parts;           ///< registered parts
    std::vector<VyrModule*> modules;       ///< registered modules
    std::vector<VyrAirframe*> airframes;   ///< registered airframe sections
    /// The modules that float while the complex is near the water (the airframe sections,
    /// registered with `airframes`, in the same order); their Floating runs in WaterPhysics.
    std::vector<VyrModule*> floaters;
    /// Crew members found in the hierarchy, by index; one empty slot when there are none.
    /// A member who leaves (jumped, torn off) leaves a null slot: indices never shift.
    std::vector<CrewMember*> crew{nullptr};
    /// The mesh renderers in the hierarchy when the references were set (active objects),
    /// plus the merged meshes the level-of-detail manager adds; pieces torn off take theirs.
    std::vector<engine::MeshRenderer*> renderers;

    bool complexMass = true;          ///< template setting of the mass set-up
    bool useAutoMass = true;          ///< template setting: distribute the mass automatically
    float cogForwardDistance = 0.0f;  ///< template setting, m: target centre of gravity
    float targetEmptyMass = 3000.0f;  ///< template setting, kg: target empty mass

    int DefaultLayer() const override;
    void SetReferences() override;
    void Initialize() override;
    /// The blast on a multi-part object: the simple-object damage first; then, for
    /// complexes with a proximity bubble within √(2000 × tnt) m of the burst, every
    /// module's explosion damage.
    void Explosion(const engine::Vector3& center, float tnt) override;

    /// Unless rb is the map's (whose settings are kept): no linear or angular drag,
    /// dynamic, continuous collision detection, extrapolated drawing.
    void SetRigidbody();
    /// Each fixed step for aircraft and debris: water drag while the air data's altitude
    /// is below 1 m (linear 1/s, angular 0.5/s), none above.
    void WaterPhysics();
    /// The trigger sphere of the proximity bubble, or null when there is none.
    engine::SphereCollider* Bubble() const;
    /// The piece `detachedDebris` has left this complex: its registered components,
    /// parts, modules and airframe sections leave these lists, then onPartDetached.
    void OnPartDetach(VyrComplex* detachedDebris);
    /// Part of OnPartDetach, before onPartDetached: classes with lists of their own (an
    /// aircraft's engines, tanks, guns, ordnance) take the piece's members out of them here,
    /// calling the base first; RemoveMembersOf does it for one list.
    virtual void PruneDetached(VyrComplex& debris);
    /// Span for the ground effect of the air data, m; 0 (no ground effect) for a complex
    /// without wings of its own. The aircraft answers its wing span.
    virtual float WingSpan() const { return 0.0f; }
    /// Removes from `list` every entry that now belongs to `debris` (null entries stay).
    template <typename T>
    static void RemoveMembersOf(std::vector<T*>& list, const VyrComplex& debris)
    {
        std::erase_if(list, [&](T* e) { return e && e->complex == &debris; });
    }
    /// kg: the lightest the body is ever given, so that spending loads or losing parts
    /// never leaves it with no mass (it would fly off under the smallest force).
    static constexpr float kMinimumBodyMass = 1.0f;

    /// Once, at the end of initialization, after every part registered: the total is the
    /// sum of the parts' current masses (registration order, from mass 0 at the origin);
    /// the body takes mass and centre. Aircraft: inertia = 1.1 × InertiaMoment of the
    /// parts' empty masses (loads carried do not count); others: from the colliders.
    void SetMassFromParts();
    /// The body's mass = the total (at least kMinimumBodyMass); its centre of mass = the
    /// total's centre when centerOfMass is true. The map's shared body is never changed.
    void UpdateRbMass(bool centerOfMass);
    /// Adds shift kg to the total (fuel burnt, cases ejected, a rocket launched: negative);
    /// the centre of mass stays. A loss never takes the total below kMinimumBodyMass.
    /// A shift that is not a number is reported and ignored.
    void ShiftMass(float shift);
    /// Adds a mass at its centre (negative to remove a detached part); the centre moves.
    void ShiftMass(const Mass& shift);
    /// kg: the current total.
    float GetMass() const { return mass.mass; }
    /// m, root frame: the centre of the current total.
    const engine::Vector3& GetCenterOfMass() const { return mass.center; }

    bool Submerged() const { return submerged; }

    /// Template fields: VyrObject's, complexMass, useAutoMass, cogForwardDistance, targetEmptyMass.
    static void DeclareFields(engine::FieldList& f);

private:
    Mass mass; // current total and centre, root frame
    bool submerged = false;
    std::vector<VyrModule*> blastScratch_; // the modules a blast walks; its capacity is kept
};

} // namespace vyr
