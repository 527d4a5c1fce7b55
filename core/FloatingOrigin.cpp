#include "core/FloatingOrigin.h"

#include "core/GameState.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Debug.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <string>

namespace vyr {

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A bad setting is set back to its default, reported once for that assignment.
void CheckPositive(float& value, float fallback, const char* field, const std::string& context)
{
    if (std::isfinite(value) && value > 0.0f) return;
    engine::Debug::LogError(std::string("FloatingOrigin: ") + field + " must be a positive number; using " +
                                std::to_string(fallback),
                            context);
    value = fallback;
}

} // namespace

void FloatingOrigin::DeclareFields(engine::FieldList& f)
{
    f.Add("threshold", &FloatingOrigin::threshold, engine::FieldRange::Positive(1e6));
    f.Add("physicsThreshold", &FloatingOrigin::physicsThreshold, engine::FieldRange::Positive(1e7));
    f.Add("defaultSleepThreshold", &FloatingOrigin::defaultSleepThreshold, engine::FieldRange::NonNegative(100));
}

void FloatingOrigin::CheckSettings()
{
    CheckPositive(threshold, 100.0f, "threshold", Object().Name());
    CheckPositive(physicsThreshold, 1000.0f, "physicsThreshold", Object().Name());
    CheckPositive(defaultSleepThreshold, 0.14f, "defaultSleepThreshold", Object().Name());
}

void FloatingOrigin::Awake() { CheckSettings(); }

void FloatingOrigin::LateUpdate()
{
    CheckSettings();
    engine::Vector3 p = GetTransform().Position();
    p.y = 0.0f;
    // A non-finite camera position compares false and shifts nothing.
    if (engine::Magnitude(p) > threshold) Move(p);
}

void FloatingOrigin::Move(const engine::Vector3& offset)
{
    if (!Finite(offset)) {
        engine::Debug::LogError("FloatingOrigin: a shift that is not finite was ignored", Object().Name());
        return;
    }
    engine::Scene& scene = GetScene();

    for (engine::SceneObject* root : scene.Roots()) {
        engine::Transform& t = root->GetTransform();
        t.SetPosition(t.Position() - offset);
    }

    MoveParticles(offset);

    // Horizontal distance from the camera: by a straight distance from the origin every
    // body above 1000 m would sleep, and debris or a parachute falling under gravity
    // alone (which wakes nothing) would hang in the sky beside the camera.
    const engine::Vector3 eye = GetTransform().Position();
    bodies_.clear();
    for (engine::SceneObject* root : scene.Roots()) root->CollectInChildren(bodies_, true);
    for (engine::Rigidbody* rb : bodies_) {
        const engine::Vector3 p = rb->GetTransform().Position();
        const bool far = std::hypot(p.x - eye.x, p.z - eye.z) > physicsThreshold;
        rb->SetSleepThreshold(far ? kInfiniteSleep : defaultSleepThreshold);
    }

    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Of(scene)) world->ShiftOrigin(offset);

    if (const engine::Transform* map = GameState::MapTr())
        GameState::refPos = map->Position();
    else
        GameState::refPos -= offset; // no map: still the total shift
}

void FloatingOrigin::MoveParticles(const engine::Vector3& offset)
{
    systems_.clear();
    for (engine::SceneObject* root : GetScene().Roots()) root->CollectInChildren(systems_, true);
    for (engine::ParticleSystem* ps : systems_) {
        if (ps->maxParticles <= 0 || ps->simulationSpace != engine::ParticleSystem::SimulationSpace::World) continue;
        // In place: the live particles are ours to change, nothing needs pausing.
        for (engine::ParticleSystem::Particle& particle : ps->Particles()) particle.position -= offset;
    }
}

} // namespace vyr
