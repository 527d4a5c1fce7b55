#include "weapons/Turret.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/Gun.h"
#include "weapons/GunPreset.h"
#include "weapons/GunTrigger.h"

#include "core/VyrLayers.h"
#include "core/VyrObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

const engine::Transform& MuzzleOf(const Gun& g)
{
    return g.bulletSpawn ? g.bulletSpawn->GetTransform() : g.GetTransform();
}

} // namespace

float TurretModulo360(float angle) { return std::fmod(angle, 360.0f); }

float TurretPlaneAngle(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& axis)
{
    const engine::Vector3 a = engine::ProjectOnPlane(from, axis);
    const engine::Vector3 b = engine::ProjectOnPlane(to, axis);
    if (engine::SqrMagnitude(a) < 1e-12f || engine::SqrMagnitude(b) < 1e-12f) return 0.0f;
    return engine::SignedAngle(a, b, axis);
}

float Turret::TargetAvailability(const engine::Vector3& /*position*/) const { return 1.0f; }

const engine::Transform& Turret::ParentFrame() const
{
    const engine::Transform& t = GetTransform();
    return t.Parent() ? *t.Parent() : t;
}

void Turret::SetDirectionAuto(const engine::Vector3& worldDir)
{
    controlMode = Automatic;
    localTarget = ParentFrame().InverseTransformDirection(worldDir);
}

void Turret::SetDirectionSemi(const engine::Vector3& worldDir, float special)
{
    SetDirectionSemi(worldDir);
    specialAxis = special;
}

void Turret::SetDirectionSemi(const engine::Vector3& worldDir)
{
    controlMode = SemiAutomatic;
    localTarget = ParentFrame().InverseTransformDirection(worldDir);
}

void Turret::SetManual(const engine::Vector2& basic, float special)
{
    SetManual(basic);
    specialAxis = special;
}

void Turret::SetManual(const engine::Vector2& basic)
{
    basicAxis = basic;
    controlMode = Manual;
}

void Turret::Operate(bool fire, bool automaticPrevention)
{
    const float dt = GetScene().GetTime().deltaTime;
    const engine::Vector3 before = FiringDirection();
    // A zero command (never set) keeps the last direction rather than turning to nowhere.
    if (engine::SqrMagnitude(localTarget) > 1e-12f)
        targetDirection = engine::Normalized(ParentFrame().TransformDirection(localTarget));

    if (controlMode == Manual)
        BasicAxisInput(dt);
    else
        BasicAxisTarget(dt);
    if (controlMode == Automatic)
        SpecialAxisTarget(dt);
    else
        SpecialAxisInput(dt);

    if (!fire) return;
    // A burst cannot stop at once: the rounds already cycling leave within one cycle of the
    // gun, so the line is checked where the mount will point two cycles on (a margin) too.
    const auto& w = WorkingGuns();
    const float cycle = w.empty() ? 0.0f : 60.0f / std::max(w.front()->gunPreset->fireRate, 1.0f);
    const engine::Vector3 now = FiringDirection();
    const engine::Vector3 ahead = dt > 0.0f ? engine::Normalized(now + (now - before) * (2.0f * cycle / dt)) : now;
    if ((preventSelfDamage || automaticPrevention) && (LineOfFireBlocked() || LineOfFireBlocked(ahead))) {
        // Let go now: a trigger still held from the last pull would fire the next step's
        // rounds into the aircraft.
        for (Gun* g : WorkingGuns())
            if (g->trigger) g->trigger->Release();
        return;
    }
    for (Gun* g : WorkingGuns()) g->Trigger();
}

const std::vector<Gun*>& Turret::WorkingGuns() const
{
    working_.clear();
    for (const engine::Ref<Gun>& r : guns)
        if (Gun* g = r.Get(); g && g->vyrObject == vyrObject) working_.push_back(g);
    return working_;
}

bool Turret::LineOfFireBlocked() const { return Blocked(nullptr); }

bool Turret::LineOfFireBlocked(const engine::Vector3& direction) const { return Blocked(&direction); }

bool Turret::Blocked(const engine::Vector3* direction) const
{
    engine::RaycastHit hit;
    for (const Gun* g : WorkingGuns()) {
        const engine::Transform& m = MuzzleOf(*g);
        if (engine::Physics::Raycast(GetScene(), m.Position(), direction ? *direction : m.Forward(), blockedFireDistance,
                                     engine::LayerMask(1u << VyrLayers::kVyrComplex), false, hit))
            return true;
    }
    return false;
}

void Turret::SetFuze(float distance)
{
    for (Gun* g : WorkingGuns()) g->fuzeDistance = distance;
}

float Turret::MuzzleVelocity() const
{
    const auto& w = WorkingGuns();
    if (w.empty() || !w.front()->ammunition) return 0.0f;
    return w.front()->ammunition->defaultMuzzleVel;
}

const ProjectileProperties* Turret::ChamberedRound() const
{
    const auto& w = WorkingGuns();
    if (w.empty() || !w.front()->ammunition) return nullptr;
    return &w.front()->ammunition->BulletAt(w.front()->currentBullet);
}

engine::Vector3 Turret::FiringDirection() const
{
    const auto& w = WorkingGuns();
    return w.empty() ? GetTransform().Forward() : MuzzleOf(*w.front()).Forward();
}

engine::Vector3 Turret::FiringPosition() const
{
    const auto& w = WorkingGuns();
    return w.empty() ? GetTransform().Position() : MuzzleOf(*w.front()).Position();
}

bool Turret::PilotMainGun() const
{
    const auto& w = WorkingGuns();
    return !w.empty() && w.front()->controller != Gun::GunController::Gunner;
}

bool Turret::IsFiring() const
{
    for (const Gun* g : WorkingGuns())
        if (g->Firing()) return true;
    return false;
}

bool Turret::Firing() const
{
    const auto& w = WorkingGuns();
    return !w.empty() && w.front()->Firing();
}

void Turret::SetReferences(VyrObject* vyrObj)
{
    VyrComponent::SetReferences(vyrObj);
    guns.clear();
    for (Gun* g : Object().GetComponentsInChildren<Gun>(true)) guns.emplace_back(g);
    working_.reserve(guns.size());
}

void Turret::DeclareFields(engine::FieldList& f)
{
    VyrComponent::DeclareFields(f);
    f.Add("preventSelfDamage", &Turret::preventSelfDamage);
    f.Add("animatedConstrains", &Turret::animatedConstrains);
}

} // namespace vyr
