#pragma once
// Particle effects: smoke, fire, sparks, muzzle flashes, debris dust. A system
// emits particles from its object at a rate while playing, or in bursts through
// Emit(); each flies with its velocity under gravity and drag, and fades from
// startColor to endColor and grows by endSizeMultiplier over its life. Drawn as
// camera-facing soft discs (or the material's texture).
//
// Space: in Local space, particle positions and velocities are in the object's
// frame and follow it; in World space they are world coordinates, so a moving
// emitter leaves a trail. Particles() gives read/write access to the live
// particles, e.g. for the floating origin to shift world-space ones.
//
// The simulation steps in Update with the scene's scaled frame time (a paused game
// freezes its effects). Random draws come from the system's own generator, seeded
// by randomSeed, so that effects never disturb the mission's random sequence.
// Storage is reserved for maxParticles once: nothing allocates while playing.

#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

namespace internal {
template <typename T>
class Registry;
}

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class Shape { Sphere, Cone };

    struct Particle {
        Vector3 position{0.0f};   ///< m, in the simulation space
        Vector3 velocity{0.0f};   ///< m/s, in the simulation space
        Vector4 color{1.0f};      ///< RGBA 0…1, current (set each step from the life fraction)
        float size = 1.0f;        ///< m, current diameter
        float startSize = 1.0f;   ///< m
        float remainingLifetime = 0.0f; ///< s; 0 or less: dead, removed at the next step
        float startLifetime = 1.0f;     ///< s
        float rotation = 0.0f;    ///< degrees about the view axis
        float angularVelocity = 0.0f;   ///< degrees/s
    };

    ParticleSystem() = default;

    // Settings.
    /// s: length of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// s, drawn uniformly between the two.
    float startLifetimeMin = 1.0f, startLifetimeMax = 2.0f;
    /// m/s along the emission direction.
    float startSpeedMin = 1.0f, startSpeedMax = 2.0f;
    /// m.
    float startSizeMin = 0.5f, startSizeMax = 1.0f;
    /// Degrees/s, drawn uniformly in ±.
    float angularVelocityRange = 0.0f;
    Vector4 startColor{1.0f};
    Vector4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Size at the end of life as a multiple of the start size.
    float endSizeMultiplier = 1.0f;
    /// Multiplies 9.81 m/s² downward (world down, also in local space).
    float gravityModifier = 0.0f;
    /// 1/s: velocity lost per second as a fraction.
    float drag = 0.0f;
    /// Playback rate: 1 real time, 0.5 half speed (Update advances frame time × this).
    float simulationSpeed = 1.0f;
    /// Emission: a cone along the object's forward (angle in degrees, base radius m),
    /// or a sphere of that radius emitting outward.
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.1f;
    /// 0: a seed taken from a counter of created systems (reproducible by creation order).
    uint32_t randomSeed = 0;
    /// Colour texture and blending (additive fire, alpha smoke); null: additive white.
    std::shared_ptr<Material> material;

    void Play();
    /// Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    /// Emits count particles at once (capped by maxParticles).
    void Emit(int count);
    /// Advances the system by dt seconds (Update does it with the frame time).
    void Simulate(float dt);

    bool IsPlaying() const { return playing_; }
    /// Playing, or still has live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    /// The live particles, to read or change in place.
    std::span<Particle> Particles() { return particles_; }
    std::span<const Particle> Particles() const { return particles_; }
    /// s into the current cycle.
    float Time() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void DeclareFields(FieldList& f);

private:
    friend class internal::Registry<ParticleSystem>;

    void EmitOne();
    void Reserve();

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    int registrySlot_ = -1;
};

} // namespace engine
