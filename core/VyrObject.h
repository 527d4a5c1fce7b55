#pragma once
// VyrObject: anything simulated — an aircraft, a parachute, a piece of debris, a
// destructible building. It finds its sibling components and its rigid body,
// registers itself in GameState::vyrObjects and forwards blasts to its hit points.
//
// Lifecycle: uninitialized from creation until Initialize(), which runs before
// the object's first frame at the latest (Start calls it when nobody did before):
//   SetReferences() -> war-only check -> registration -> initialized.
// A war-only object in a peace mission destroys itself instead of registering.
//
// References found by SetReferences (the components on the same scene object):
// complex, aircraft, debris, simpleDamage; each null when absent. The owner of the
// pointers is the scene; they stay valid while this object lives.

#include "core/CombatRecord.h"
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class FieldList;
class Rigidbody;
class Transform;
}

namespace vyr {

class VyrAircraft;
class VyrComplex;
class VyrDebris;
class VyrSimple;

class VyrObject : public engine::Component {
public:
    engine::Transform* tr = nullptr;  ///< own transform
    /// The body that moves this object: the map's for objects placed under the map
    /// (null if the map has none), else the one on this object, created if missing.
    engine::Rigidbody* rb = nullptr;
    VyrComplex* complex = nullptr;     ///< the VyrComplex on this scene object, or null
    VyrAircraft* aircraft = nullptr;   ///< the VyrAircraft on this scene object, or null
    VyrDebris* debris = nullptr;       ///< the VyrDebris on this scene object, or null
    VyrSimple* simpleDamage = nullptr; ///< the VyrSimple on this scene object, or null
    bool warOnly = false;   ///< template setting: the object exists only in war missions
    bool destroyed = false; ///< counts as destroyed (vital part ripped, dead aircraft, simple object destroyed)
    std::string lossCause;  ///< why it was lost ("ground impact", "bailed out"…); "" while not destroyed
    double lossTime = -1.0; ///< s of game time when it was lost; < 0 while not destroyed
    bool burning = false;   ///< one of its modules is on fire
    CombatRecord combat;    ///< rounds fired, hits taken and given, kills, who shot it down

    /// Marks the object destroyed; the first call also records `cause` and the time (later
    /// consequences of the same loss keep the first cause) and credits the kill (CombatRecord).
    void MarkDestroyed(const char* cause);

    /// Physics layer of the components attached to this object.
    virtual int DefaultLayer() const;
    /// Finds the references; in play also sets the object's layer (kVyrComplex for a
    /// complex, else kDefault) and the rigid body.
    virtual void SetReferences();
    /// See the banner. Runs in full each call: call it once (Start does so when needed).
    virtual void Initialize();
    /// A blast of tnt kg of TNT at center (world space, m): forwarded to simpleDamage.
    virtual void Explosion(const engine::Vector3& center, float tnt);

    /// The aircraft behind this object, or null; the aircraft class returns itself.
    virtual VyrAircraft* AsAircraft() { return nullptr; }
    /// True for aircraft: a complex that is one gets a proximity bubble and a
    /// level-of-detail manager at initialization.
    virtual bool IsAircraft() const { return false; }

    bool Initialized() const { return initialized; }

    void Start() override;

    /// Template fields: warOnly.
    static void DeclareFields(engine::FieldList& f);

protected:
    bool initialized = false; ///< set at the end of the first complete Initialize
};

} // namespace vyr
