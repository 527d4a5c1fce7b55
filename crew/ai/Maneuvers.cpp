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

void Maneuver::TurnLevel(VyrAircraft& a, const Vector3& towards, float slope)
{
    ObjectData& data = *a.data;
    const Vector3 forward = FlatForward(data);
    const float inwards = engine::Dot(forward, towards);
    Vector3 side = towards - forward * inwards;
    side = engine::SqrMagnitude(side) > 1e-6f ? engine::Normalized(side) : engine::Cross(engine::kUp, forward);
    const Vector3 lead = inwards > 0.866f ? towards : forward * 0.866f + side * 0.5f;
    const Vector3 point = data.position.Get() + (lead + engine::kUp * slope) * 2000.0f;
    Vector3 inputs = Inputs(a, point, 0.0f, 1.0f, true);
    // The bank is the turn's own: levelTurnBank from 15° off the heading, less nearer, wings
    // level on it (the director's roll follows the lateral error alone: with the point always
    // 30° off it would roll on past the vertical, and it levels the wings badly with the point
    // off the nose). A right turn is a negative bank.
    const float right = engine::Dot(side, engine::Cross(engine::kUp, forward)) >= 0.0f ? 1.0f : -1.0f;
    const float offHeading = std::acos(engine::Clamp(inwards, -1.0f, 1.0f)) * kRad2Deg;
    const float bank = right * std::min(levelTurnBank, levelTurnBank * offHeading / 15.0f);
    inputs.z = engine::Clamp((data.bankAngle.Get() + bank) / 30.0f, -1.0f, 1.0f);
    // Banked past the turn's bank, a pull only spirals it down: roll out first.
    if (std::abs(data.bankAngle.Get()) > levelTurnBank + 30.0f) inputs.x = std::min(inputs.x, 0.0f);
    Apply(a, inputs);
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
        Inputs(*aircraft, lead, target->data->bankAngle.Get(), bankMatch * engine::Clamp01(1.0f - d.offAngle / 90.0f), true);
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

bool BomberAttack::InAttackArc(const GeometricData& d, float heightAbove)
{
    return d.aspectAngle > quarterAspect && d.aspectAngle < beamAspect && heightAbove > minHeightAbove &&
           d.distance < attackRange;
}

bool BomberAttack::BreakOff(const GeometricData& d)
{
    return d.distance < breakDistance || (d.aspectAngle < tailCone && d.distance < tailRange) ||
           (d.offAngle > 70.0f && d.distance < 0.5f * attackRange) || d.Collision(1.0f);
}

std::string BomberAttack::Label() const
{
    switch (phase) {
    case Phase::SetUp: return "Attack Set-Up";
    case Phase::Attack: return "Attack Pass";
    case Phase::BreakAway: return "Break Away";
    }
    return "";
}

float BomberAttack::ClimbSlope(const VyrAircraft& a)
{
    const float cruise = a.cruiseSpeed;
    return maxSlope * InvLerp(0.8f * cruise, 1.1f * cruise, a.data ? a.data->ias.Get() : 0.0f);
}

void BomberAttack::Enter(Phase p)
{
    phase = p;
    phaseTime = 0.0f;
}

void BomberAttack::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft || !target || !aircraft->data || !target->data) return;
    ObjectData& own = *aircraft->data;
    ObjectData& bomber = *target->data;
    if (against != target) {
        against = target;
        side = 0.0f;
        Enter(Phase::SetUp);
    }
    const Vector3 o = own.position.Get(), ot = bomber.position.Get();
    const Vector3 ft = FlatForward(bomber);
    const Vector3 rt = engine::Cross(engine::kUp, ft);
    // The side it is on already: the set-up never crosses the bomber's nose or tail.
    if (side == 0.0f) side = Sign(engine::Dot(o - ot, rt));
    phaseTime += FixedStep(*aircraft);
    switch (phase) {
    case Phase::SetUp: {
        // One that cannot reach the station attacks from where it is after setUpTime, but not
        // from far below, where the zoom up to the bomber would end in a stall.
        if (InAttackArc(d, o.y - ot.y) || (phaseTime > setUpTime && o.y - ot.y > -minHeightAbove)) {
            Enter(Phase::Attack);
            break;
        }
        const Vector3 station = ot + rt * (side * setUpSide) + engine::kUp * setUpHeight + ft * setUpAhead;
        // The station moves with the bomber: fly for where it will be by the time the fighter
        // is there, climbing only as steeply as keeps the speed a pass needs.
        const float speed = std::max(own.gsp.Get(), 1.0f);
        const Vector3 ahead = station + VelocityOf(*target) * (engine::Magnitude(station - o) / speed);
        Vector3 flat = engine::ProjectOnPlane(ahead - o, engine::kUp);
        const float run = std::max(engine::Magnitude(flat), 1.0f);
        flat = run > 1.0f ? flat / run : FlatForward(own);
        TurnLevel(*aircraft, flat, engine::Clamp((ahead.y - o.y) / run, -maxSlope, ClimbSlope(*aircraft)));
        return;
    }
    case Phase::Attack:
        if (BreakOff(d)) {
            Enter(Phase::BreakAway);
            break;
        }
        pursuit.Execute(d);
        return;
    case Phase::BreakAway:
        if (phaseTime > breakTime && d.distance > extendDistance) {
            // The next pass comes from the side it broke away to.
            side = Sign(engine::Dot(o - ot, rt));
            Enter(Phase::SetUp);
            return Execute(d);
        }
        break;
    }
    if (phase == Phase::Attack) {
        pursuit.Execute(d);
        return;
    }
    // A diving turn of 45° to the side away from it, out of its guns' reach, then straight
    // on and up for the room and the height the next pass needs. (A point straight away from
    // it would lie behind a fighter that broke off with the bomber ahead: a split-S.)
    const Vector3 flat = FlatForward(own);
    const Vector3 right = engine::Cross(engine::kUp, flat);
    const Vector3 away = phaseTime <= breakTime ? flat - right * Sign(engine::Dot(ot - o, right)) : flat;
    const float slope = phaseTime <= breakTime ? -maxSlope : ClimbSlope(*aircraft);
    Track(*aircraft, o + engine::Normalized(engine::Normalized(away) + engine::kUp * slope) * 500.0f, 0.0f, 0.0f,
          true);
}

bool EnergyFight::ShouldNotTurn(float ownLoading, float targetLoading)
{
    return ownLoading > 0.0f && targetLoading > 0.0f && ownLoading > loadingShare * targetLoading;
}

bool EnergyFight::Extends(const GeometricData& d)
{
    return d.distance < extendDistance && (d.state == DogfightState::Defensive ||
                                           (d.state == DogfightState::Neutral && d.offAngle > 90.0f));
}

void EnergyFight::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft || !target || !aircraft->data) return;
    // Away from it, straight on once heading away, diving a little for speed when it is on
    // the tail or the speed is low, climbing when fast.
    ObjectData& own = *aircraft->data;
    const float slope = d.state == DogfightState::Defensive || own.ias.Get() < aircraft->cruiseSpeed ? extendDive : extendClimb;
    TurnLevel(*aircraft, ai::FlatForward(-d.dir), slope);
}

bool DefaultManeuver::AttacksAsBomber(const VyrAircraft& aircraft, const VyrAircraft& target)
{
    return aircraft.card.forwardGuns && target.card.bomber;
}

void DefaultManeuver::Execute(const GeometricData& d)
{
    Maneuver::Execute(d);
    if (!aircraft) return;
    if (aircraft->CanPairUp()) {
        pair.Execute(*aircraft);
        return;
    }
    if (target && AttacksAsBomber(*aircraft, *target)) {
        bomberAttack.Execute(d);
        return;
    }
    const bool headOnPass = d.state == DogfightState::Neutral && d.aspectAngle + d.crossAngle > 340.0f;
    if (energyFight && !headOnPass && EnergyFight::Extends(d)) {
        energy.Execute(d);
        return;
    }
    switch (d.state) {
    case DogfightState::Neutral:
        if (headOnPass) headOn.Execute(d);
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
