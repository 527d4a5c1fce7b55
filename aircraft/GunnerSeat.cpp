#include "aircraft/GunnerSeat.h"

#include "aircraft/VyrAircraft.h"

#include "core/ObjectBubble.h"
#include "core/VyrComplex.h"
#include "crew/CrewHost.h"
#include "crew/CrewMember.h"
#include "flight/HydraulicSystem.h"
#include "weapons/Turret.h"

#include "engine/math/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

Turret* GunnerSeat::MannedTurret() const
{
    Turret* t = Initialized() ? turret_.Get() : turret;
    return t && SameRoot(t->GetTransform(), GetTransform()) ? t : nullptr;
}

std::string GunnerSeat::Action() const
{
    if (!MannedTurret()) return "Looking around";
    return target ? "Engaging" : "Searching";
}

engine::Vector3 GunnerSeat::CrosshairDirection() const
{
    const Turret* t = MannedTurret();
    return t ? t->FiringDirection() * crosshairDistance : CrewSeat::CrosshairDirection();
}

bool GunnerSeat::PlayerFliesIt() const
{
    if (!complex || complex->crew.empty()) return false;
    const CrewMember* pilot = complex->crew.front();
    return pilot && pilot->IsPlayer();
}

int GunnerSeat::Priority() const
{
    if (const Turret* t = MannedTurret(); mainGun && t && aircraft && PlayerFliesIt()) {
        const engine::Vector3 forward = vyrObject && vyrObject->tr ? vyrObject->tr->Forward() : GetTransform().Forward();
        return engine::Angle(t->FiringDirection(), forward) > alignedAngle ? 3 : -1;
    }
    return target ? 2 : 0;
}

engine::Vector3 GunnerSeat::HeadPosition(bool player) const
{
    const engine::SceneObject* sight = Initialized() ? sight_.Get() : gunPovTarget;
    const bool sightAboard = sight && SameRoot(sight->GetTransform(), GetTransform());
    if (!sightAboard || (player && cameraView.zoomed)) return CrewSeat::HeadPosition(player);
    return (sight->GetTransform().Position() + EyePoint(EyeObject(player))) * 0.5f;
}

void GunnerSeat::PlayerUpdate(CrewMember& crew)
{
    CrewSeat::PlayerUpdate(crew);
    const PlayerInputs in = playerInputs ? playerInputs() : PlayerInputs{};
    if (HydraulicSystem* h = progressiveHydraulic; h && Initialized()) h->SetDirection(std::round(in.hydraulics));
    Turret* t = MannedTurret();
    if (!t) return;
    if (!handsBusy) NewGrips(defaultRightHand, defaultLeftHand);
    // Every collider of the aircraft stays on while the player mans a gun: the line of
    // fire is checked against the aircraft's own parts. Rays and the propeller's trigger
    // ignore trigger colliders, so waking them all changes nothing else.
    if (complex && complex->bubble) complex->bubble->ToggleColliders(false);
    t->SetDirectionSemi(cameraView.aimingDirection, in.specialAxis);
    t->Operate(in.fire > 0.5f, false);
}

void GunnerSeat::AiUpdate(CrewMember& crew)
{
    CrewSeat::AiUpdate(crew);
    Turret* t = MannedTurret();
    if (handsBusy || !t) return;
    if (mainGun && aircraft && PlayerFliesIt()) {
        t->SetDirectionAuto(vyrObject && vyrObject->tr ? vyrObject->tr->Forward() : GetTransform().Forward());
        t->Operate(false, false);
        return;
    }
    const bool alive = vyrObject && !(complex && complex->destroyed);
    const bool fire = target && alive && gunner_ ? gunner_->Targeting() : false;
    if (const VyrAircraft* a = target.Get())
        headLookDirection = engine::Normalized(a->GetTransform().Position() - GetTransform().Position());
    else
        headLookDirection = t->FiringDirection();
    // The artificial gunner checks its line of fire against its own aircraft's parts: they
    // stay on while it has a target, so that they are there by the time it fires (a collider
    // switched on takes effect from the next physics update).
    if (target && complex && complex->bubble) complex->bubble->ToggleColliders(true);
    t->Operate(fire, true);
}

void GunnerSeat::ResetSeat() { currentLead = engine::Vector3(0.0f); }

void GunnerSeat::InitializeFirstTime(VyrObject* vyrObj)
{
    CrewSeat::InitializeFirstTime(vyrObj);
    turret_ = turret;
    sight_ = gunPovTarget;
    engine::Random& random = engine::Random::Shared();
    searchCountdown = random.Range(0.0f, firstSearchDelay);
    perlinRandomizer = random.Range(0.0f, 1000.0f);
    if (perlinRandomizer >= 1000.0f) perlinRandomizer = 0.0f;
    const CrewHost* host = dynamic_cast<const CrewHost*>(complex);
    difficulty = aircraft && host ? host->SquadronDifficulty() : 1.0f;
    currentLead = engine::Vector3(0.0f);
    mainGun = turret && turret->PilotMainGun();
    if (artificialGunner) gunner_ = artificialGunner(*this);
}

void GunnerSeat::Update()
{
    if (!Initialized()) return;
    // A turret torn off with its part: the gunner lets go of it for good.
    if (turret_ && !MannedTurret()) {
        turret_ = nullptr;
        NewGrips(nullptr, nullptr);
    }
    if (!gunner_ || GetScene().GetTime().timeScale == 0.0f) return;
    searchCountdown -= GetScene().GetTime().deltaTime;
    if (searchCountdown <= 0.0f) {
        searchCountdown += searchInterval;
        gunner_->Search();
    }
}

void GunnerSeat::DeclareFields(engine::FieldList& f)
{
    CrewSeat::DeclareFields(f);
    f.Add("turret", &GunnerSeat::turret);
    f.Add("gunPovTarget", &GunnerSeat::gunPovTarget);
    f.Add("progressiveHydraulic", &GunnerSeat::progressiveHydraulic);
}

} // namespace vyr
