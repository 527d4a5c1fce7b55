#include "flight/Propeller.h"

#include "flight/EngineHost.h"
#include "flight/EngineLibrary.h"
#include "flight/PistonEngine.h"
#include "flight/internal/AirData.h"

#include "core/VyrLayers.h"
#include "core/VyrObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

namespace {

constexpr int kDiscLayer = 1;

} // namespace

float Propeller::Rps() const { return engine ? engine->rps * reductionGear : 0.0f; }

float Propeller::MomentOfInertia() const
{
    const float d = Preset().diameter;
    return emptyMass * d * d / 20.0f;
}

float Propeller::TotalSpeed() const { return TotalSpeed(internal::Tas(*this)); }

// True airspeed, not indicated: thrust × TAS is the power given to the air, and with
// the indicated speed it would pass the shaft power above about 2,300 m.
float Propeller::TotalSpeed(float tas) const
{
    const float tip = Rps() * Preset().diameter / 13.0f;
    return std::sqrt(tip * tip + tas * tas);
}

void Propeller::SetReferences(VyrObject* vyrObj)
{
    VyrModule::SetReferences(vyrObj);
    host_ = dynamic_cast<const EngineHost*>(vyrObject);
}

void Propeller::InitializeFirstTime(VyrObject* vyrObj)
{
    if (!preset) ::engine::Debug::LogError(Name() + " has no propeller preset: it has no blades", Name());
    if (Preset().material) material = Preset().material;
    VyrModule::InitializeFirstTime(vyrObj);
    ::engine::Transform* parent = GetTransform().Parent();
    engine = parent ? parent->Object().GetComponentInParent<PistonEngine>() : nullptr;
    if (engine && blurredProp && brokenProp) {
        blurredProp->Object().SetLayer(kDiscLayer);
        ShowModels();
        GetTransform().Rotate(::engine::AngleAxis(::engine::Random::Shared().Range(0.0f, 360.0f), ::engine::kForward));
    }
}

void Propeller::AttachNewVyrObject(VyrObject* vyrObj)
{
    VyrModule::AttachNewVyrObject(vyrObj);
    // Ray casts ignore this layer, on the aircraft and on the debris alike.
    Object().SetLayer(VyrLayers::kPropeller);
}

void Propeller::Rip()
{
    VyrModule::Rip();
    if (engine) {
        if (!engine->ripped) engine->Rip();
        engine->rps /= 10.0f;
    }
    ShowModels();
}

void Propeller::ShowModels()
{
    if (meshRenderer) meshRenderer->SetEnabled(!ripped);
    if (blurredProp) blurredProp->SetEnabled(!ripped);
    if (brokenProp) brokenProp->SetEnabled(ripped);
}

void Propeller::FixedUpdate()
{
    VYR_PROFILE_SCOPE("propellers");
    const PropellerPreset& p = Preset();
    if (engine && host_ && GetScene().GetTime().timeScale != 0.0f) {
        const EnginePreset& e = engine->Preset();
        const bool boost = host_->BoostInput();
        const float thr = ::engine::Clamp01((engine->rps - e.idleRPS) / (e.nominalRPS - e.idleRPS));
        const float target = e.TargetRPS(engine->throttleInput, boost);
        const float power = engine->Power(thr, boost, engine->rps);
        // The air data once per step: each read walks the atmosphere.
        const float density = internal::Density(*this);
        const float tas = internal::Tas(*this);
        // The blades meet the true flow: the true airspeed sets their inflow angle, and
        // the local density their dynamic pressure (the indicated speed would count the
        // density twice and turn the inflow wrongly at height).
        const ::engine::Vector2 blades = p.GetForces(tas, engine->rps * reductionGear, p.phiOff, density);
        const float speed = TotalSpeed(tas);
        // A propeller standing still in still air has no power-based thrust (not 0/0).
        const float powered = speed > 0.0f ? efficiency * engine->trueThrottle * engine->brakePower / speed : 0.0f;
        thrust = ::engine::Lerp(blades.x, powered, engine->trueThrottle);
        torque = engine->Working() ? -power / target : blades.y * reductionGear;
        if (rb && speed > 0.0f && std::isfinite(thrust)) {
            const ::engine::Transform& t = GetTransform();
            rb->AddForceAtPosition(t.Forward() * thrust, t.Position());
        }
    } else {
        // Off an aircraft (debris) the propeller neither pushes nor loads its shaft.
        thrust = 0.0f;
        torque = 0.0f;
    }
    // The tip in the sea breaks the engine, on an aircraft or on debris. Over land the
    // trigger volume meets the terrain first.
    if (engine && !engine->ripped && GetTransform().Position().y < 0.5f * p.diameter) engine->Rip();
}

void Propeller::Update()
{
    if (!engine) return;
    const ::engine::Time& time = GetScene().GetTime();
    const float propRps = engine->rps * reductionGear;
    if (meshRenderer && blurredProp) {
        discRpm = propRps * 30.0f / 3.14159265f;
        if (const ::engine::Camera* camera = ::engine::Camera::Main(GetScene())) {
            const ::engine::Vector3 forward = rb ? rb->GetTransform().Forward() : GetTransform().Forward();
            const float a = ::engine::Angle(GetTransform().Position() - camera->GetTransform().Position(), forward);
            discCameraAngle = std::pow(1.0f - std::fabs(a * INVERT90 - 1.0f), 5.0f);
        }
        blurredProp->SetEnabled(!ripped);
        const float scale = time.timeScale == 0.0f ? 1.0f : time.timeScale;
        meshRenderer->SetEnabled(engine->rps * scale < 0.8f * engine->Preset().idleRPS && !ripped);
    }
    GetTransform().Rotate(::engine::AngleAxis(-propRps * 57.3f * time.deltaTime, ::engine::kForward));
}

void Propeller::OnTriggerEnter(::engine::Collider& other)
{
    if (ripped) return;
    const int layer = other.Object().Layer();
    if (layer == VyrLayers::kBubble || layer == VyrLayers::kProjectile) return;
    // Its own aircraft's parts touch the disc all the time (cowling, spinner, wings).
    if (vyrObject && other.Object().GetComponentInParent<VyrObject>() == vyrObject) return;
    if (rb && other.AttachedRigidbody() == rb) return;
    Rip();
}

void Propeller::DeclareFields(::engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("reductionGear", &Propeller::reductionGear, engine::FieldRange::Positive(10));
    f.Add("preset", &Propeller::preset);
    f.Add("efficiency", &Propeller::efficiency, engine::FieldRange::Positive(1));
    f.Add("meshRenderer", &Propeller::meshRenderer);
    f.Add("brokenProp", &Propeller::brokenProp);
    f.Add("blurredProp", &Propeller::blurredProp);
}

} // namespace vyr
