#include "engine/render/ParticleSystem.h"

#include "engine/render/internal/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr int kParticleLimit = 100000;

uint32_t NextAutoSeed()
{
    static uint32_t counter = 0;
    return 0x9E3779B9u + ++counter;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

void ParticleSystem::Awake()
{
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { internal::Registry<ParticleSystem>::Add(this, registrySlot_); }
void ParticleSystem::OnDisable() { internal::Registry<ParticleSystem>::Remove(this, registrySlot_); }

void ParticleSystem::Reserve()
{
    const size_t want = size_t(std::clamp(maxParticles, 0, kParticleLimit));
    if (particles_.capacity() < want) particles_.reserve(want);
    if (!seeded_) {
        random_.Seed(randomSeed != 0 ? randomSeed : NextAutoSeed());
        seeded_ = true;
    }
}

void ParticleSystem::Play()
{
    if (!playing_) {
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear)
{
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count)
{
    Reserve();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne()
{
    if (int(particles_.size()) >= std::clamp(maxParticles, 0, kParticleLimit)) return;
    Particle p;
    Vector3 position, direction;
    if (shape == Shape::Sphere) {
        direction = random_.OnUnitSphere();
        position = direction * (shapeRadius * random_.Value());
    } else {
        const Vector2 disc = random_.InsideUnitCircle();
        const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Deg2Rad);
        direction = glm::normalize(Vector3(disc.x * spread, disc.y * spread, 1.0f));
        position = Vector3(disc.x * shapeRadius, disc.y * shapeRadius, 0.0f);
    }
    const float speed = random_.Range(startSpeedMin, startSpeedMax);
    Vector3 velocity = direction * speed;
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = GetTransform();
        position = t.TransformPoint(position);
        velocity = t.TransformDirection(velocity);
    }
    p.position = position;
    p.velocity = velocity;
    p.startLifetime = std::max(1e-3f, random_.Range(startLifetimeMin, startLifetimeMax));
    p.remainingLifetime = p.startLifetime;
    p.startSize = std::max(0.0f, random_.Range(startSizeMin, startSizeMax));
    p.size = p.startSize;
    p.color = startColor;
    p.rotation = random_.Range(0.0f, 360.0f);
    p.angularVelocity = angularVelocityRange != 0.0f ? random_.Range(-angularVelocityRange, angularVelocityRange) : 0.0f;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Reserve();

    Vector3 gravity = kDown * (9.81f * gravityModifier);
    if (simulationSpace == SimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    const float keep = std::max(0.0f, 1.0f - drag * dt);

    // Compaction keeps the particles in emission order (stable drawing order).
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (!(p.remainingLifetime > 0.0f)) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float age = std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        p.color = startColor + (endColor - startColor) * age;
        p.size = p.startSize * Mix(1.0f, endSizeMultiplier, age);
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (!playing_) return;
    const float cycle = duration > 1e-3f ? duration : 1e-3f;
    float emitTime = dt;
    time_ += dt;
    if (time_ >= cycle) {
        if (looping) {
            time_ = std::fmod(time_, cycle);
        } else {
            emitTime -= time_ - cycle; // emit only up to the end of the cycle
            time_ = cycle;
            playing_ = false;
        }
    }
    if (std::isfinite(emissionRate) && emissionRate > 0.0f) {
        emitAccumulator_ += emissionRate * std::max(0.0f, emitTime);
        while (emitAccumulator_ >= 1.0f) {
            emitAccumulator_ -= 1.0f;
            EmitOne();
        }
        // A full pool must not bank emissions for later.
        emitAccumulator_ = std::min(emitAccumulator_, 1.0f);
    }
}

void ParticleSystem::Update() { Simulate(GetScene().GetTime().deltaTime * simulationSpeed); }

void ParticleSystem::DeclareFields(FieldList& f)
{
    f.Add("duration", &ParticleSystem::duration, FieldRange::Positive(1e4));
    f.Add("looping", &ParticleSystem::looping);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("emissionRate", &ParticleSystem::emissionRate, FieldRange::NonNegative(1e5));
    f.Add("maxParticles", &ParticleSystem::maxParticles, FieldRange::Between(0, 100000));
    f.Add("simulationSpace", &ParticleSystem::simulationSpace, FieldRange::Between(0, 1));
    f.Add("startLifetimeMin", &ParticleSystem::startLifetimeMin, FieldRange::NonNegative(1e4));
    f.Add("startLifetimeMax", &ParticleSystem::startLifetimeMax, FieldRange::NonNegative(1e4));
    f.Add("startSpeedMin", &ParticleSystem::startSpeedMin, FieldRange::Signed(1e4));
    f.Add("startSpeedMax", &ParticleSystem::startSpeedMax, FieldRange::Signed(1e4));
    f.Add("startSizeMin", &ParticleSystem::startSizeMin, FieldRange::NonNegative(1e4));
    f.Add("startSizeMax", &ParticleSystem::startSizeMax, FieldRange::NonNegative(1e4));
    f.Add("angularVelocityRange", &ParticleSystem::angularVelocityRange, FieldRange::NonNegative(1e5));
    f.Add("startColor", &ParticleSystem::startColor, FieldRange::NonNegative(100));
    f.Add("endColor", &ParticleSystem::endColor, FieldRange::NonNegative(100));
    f.Add("endSizeMultiplier", &ParticleSystem::endSizeMultiplier, FieldRange::NonNegative(1e4));
    f.Add("gravityModifier", &ParticleSystem::gravityModifier, FieldRange::Signed(100));
    f.Add("drag", &ParticleSystem::drag, FieldRange::NonNegative(1000));
    f.Add("simulationSpeed", &ParticleSystem::simulationSpeed, FieldRange::NonNegative(100));
    f.Add("shape", &ParticleSystem::shape, FieldRange::Between(0, 1));
    f.Add("shapeAngle", &ParticleSystem::shapeAngle, FieldRange::Between(0, 180));
    f.Add("shapeRadius", &ParticleSystem::shapeRadius, FieldRange::NonNegative(1e4));
    f.Add("randomSeed", &ParticleSystem::randomSeed, FieldRange::NonNegative(4294967295.0));
}

} // namespace engine
