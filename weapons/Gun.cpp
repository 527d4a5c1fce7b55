#include "weapons/Gun.h"

#include "weapons/AmmoContainer.h"
#include "weapons/Ballistics.h"
#include "weapons/GunMechanism.h"
#include "weapons/GunPreset.h"
#include "weapons/GunTrigger.h"
#include "weapons/Magazine.h"
#include "weapons/ProjectilePool.h"
#include "weapons/WeaponsLibrary.h"

#include "core/EffectLibrary.h"
#include "core/ObjectBubble.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

Gun::Gun() : gunPreset(std::make_shared<const GunPreset>()) {}

void Gun::Trigger()
{
    if (trigger) trigger->TriggerThisFrame();
}

std::vector<Gun*> Gun::FilterByController(GunController c, std::span<Gun* const> guns)
{
    std::vector<Gun*> out;
    for (Gun* g : guns)
        if (g && g->controller == c) out.push_back(g);
    return out;
}

void Gun::TriggerAll(std::span<Gun* const> guns, const VyrObject* owner)
{
    for (Gun* g : guns)
        if (g && g->vyrObject == owner) g->Trigger();
}

bool Gun::FiresThroughBombBay() const { return gunPreset->designation == "MP40"; }

bool Gun::Firing() const { return mechanism && mechanism->IsFiring(); }
bool Gun::MustBeCocked() const { return mechanism && mechanism->MustBeCocked(); }

bool Gun::MustBeReloaded() const
{
    if (reloading) return false;
    return MustBeCocked() || !magazine || magazine->ammo <= 0;
}

bool Gun::CanBeReloaded() const
{
    if (reloading) return false;
    if (MustBeCocked() || !magazine) return true;
    return magazine->ammo < magazine->capacity;
}

int Gun::AmmoCount() const
{
    // A round stays "hot" in the chamber until its case is ejected: while the bolt runs back
    // after a shot it is spent, not a round left.
    const bool chambered = mechanism && mechanism->roundState == GunMechanism::RoundState::HotRound &&
                           mechanism->movement != GunMechanism::Movement::Opening;
    return (magazine ? magazine->ammo : 0) + (chambered ? 1 : 0);
}

int Gun::AmmunitionCount(std::span<Gun* const> guns)
{
    int n = 0;
    for (const Gun* g : guns)
        if (g) n += g->AmmoCount();
    return n;
}

void Gun::LoadMagazine(AmmoContainer& container)
{
    if (!container.gunPreset || container.gunPreset->ammunition->caliber != gunPreset->ammunition->caliber) return;
    // One magazine feeds one gun: a magazine on another gun stays there.
    if (container.attachedGun && container.attachedGun != this) return;
    if (container.Load(*this)) magazine = &container;
}

void Gun::RemoveMagazine()
{
    if (!magazine) return;
    magazine->attachedGun = nullptr;
    engine::Transform* root = &GetTransform();
    while (root->Parent()) root = root->Parent();
    magazine->GetTransform().SetParent(root, true);
    magazine = nullptr;
}

bool Gun::Jam()
{
    if (temperature < critTemperature) return false;
    const float f = std::clamp((temperature - critTemperature) / (absoluteTemperature - critTemperature), 0.0f, 1.0f);
    return engine::Random::Shared().Range(0.0f, 1.0f) < f * f * f * f;
}

float Gun::Mass() const
{
    // In play the belt is a part of its own and carries the rounds.
    if (magazine || Initialized()) return gunPreset->mass;
    return gunPreset->mass + gunPreset->ammunition->FullMass() * float(clipAmmo);
}

float Gun::EmptyMass() const { return gunPreset->mass; }

void Gun::InitializeFirstTime(VyrObject* vyrObj)
{
    engine::SceneObject& o = Object();
    trigger = o.GetComponent<GunTrigger>();
    if (!trigger) trigger = o.AddComponent<GunTrigger>();
    trigger->gun = this;
    trigger->fullAuto = gunPreset->fullAuto;
    mechanism = o.GetComponent<GunMechanism>();
    if (!mechanism) mechanism = o.AddComponent<GunMechanism>();
    mechanism->gun = this;
    mechanism->trigger = trigger;
    OnTriggerEvent.Subscribe([m = mechanism] { m->OnTrigger(); });
    if (!gunPreset->fullAuto) OnEjectEvent.Subscribe([t = trigger] { t->LockForSingleFire(); });

    VyrPart::InitializeFirstTime(vyrObj);

    ammunition = gunPreset->ammunition.get();
    // Guns of one aircraft start at different points of the belt: each at its own place in
    // the aircraft's order of guns. Counted, not drawn, so that arming an aircraft leaves the
    // mission's random sequence as it was.
    int index = 0;
    if (complex)
        for (const VyrComponent* other : complex->components) index += dynamic_cast<const Gun*>(other) ? 1 : 0;
    currentBullet = index % int(ammunition->defaultBelt.size());
    // A hand-fed gun's first magazine is a child of its node in the template; a gun
    // without one gets a belt of clipAmmo rounds.
    if (!magazine)
        for (engine::Transform* child : o.GetTransform().Children())
            if (auto* m = child->Object().GetComponent<Magazine>(); m && !m->attachedGun) {
                LoadMagazine(*m);
                break;
            }
    if (!magazine) AmmoContainer::CreateAmmoBelt(*this, clipAmmo, vyrObj);
    OnFireEvent.Subscribe([this](float delay) { LaunchBullet(delay); });
    OnFireEvent.Subscribe([this](float delay) { RecoilAndHeatup(delay); });
    OnChamberRoundEvent.Subscribe([this] { CycleNextBullet(); });

    temperature = data ? data->temperature.Get() : 15.0f;
    fuzeDistance = 0.0f;
    if (!muzzleEffects) muzzleEffects = &Object();
    if (!bulletSpawn) bulletSpawn = &Object();
    if (engine::SceneObject* flash = EffectLibrary::Spawn(GetScene(), gunPreset->fireFX, engine::Vector3(0.0f),
                                                          engine::kIdentityRotation, &muzzleEffects->GetTransform())) {
        muzzleFlash_ = flash->GetComponent<engine::ParticleSystem>();
        if (muzzleFlash_) OnFireEvent.Subscribe([f = muzzleFlash_](float) { f->Emit(1); });
    }
    // Spent cases fly out of the ejection port, where the gun has one (a hand-worked
    // gun in view), under gravity and tumbling, for a second and a half.
    if (ejection && !casings_) {
        engine::SceneObject* port = GetScene().CreateObject("Ejected Cases", &ejection->GetTransform());
        casings_ = port->AddComponent<engine::ParticleSystem>();
        casings_->looping = casings_->playOnAwake = false;
        casings_->emissionRate = 0.0f;
        casings_->maxParticles = 64;
        casings_->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
        casings_->startLifetimeMin = casings_->startLifetimeMax = 1.5f;
        casings_->startSpeedMin = 2.0f;
        casings_->startSpeedMax = 3.5f;
        const float size = ammunition ? std::clamp(ammunition->caseLength * 0.001f, 0.02f, 0.2f) : 0.05f;
        casings_->startSizeMin = casings_->startSizeMax = size;
        casings_->angularVelocityRange = 720.0f;
        casings_->startColor = casings_->endColor = engine::Vector4(0.78f, 0.6f, 0.25f, 1.0f);
        casings_->gravityModifier = 1.0f;
        casings_->shapeAngle = 20.0f;
        casings_->shapeRadius = 0.005f;
        OnEjectEvent.Subscribe([c = casings_] { c->Emit(1); });
    }
    pool_ = &ProjectilePool::Of(GetScene());
    pool_->Retain(gunPreset->ammunition);
    if (data) pool_->SetTerrainSource(data);
}

void Gun::Rearm()
{
    VyrPart::Rearm();
    if (mechanism) mechanism->Reset();
}

void Gun::PullBolt()
{
    if (BoltPulling() || !mechanism) return;
    pull_ = std::clamp(mechanism->cycleState, 0.0f, 1.0f);
    pullReleased_ = false;
}

void Gun::UpdatePull(float dt)
{
    if (!BoltPulling() || !mechanism) return;
    // The frame after the bolt reached the rear the hand lets go: the mechanism locks
    // it open or lets it run forward, chambering on the way.
    if (pullReleased_) {
        mechanism->CancelForceCycle();
        pull_ = -1.0f;
        pullReleased_ = false;
        return;
    }
    const float time = std::max(gunPreset->cyclingTime, 0.01f);
    pull_ = std::max(pull_ - dt / time, 0.0f);
    mechanism->ForceCycle(pull_);
    pullReleased_ = pull_ <= 0.0f;
}

void Gun::FixedUpdate()
{
    const float dt = GetScene().GetTime().fixedDeltaTime;
    UpdatePull(dt);
    const float air = data ? data->temperature.Get() : 15.0f;
    const float step = std::max(temperature - air, minCoolingRate) * gunPreset->coolingFactor * dt;
    temperature = temperature > air ? std::max(temperature - step, air) : std::min(temperature + step, air);
}

void Gun::CycleNextBullet()
{
    currentBullet = (currentBullet + 1) % int(ammunition->defaultBelt.size());
}

void Gun::LaunchBullet(float delay)
{
    ++roundsFired;
    if (vyrObject) ++vyrObject->combat.roundsFired;
    const int index = ammunition->BulletIndexAt(currentBullet);
    const engine::Quaternion rotation = Ballistics::Spread(bulletSpawn->GetTransform().Rotation(), gunPreset->dispersion);
    const engine::Vector3 position = bulletSpawn->GetTransform().Position();
    const engine::Vector3 carrier = rb ? rb->GetPointVelocity(position) : engine::Vector3(0.0f);
    const float speed = ammunition->bullets[size_t(index)].baseVelocity;
    const ObjectBubble* ignore = complex ? complex->bubble : nullptr;
    const float fuze = fuzeDistance > minFuzeDistance ? fuzeDistance / speed : 0.0f;
    pool_->Launch(*ammunition, index, position, carrier, engine::Forward(rotation) * speed, delay, ignore, fuze, vyrObject);
}

void Gun::RecoilAndHeatup(float)
{
    if (rb) {
        // The shot's momentum, spread over this step as a force at the gun.
        const float dt = GetScene().GetTime().fixedDeltaTime;
        const engine::Vector3 push = -GetTransform().Forward() * (ammunition->RecoilImpulse() / dt);
        rb->AddForceAtPosition(push, GetTransform().Position());
    }
    temperature += gunPreset->temperaturePerShot;
}

void Gun::DeclareFields(engine::FieldList& f)
{
    VyrPart::DeclareFields(f);
    f.Add("controller", &Gun::controller, engine::FieldRange::Between(0, 2));
    f.Add("ejection", &Gun::ejection);
    f.Add("muzzleEffects", &Gun::muzzleEffects);
    f.Add("bulletSpawn", &Gun::bulletSpawn);
    f.Add("gunPreset", &Gun::gunPreset);
    f.Add("clipAmmo", &Gun::clipAmmo, engine::FieldRange::Between(0, 100000));
    f.Add("magazineLocalPos", &Gun::magazineLocalPos, engine::FieldRange::Signed(100));
    f.Add("magStorage", &Gun::magStorage);
    f.Add("noConvergeance", &Gun::noConvergeance);
}

} // namespace vyr
