#pragma once
// Propeller: a module driven by the PistonEngine above it. Each fixed step it
// computes its thrust, a blend by the engine's trueThrottle of the blade-element
// thrust (alone at idle and gliding; the blades see the true airspeed and the local
// density) and the power-based thrust η × P / V (alone at full throttle), and its
// torque on the engine's shaft: −(available power /
// requested speed) while the engine works (a constant-speed unit), the blades'
// torque × reductionGear otherwise (windmilling). On an aircraft the thrust acts
// along the propeller's forward at its position.
//
// It breaks (Rip, which also seizes the engine) when a collider enters its trigger
// volume (its own aircraft's colliders, proximity bubbles and projectile boxes
// excepted) or when its tip reaches the sea (world height below the radius),
// whether on an aircraft or on debris. Bullets do not damage it.
//
// Presentation: solid blades while slow, the spinning disc and its parameters
// (discRpm, discCameraAngle) for the renderer, the broken stub once ripped.
// Units: rad/s, N, N·m, m, kg.

#include "flight/PropellerPreset.h"

#include "core/VyrModule.h"

#include <memory>

namespace engine {
class MeshRenderer;
}

namespace vyr {

class EngineHost;
class PistonEngine;

class Propeller : public VyrModule {
public:
    /// 1/90.
    static constexpr float INVERT90 = 0.011111111f;

    float reductionGear = 0.477f; ///< template setting: propeller speed / engine speed
    /// Template setting: the propeller type; null takes PropellerPreset::Default() (reported).
    std::shared_ptr<const PropellerPreset> preset;
    float efficiency = 0.85f;     ///< template setting: η of the power-based thrust
    ::engine::Ref<PistonEngine> engine; ///< found among the parents at first initialization, or null (or gone)
    ::engine::MeshRenderer* meshRenderer = nullptr; ///< template setting: the solid blades, or null
    ::engine::MeshRenderer* brokenProp = nullptr;   ///< template setting: the broken stub, or null
    ::engine::MeshRenderer* blurredProp = nullptr;  ///< template setting: the spinning disc, or null

    float torque = 0.0f; ///< on the engine's shaft. unit: N·m
    float thrust = 0.0f; ///< along the propeller's forward. unit: N
    /// The disc's parameters, each frame: "_Rpm" (propeller rev/min) and "_CameraAngle"
    /// (1 seen from the side … 0 from ahead or behind).
    float discRpm = 0.0f;
    float discCameraAngle = 0.0f;

    /// The preset in use: `preset`, or the default one. Never null.
    const PropellerPreset& Preset() const { return preset ? *preset : *PropellerPreset::Default(); }

    /// Propeller speed: engine rps × reductionGear; 0 without an engine. unit: rad/s
    float Rps() const;
    /// emptyMass × diameter² / 20. unit: kg·m²
    float MomentOfInertia() const;
    /// √((engine rps × reductionGear × diameter / 13)² + tas²): the speed of the power-based
    /// thrust, which never vanishes while the propeller turns (true airspeed, so that the
    /// thrust power never exceeds the shaft power). unit: m/s
    float TotalSpeed() const;

    void SetReferences(VyrObject* vyrObj) override;
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// Back on layer 2 after moving to another owner (debris).
    void AttachNewVyrObject(VyrObject* vyrObj) override;
    /// Bullets do not damage a propeller.
    void KineticDamage(float, float, float) override {}
    /// The module rip; the engine seizes and its shaft loses 9/10 of its speed; stub shown.
    void Rip() override;

    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(::engine::Collider& other) override;

    /// Template fields: VyrModule's, reductionGear, preset, efficiency, meshRenderer, brokenProp, blurredProp.
    static void DeclareFields(::engine::FieldList& f);

private:
    float TotalSpeed(float tas) const;
    void ShowModels();

    const EngineHost* host_ = nullptr; // the aircraft, or null off one (debris)
};

} // namespace vyr
