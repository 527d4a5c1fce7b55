#include "flight/JetEngine.h"

#include "core/Aerodynamics.h"
#include "flight/internal/AirData.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

float JetEngine::ConsumptionRate() const { return Preset().ConsumptionCoeff(trueThrottle) * thrust; }

void JetEngine::FixedUpdate()
{
    VYR_PROFILE_SCOPE("engines");
    EngineFixedUpdate();
    if (igniting) return;
    const float dt = StepTime();
    const EnginePreset& p = Preset();
    const bool working = Working();
    const float target = engine::Lerp(p.idleRPS, p.fullRps, throttleInput);
    const float rate = working ? std::max(std::fabs(target - rps) * torqueCoeff, minTorque) : friction;
    rps = engine::MoveTowards(rps, working ? target : 0.0f, rate * dt);
    thrust = internal::Density(*this) * Aerodynamics::invertSeaLvlDensity * trueThrottle * p.maxThrust;
    if (rb && thrust != 0.0f) {
        const engine::Transform& t = GetTransform();
        rb->AddForceAtPosition(t.Forward() * thrust, t.Position());
    }
}

void JetEngine::Update()
{
    if (!inlet) return;
    const float degrees = rps * 57.29578f * GetScene().GetTime().deltaTime;
    inlet->GetTransform().Rotate(engine::AngleAxis(degrees, engine::kForward));
}

void JetEngine::DeclareFields(engine::FieldList& f)
{
    Engine::DeclareFields(f);
    f.Add("inlet", &JetEngine::inlet);
}

} // namespace vyr
