#include "aircraft/AircraftEffects.h"

#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "flight/Engine.h"

#include "engine/math/Rotation.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

using engine::ParticleSystem;
using engine::Vector3;
using engine::Vector4;

namespace {

// How long the exhausts smoke after the ignition starts. unit: s
constexpr float kStartSmoke = 4.0f;

ParticleSystem* System(engine::Transform& parent, const char* name, const Vector3& at, const Vector3& towards, uint32_t seed)
{
    engine::SceneObject* o = parent.Object().GetScene().CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    o->GetTransform().SetLocalRotation(engine::LookRotation(towards));
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->simulationSpace = ParticleSystem::SimulationSpace::World;
    p->randomSeed = seed;
    p->Stop(true);
    return p;
}

void Toggle(ParticleSystem* p, bool on)
{
    if (!p || on == p->IsPlaying()) return;
    if (on)
        p->Play();
    else
        p->Stop();
}

// How a kind of particle looks and moves.
struct Kind {
    const char* name;
    engine::Material::Blend blend;
    float rate;
    int max;
    float life[2], speed[2], size[2];
    float endSize, drag, cone; // cone: degrees of the emission cone
    Vector4 start, end;
    bool world;
};

constexpr Kind kSmoke{"Exhaust Smoke", engine::Material::Blend::Alpha, 40.0f, 160, {1.0f, 2.0f}, {2.0f, 4.0f}, {0.3f, 0.5f},
                      5.0f, 1.0f, 25.0f, {0.25f, 0.25f, 0.25f, 0.55f}, {0.5f, 0.5f, 0.5f, 0.0f}, true};
constexpr Kind kFlame{"Exhaust Flame", engine::Material::Blend::Additive, 60.0f, 24, {0.04f, 0.09f}, {4.0f, 7.0f},
                      {0.12f, 0.22f}, 1.0f, 0.0f, 25.0f, {0.5f, 0.6f, 1.0f, 0.9f}, {1.0f, 0.5f, 0.1f, 0.0f}, false};
constexpr Kind kTrail{"Contrail", engine::Material::Blend::Alpha, 30.0f, 300, {7.0f, 9.0f}, {0.0f, 0.5f}, {0.5f, 0.7f},
                      6.0f, 0.0f, 2.0f, {1.0f, 1.0f, 1.0f, 0.6f}, {1.0f, 1.0f, 1.0f, 0.0f}, true};

ParticleSystem* Make(engine::Transform& parent, const Kind& k, const Vector3& at, const Vector3& towards, uint32_t seed)
{
    ParticleSystem* p = System(parent, k.name, at, towards, seed);
    auto m = engine::Material::Create(k.name, engine::Material::Shader::Unlit);
    m->blend = k.blend;
    p->material = m;
    p->emissionRate = k.rate;
    p->maxParticles = k.max;
    p->startLifetimeMin = k.life[0];
    p->startLifetimeMax = k.life[1];
    p->startSpeedMin = k.speed[0];
    p->startSpeedMax = k.speed[1];
    p->startSizeMin = k.size[0];
    p->startSizeMax = k.size[1];
    p->endSizeMultiplier = k.endSize;
    p->drag = k.drag;
    p->startColor = k.start;
    p->endColor = k.end;
    p->simulationSpace = k.world ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
    p->shapeAngle = k.cone;
    return p;
}

} // namespace

void AircraftEffects::Build(const Vector3& exhaust, float tipX, float tipY, float tipZ)
{
    aircraft_ = Object().GetComponent<VyrAircraft>();
    engine::Transform& root = GetTransform();
    uint32_t seed = 7001;
    for (float side : {1.0f, -1.0f}) {
        const Vector3 at(exhaust.x * side, exhaust.y, exhaust.z);
        const Vector3 out(side, -0.3f, -0.4f);
        exhausts_.push_back({Make(root, kSmoke, at, out, seed), Make(root, kFlame, at, out, seed + 1)});
        trails_.push_back(Make(root, kTrail, Vector3(tipX * side, tipY, tipZ), engine::kBack, seed + 2));
        seed += 3;
    }
}

void AircraftEffects::LateUpdate()
{
    if (!aircraft_) return;
    const float dt = GetScene().GetTime().deltaTime;
    const Engine* e = aircraft_->engines.empty() ? nullptr : aircraft_->engines.front();
    const bool working = e && !e->ripped && e->Working();
    // Starting: the ignition sequence and a few seconds after it caught.
    if (e && (e->igniting || e->IgnitionPending()))
        smokeTimer_ = kStartSmoke;
    else
        smokeTimer_ = std::max(0.0f, smokeTimer_ - dt);
    smoking_ = e && !e->ripped && (smokeTimer_ > 0.0f || (working && e->boosting && e->trueThrottle > 0.95f));
    if (!lookedForSun_) {
        lookedForSun_ = true;
        for (engine::SceneObject* o : GetScene().Roots())
            if (auto* light = o->GetComponentInChildren<engine::DirectionalLight>()) {
                sun_ = engine::Ref<engine::DirectionalLight>(light);
                break;
            }
    }
    float sunElevation = 45.0f;
    if (const engine::DirectionalLight* sun = sun_.Get())
        sunElevation = std::asin(std::clamp(-sun->GetTransform().Forward().y, -1.0f, 1.0f)) * 57.2958f;
    flaming_ = working && sunElevation < kFlameSunElevation;
    trailing_ = aircraft_->data && aircraft_->data->altitude.Get() > kContrailAltitude && aircraft_->data->tas.Get() > 30.0f;
    for (const Exhaust& x : exhausts_) {
        Toggle(x.smoke, smoking_);
        Toggle(x.flame, flaming_);
    }
    for (ParticleSystem* t : trails_) Toggle(t, trailing_);
}

} // namespace vyr
