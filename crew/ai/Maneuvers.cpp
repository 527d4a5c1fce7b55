#include "crew/ai/Maneuvers.h"

#include "aircraft/VyrAircraft.h"
#include "crew/ai/AircraftState.h"
#include "crew/ai/ArtificialPilot.h"
#include "core/Mathv.h"
#include "core/ObjectData.h"
#include "core/Randomv.h"
#include "flight/AircraftControl.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

using engine::Vector3;

constexpr float kG = 9.81f;
constexpr float kRad2Deg = 57.29578f;

float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
float Uniform(float a, float b) { return engine::Random::Shared().Range(a, b); }
using ai::FixedStep;
using ai::VelocityOf;
float Now(const VyrAircraft& a) { return float(a.GetScene().GetTime().time); }
float InvLerp(float a, float b, float v) { return engine::Clamp01(engine::InverseLerp(a, b, v)); }
Vector3 FlatForward(ObjectData& d) { return ai::FlatForward(d.forward.Get()); }

void Track(VyrAircraft& a, const Vector3& p, float roll, float leveling, bool assist)
{
    AircraftControl::Tracking(p, a, roll, leveling, assist);
}

Vector3 Inputs(VyrAircraft& a, const Vector3& p, float roll, float leveling, bool assist)
{
    return AircraftControl::TrackingInputs(p, a, roll, leveling, assist);
}

void Apply(VyrAircraft& a, const Vector3& inputs) { a.SetControls(inputs, true, false); }

} // namespace

void Maneuver::Execute(const GeometricData& d)
{
    aircraft = d.aircraft;
    target = d.target;
}

// Timed turn ---------------------------------------------------------------------------

void TurnData::Start(VyrAircraft& a, float bank, float time, float pull)
{
    aircraft = &a;
    bankAngle = bank;
    turnTime = time;
    intensity = engine::Clamp01(pull);
    count = 0.0f;
    ended = false;
}

void TurnData::TurnFixedTime()
{
    if (ended || !aircraft || !aircraft->data) return;
    ObjectData& d = *aircraft->data;
    Vector3 inputs = Inputs(*aircraft, d.position.Get() + d.forward.Get() * 500.0f, bankAngle, 1.0f, true);
    inputs.x = intensity;
    Apply(*aircraft, inputs);
    count += FixedStep(*aircraft);
    if (count >= turnTime) ended = true;
}

// Default behaviours ---------------------------------------------------------------------

void Turnfight::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft || !target || !aircraft->data || !target->data) return;
    ObjectData& own = *aircraft->data;
    const Vector3 o = own.position.Get();
    const Vector3 ahead = target->data->position.Get() + VelocityOf(*target);
    const Vector3 t = engine::Normalized(ahead - o);
    const Vector3 s = engine::Cross(engine::kUp, FlatForward(own));
    const float b = own.bankAngle.Get();
    // The current bank tips the choice slightly towards the side already turned to.
    const float side = Sign(engine::Dot(s, t) - 0.2f * Sign(b) * engine::PingPong(b, 90.0f) / 90.0f);
    const Vector3 dir = Mathv::LerpDirection(s * side, t, engine::Dot(t, own.forward.Get()));
    Vector3 inputs = Inputs(*aircraft, o + dir * 500.0f, 0.0f, 0.0f, true);
    inputs.z = LevelTurnRoll(own.bankAngle.Get(), own.vsp.Get(), inputs.z);
    Apply(*aircraft, inputs);
}

float Turnfight::LevelTurnRoll(float bank, float verticalSpeed, float roll)
{
    const float b = std::abs(bank);
    if (b <= 60.0f || b >= 120.0f || verticalSpeed >= 0.0f) return roll;
    // Sinking on a wing: the steeper the sink, the nearer 60° the bank is held.
    const float maxBank = engine::Lerp(90.0f, 60.0f, engine::Clamp01(-verticalSpeed / sinkForMinBank));
    if (b <= maxBank) return roll;
    return Sign(bank) * engine::Clamp01((b - maxBank) / 15.0f); // left wing down: roll right
}

void Pursuit::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft || !target || !target->data) return;
    if (!turn.ended) {
        turn.TurnFixedTime();
        return;
    }
    if (!target->card.fighter && (d.distance < 70.0f || d.Collision(2.5f))) {
        const float side = engine::Random::Shared().Value() < 0.5f ? -1.0f : 1.0f;
        turn.Start(*aircraft, Uniform(70.0f, 110.0f) * side, turnTime, 1.0f);
        return;
    }
    // The nose goes where the rounds would meet the target: the firing solution, not a lead
    // for a fixed projectile speed on the target's own velocity.
    const Vector3 lead = target->data->position.Get() + ArtificialPilot::InterceptLead(*aircraft, *target, d.dir);
    Vector3 inputs =
        Inputs(*aircraft, lead, target->data->bankAngle.Get(), engine::Clamp01(1.0f - d.offAngle / 90.0f), true);
    // Near the nose the pull comes from the aim regulator: the director's pull only grows
    // with the error, so against a turning target the nose would trail the lead by as many
    // degrees as the turn needs; the integral holds the pull the turn takes. Only guns in the
    // nose need it: a turret fighter closes in and lets its gunner aim.
    const engine::Transform& tr = aircraft->GetTransform();
    const Vector3 n = engine::Normalized(tr.InverseTransformDirection(lead - tr.Position()));
    if (aircraft->card.forwardGuns && engine::Angle(tr.Forward(), lead - tr.Position()) < aimAngle && n.z > 0.0f) {
        inputs.x = aimPid.Update(std::asin(engine::Clamp(n.y, -1.0f, 1.0f)) * kRad2Deg, FixedStep(*aircraft));
    } else {
        aimPid.integral = 0.0f;
        aimPid.lastError = 0.0f;
    }
    Apply(*aircraft, inputs);
}

bool HeadOn::Armed(float turnTime, float bank, float distance, float closure)
{
    if (bank == 0.0f) return false;
    if (closure >= 0.0f) return true; // the range opens: no meeting to wait for
    return turnTime > distance / -closure;
}

void HeadOn::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft) return;
    if (turn.ended) {
        const float u = Uniform(-1.0f, 1.0f), v = Uniform(-1.0f, 4.0f);
        const float s = Sign(u * std::max(0.0f, v));
        const float m = Uniform(30.0f, 160.0f);
        turn.Start(*aircraft, s * m, m / 90.0f * Uniform(1.0f, 2.0f), 1.0f);
    }
    if (Armed(turn.turnTime, turn.bankAngle, d.distance, d.closure)) turn.TurnFixedTime();
}

void Evasive::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft || !aircraft->data) return;
    if (turn.ended) {
        ObjectData& own = *aircraft->data;
        const float ias = own.ias.Get();
        const float cruise = aircraft->cruiseSpeed;
        const float side = Sign(Uniform(-1.0f, 1.0f));
        // Steeper when fast and high.
        const float low = engine::Lerp(60.0f, 80.0f, InvLerp(0.6f * cruise, cruise, ias));
        const float high = engine::Lerp(80.0f, 120.0f, engine::Clamp01((own.relativeAltitude.Get() + 100.0f) / 800.0f));
        const float bank = Uniform(std::min(low, high), std::max(low, high));
        const float pull = engine::Lerp(0.0f, 1.0f, engine::Clamp01(ias / cruise)) * Uniform(0.4f, 0.7f);
        turn.Start(*aircraft, side * bank, Uniform(3.0f, 7.0f), pull);
    }
    turn.TurnFixedTime();
}

void DefaultManeuver::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft) return;
    if (aircraft->CanPairUp()) {
        pair.Execute(*aircraft);
        return;
    }
    switch (d.state) {
    case DogfightState::Neutral:
        if (d.aspectAngle + d.crossAngle > 340.0f) headOn.Execute(d);
        else turnfight.Execute(d);
        break;
    case DogfightState::Offensive: pursuit.Execute(d); break;
    case DogfightState::Defensive: evasive.Execute(d); break;
    case DogfightState::Engage:
        // Still far, but ahead: close in with lead, instead of turning about it.
        if (d.offAngle < engageAhead) pursuit.Execute(d);
        else turnfight.Execute(d);
        break;
    }
}

// Tactical maneuvers ----------------------------------------------------------------------

void ActiveManeuver::Initialize(const GeometricData& d)
{
    Maneuver::Execute(d);
    phase = 0;
    done = false;
    timeStart = aircraft ? Now(*aircraft) : 0.0f;
}

float ActiveManeuver::PickFactor(const GeometricData&) const { return 0.0f; }

void ActiveManeuver::Execute(const GeometricData& d)
{
    if (d.target != target) done = true;
}

bool ActiveManeuver::Begin(const GeometricData& d)
{
    if (done) return false;
    ActiveManeuver::Execute(d);
    return !done && aircraft && aircraft->data && target && target->data;
}

float ActiveManeuver::Elapsed() const { return aircraft ? Now(*aircraft) - timeStart : 0.0f; }

void BreakTurn::Initialize(const GeometricData& d)
{
    ActiveManeuver::Initialize(d);
    if (aircraft && aircraft->data) initialDirection = FlatForward(*aircraft->data);
    turnFight = Turnfight();
}

float BreakTurn::PickFactor(const GeometricData& d) const
{
    return InvLerp(20.0f, -30.0f, d.closure) * InvLerp(-200.0f, 500.0f, d.distance);
}

void BreakTurn::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    turnFight.Execute(d);
    if (d.state == DogfightState::Offensive || d.state == DogfightState::Engage || Elapsed() > maxDuration)
        done = true;
}

float HammerHead::PickFactor(const GeometricData& d) const
{
    return InvLerp(250.0f * kG, 600.0f * kG, d.energyDelta);
}

void HammerHead::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    ObjectData& own = *aircraft->data;
    const Vector3 forward = own.forward.Get();
    if (phase == 0) {
        Apply(*aircraft, Inputs(*aircraft, own.position.Get() + engine::kUp * 500.0f, 0.0f, 0.0f, true));
        if (own.ias.Get() < stallTurnSpeed) {
            way = Sign(own.bankAngle.Get());
            phase = 1;
        }
        return;
    }
    VyrAircraft::SetThrottle(*aircraft, 0.0f);
    aircraft->SetControls(Vector3(0.0f, -way * Sign(forward.y), 0.0f), true, false);
    if (forward.y < 0.0f) done = true;
}

float Overshoot::PickFactor(const GeometricData& d) const
{
    if (!d.aircraft || !d.target || !d.aircraft->data || !d.target->data) return 0.0f;
    const float own = d.aircraft->data->gsp.Get();
    const float cruise = d.aircraft->cruiseSpeed;
    return InvLerp(-20.0f, 20.0f, own - d.target->data->gsp.Get()) * InvLerp(0.6f * cruise, 0.8f * cruise, own) *
           engine::Clamp01(1.0f - d.crossAngle / 90.0f) * InvLerp(400.0f, 50.0f, d.distance);
}

void Overshoot::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    ObjectData& own = *aircraft->data;
    // Idle when faster than the target, full power when 30 m/s slower.
    VyrAircraft::SetThrottle(*aircraft,
                             engine::Clamp01((target->data->gsp.Get() - own.gsp.Get()) / fullThrottleSpeedDelta));
    if (!turn.ended) {
        turn.bankAngle += side * -90.0f * FixedStep(*aircraft);
        turn.TurnFixedTime();
    } else if (d.crossAngle < 10.0f) {
        side = Sign(Uniform(-1.0f, 1.0f));
        turn.Start(*aircraft, side * 90.0f, Uniform(3.0f, 5.0f), 1.0f);
    } else {
        Track(*aircraft, own.position.Get() + target->data->forward.Get() * 500.0f, target->data->bankAngle.Get(),
              1.0f, true);
    }
    if (d.state != DogfightState::Defensive) done = true;
}

void RollingScissors::Initialize(const GeometricData& d)
{
    ActiveManeuver::Initialize(d);
    if (!aircraft || !aircraft->data || !target) return;
    const float x = aircraft->GetTransform().InverseTransformPoint(target->GetTransform().Position()).x;
    // Bank away from the side the target is on.
    angle = Uniform(minBank, maxBank) * Sign(-x);
    initialDirection = FlatForward(*aircraft->data);
}

float RollingScissors::PickFactor(const GeometricData& d) const
{
    return InvLerp(70.0f * kG, -200.0f * kG, d.energyDelta) * InvLerp(700.0f, 50.0f, d.distance);
}

void RollingScissors::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    ObjectData& own = *aircraft->data;
    const Vector3 o = own.position.Get(), forward = own.forward.Get();
    if (phase == 0) {
        Vector3 inputs = Inputs(*aircraft, o + forward * 500.0f, angle, 1.0f, true);
        if (std::abs(own.bankAngle.Get() - angle) < 10.0f) inputs.x = 1.0f;
        Apply(*aircraft, inputs);
        if (engine::Dot(initialDirection, forward) < 0.3f) phase = 1;
    } else if (phase == 1) {
        Apply(*aircraft, Inputs(*aircraft, target->data->position.Get() + engine::kUp * 500.0f, 0.0f, 0.0f, true));
        if (forward.y > 0.8f) phase = 2;
    } else {
        Track(*aircraft, target->data->position.Get(), 0.0f, 0.0f, true);
        if (d.state == DogfightState::Offensive) done = true;
    }
    if (Elapsed() > maxDuration) done = true;
}

void Sliceback::Initialize(const GeometricData& d)
{
    ActiveManeuver::Initialize(d);
    if (!aircraft || !aircraft->data) return;
    ObjectData& own = *aircraft->data;
    const float height = own.relativeAltitude.Get();
    const float radius = aircraft->turnRadius;
    float maxBankAngle = 180.0f;
    // A shallower slice when low, so the half loop downwards keeps altitudeSafety of height.
    if (height - 2.0f * radius < altitudeSafety && radius > 0.0f)
        maxBankAngle = std::acos(engine::Clamp((height - altitudeSafety) / (-2.0f * radius), -1.0f, 1.0f)) * kRad2Deg;
    angle = Uniform(std::min(minBank, maxBankAngle), std::max(minBank, maxBankAngle)) * Sign(own.bankAngle.Get());
    initialDirection = engine::ProjectOnPlane(own.forward.Get(), engine::kUp) * 500.0f;
    initialDirectionNormalized =
        engine::SqrMagnitude(initialDirection) > 1e-6f ? engine::Normalized(initialDirection) : engine::kForward;
    const engine::Quaternion turn = engine::AngleAxis(-(180.0f - angle), initialDirectionNormalized);
    downDirection = (turn * -engine::kUp) * 500.0f;
}

float Sliceback::PickFactor(const GeometricData& d) const
{
    if (!d.aircraft || !d.aircraft->data) return 0.0f;
    const float spare = d.aircraft->data->relativeAltitude.Get() - 2.0f * 0.70710677f * d.aircraft->turnRadius;
    return InvLerp(15.0f, -30.0f, d.closure) * InvLerp(-200.0f, 500.0f, d.distance) * (spare > 200.0f ? 1.0f : 0.0f);
}

void Sliceback::Execute(const GeometricData& d)
{
    if (!Begin(d)) return;
    ObjectData& own = *aircraft->data;
    const Vector3 o = own.position.Get(), forward = own.forward.Get();
    // The ground assist stays on through the dive: the height check at the pick uses the
    // template's turn radius, and a fast aircraft's real one is far larger.
    if (phase == 0) {
        Track(*aircraft, o + forward * 500.0f, angle, 1.0f, false);
        if (std::abs(own.bankAngle.Get() - angle) < 5.0f) phase = 1;
    } else if (phase == 1) {
        Track(*aircraft, o + downDirection, angle, 0.0f, true);
        if (forward.y < -0.5f) phase = 2;
    } else {
        Track(*aircraft, o - initialDirection, 0.0f, 1.0f, true);
        if (engine::Dot(forward, -initialDirectionNormalized) > 0.9f) done = true;
    }
}

// Library ---------------------------------------------------------------------------------

ManeuversLibrary::ManeuversLibrary(bool turretFighter)
{
    if (turretFighter) {
        defensive = {&hammerHead, &sliceback};
        defensiveCount = 2;
        offensive = {&bellyAssault, &sideAssault};
        offensiveCount = 2;
    } else {
        defensive = {&breakTurn, &hammerHead, &overshoot, &rollingScissors, &sliceback};
        defensiveCount = 5;
    }
}

ActiveManeuver* ManeuversLibrary::Pick(const std::array<ActiveManeuver*, kMaxManeuvers>& list, size_t count,
                                       const GeometricData& d)
{
    std::array<float, kMaxManeuvers + 1> weights{};
    for (size_t i = 0; i < count; ++i) weights[i] = std::max(0.0f, list[i]->PickFactor(d));
    weights[count] = nullManeuverRate;
    const int index = Randomv::RandomElement(std::span<const float>(weights.data(), count + 1));
    if (index < 0 || size_t(index) >= count) return nullptr;
    list[size_t(index)]->Initialize(d);
    return list[size_t(index)];
}

ActiveManeuver* ManeuversLibrary::PickManeuver(const GeometricData& d)
{
    if (d.state == DogfightState::Defensive) return Pick(defensive, defensiveCount, d);
    if (d.state == DogfightState::Offensive || (d.state == DogfightState::Engage && d.crossAngle < 30.0f))
        return Pick(offensive, offensiveCount, d);
    return nullptr;
}

} // namespace vyr
