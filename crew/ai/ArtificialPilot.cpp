#include "crew/ai/ArtificialPilot.h"

#include "aircraft/VyrAircraft.h"
#include "core/AircraftSystem.h"
#include "core/GameState.h"
#include "core/ObjectData.h"
#include "crew/CrewMember.h"
#include "crew/ai/AircraftState.h"
#include "crew/ai/Noise.h"
#include "flight/AircraftControl.h"
#include "flight/Engine.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "weapons/AmmunitionPreset.h"
#include "weapons/Ballistics.h"
#include "weapons/Gun.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

using engine::Vector3;

constexpr float kRad2Deg = 57.29578f;

using ai::VelocityOf;

std::unique_ptr<PilotSeat::ArtificialPilot> Make(PilotSeat& seat) { return std::make_unique<ArtificialPilot>(seat); }

} // namespace

void ArtificialPilot::Install() { PilotSeat::artificialPilot = &Make; }
void ArtificialPilot::Uninstall() { PilotSeat::artificialPilot = nullptr; }

ArtificialPilot::ArtificialPilot(PilotSeat& seat)
    : seat_(seat), aircraft_(*seat.aircraft), library_(!seat.aircraft->card.forwardGuns)
{
    visibility.front = seat.sightFront;
    visibility.sides = seat.sightSides;
    visibility.rear = seat.sightRear;
    visibility.top = seat.sightTop;
    visibility.bottom = seat.sightBottom;
    visibility.Initialize(aircraft_);
    seat_.visibility = &visibility;
    searchCountdown_ = engine::Random::Shared().Range(0.0f, searchInterval);
}

void ArtificialPilot::FirstStep()
{
    started_ = true;
    // Room for every aircraft of the scene: the searches never grow the list.
    visibility.Reserve(VyrAircraft::allyAircrafts.size() + VyrAircraft::axisAircrafts.size() + 8);
    seat_.difficulty = aircraft_.SquadronDifficulty();
    const bool airfieldStart = aircraft_.squadron && aircraft_.squadron->airfield >= 0 && !aircraft_.startInAir;
    takingOff_ = airfieldStart && aircraft_.RelativeAltitude() < gearUpHeight;
    // The map's bounds, read once: the edge guard compares against them every step.
    const GameManager* gm = GameManager::gm.Get();
    if (const MapData* map = gm ? gm->mapData : nullptr; map && map->rightRef > map->leftRef && map->upRef > map->downRef) {
        const float margin = std::min(edgeMargin, 0.25f * std::min(map->rightRef - map->leftRef, map->upRef - map->downRef));
        edgeMin_ = Vector3(map->leftRef + margin, 0.0f, map->downRef + margin);
        edgeMax_ = Vector3(map->rightRef - margin, 0.0f, map->upRef - margin);
        mapMiddle_ = Vector3(0.5f * (map->leftRef + map->rightRef), 0.0f, 0.5f * (map->downRef + map->upRef));
        hasMap_ = true;
    }
    if (takingOff_) {
        const engine::Transform& t = aircraft_.GetTransform();
        runwayDir_ = ai::FlatForward(t.Forward());
        runwayStart_ = t.Position();
    }
}

void ArtificialPilot::Fixed(CrewMember& crew)
{
    if (!aircraft_.data || aircraft_.destroyed) return;
    if (!started_) FirstStep();
    const float dt = ai::FixedStep(aircraft_);
    if (aircraft_.card.fighter) {
        searchCountdown_ -= dt;
        if (searchCountdown_ <= 0.0f) {
            searchCountdown_ += searchInterval;
            GetTarget();
        }
    }
    if (takingOff_) {
        TakeOff();
        return;
    }
    VyrAircraft* target = seat_.target.Get();
    if (target && !aircraft_.card.bomber) {
        const GeometricData d(aircraft_, target);
        seat_.state = DogfightStateName(d.state);
        // The director's and the elevator's regulators take one update a step: what a guard
        // flies replaces the fight instead of being flown on top of it (two updates with two
        // different aims would wind each other's integrals); the ground comes first.
        const bool guarded = GroundGuard() || AvoidCollision();
        const bool turning = !guarded && EdgeGuard();
        if (!guarded && !turning) {
            Maneuver(d);
            PostManeuver(crew);
        }
        Mechanics();
        if (aircraft_.card.forwardGuns && !guarded && !turning) Shooting(d);
    } else if (!GroundGuard() && !AvoidCollision() && !EdgeGuard() && !Search()) {
        holdFormation_.Execute(aircraft_);
    }
    // Whatever flew the step, the pilot feels the buffet and eases the pull: a stall at
    // fighting heights ends in a spin, and the regulator overshoots the angle a full pull asks for.
    const float alpha = aircraft_.AngleOfAttack();
    const float felt = alpha + (alpha - lastAlpha_) / dt * buffetLead;
    lastAlpha_ = alpha;
    const float pull = aircraft_.controlTarget.x;
    const float eased = BuffetPull(pull, felt, aircraft_.optiAlpha, seat_.difficulty);
    if (eased < pull) {
        aircraft_.controlTarget.x = eased;
        // The elevator regulator would wind its integral up against the easing and pull the
        // harder once it ends (a limit cycle through the stall): its memory of the pull goes
        // with the eased share.
        PID& elevator = aircraft_.pidElevator;
        if (elevator.integral > 0.0f) elevator.integral *= eased / pull;
    }
}

float ArtificialPilot::BuffetPull(float pitch, float alpha, float optiAlpha, float difficulty)
{
    if (pitch <= 0.0f || !(optiAlpha > 0.0f)) return pitch;
    const float edge = optiAlpha * engine::Lerp(timidShare, 1.0f, engine::Clamp01(difficulty));
    const float ease = engine::InverseLerp(stallEaseShare * edge, buffetShare * edge, alpha);
    return pitch * engine::Clamp01(ease);
}

std::string ArtificialPilot::Label() const
{
    if (takingOff_) return "Take Off";
    if (seat_.target.Get() && !breakFormation_.done) return "Break Formation";
    if (maneuver_ && !maneuver_->done) return maneuver_->Label();
    if (!seat_.target.Get()) return searching_ ? "Search" : "Formation Flight";
    if (aircraft_.CanPairUp()) return "Follow Pair";
    if (DefaultManeuver::AttacksAsBomber(aircraft_, *seat_.target.Get())) return defaultManeuver_.bomberAttack.Label();
    return "Default " + seat_.state;
}

void ArtificialPilot::GetTarget()
{
    VyrAircraft* old = seat_.target.Get();
    const float bombersPrio = aircraft_.card.forwardGuns ? 0.5f : 1.0f;
    VyrAircraft* picked = TargetPicker::PickTargetPilot(aircraft_, visibility.Spot(old), old, bombersPrio);
    if (!picked && old && !old->destroyed && old->data) {
        lost_ = old;
        lostTime_ = aircraft_.GetScene().GetTime().time;
        lostPos_ = old->data->position.Get();
        lostVel_ = VelocityOf(*old);
    }
    if (picked != old) {
        const float r = engine::Random::Shared().Range(0.3f, 1.0f);
        seat_.bfmCounter = r * PilotSeat::bfmManeuverCoolDown * engine::Lerp(1.0f, 0.3f, seat_.difficulty);
        seat_.target = picked;
        // Whether to turn with a fighter or extend when it gets behind: from the two types' wings,
        // for a pilot who knows his aircraft well enough not to turn with a better turner.
        defaultManeuver_.energyFight = picked && picked->card.fighter && aircraft_.card.forwardGuns &&
                                       seat_.difficulty >= EnergyFight::minSkill &&
                                       EnergyFight::ShouldNotTurn(ai::WingLoading(aircraft_), ai::WingLoading(*picked));
    }
    seat_.targetTr = picked ? &picked->GetTransform() : nullptr;
}

void ArtificialPilot::Maneuver(const GeometricData& d)
{
    VyrAircraft::SetThrottle(aircraft_, 1.0f);
    aircraft_.boost = false;
    if (!seat_.brokeFormation) {
        breakFormation_.Initialize(aircraft_, d.target);
        seat_.brokeFormation = true;
    }
    if (!breakFormation_.done) {
        breakFormation_.Execute(aircraft_, d.target);
        return;
    }
    if (maneuver_ && maneuver_->done) maneuver_ = nullptr;
    // Against a bomber the attack passes are the whole fight: a dogfight maneuver against its
    // gunners would only hold the fighter in their arcs; an energy fighter extends instead of
    // turning (its break turn and scissors are turning fights).
    const bool bomberAttack = d.target && DefaultManeuver::AttacksAsBomber(aircraft_, *d.target);
    if (seat_.bfmCounter == 0.0f && !bomberAttack && !defaultManeuver_.energyFight) {
        maneuver_ = library_.PickManeuver(d);
        if (maneuver_) {
            const float r = engine::Random::Shared().Range(0.5f, 1.5f);
            seat_.bfmCounter = r * PilotSeat::bfmManeuverCoolDown * engine::Lerp(1.0f, 0.3f, seat_.difficulty);
        } else {
            seat_.bfmCounter = PilotSeat::bfmManeuverRefresh;
        }
    }
    if (maneuver_) {
        maneuver_->Execute(d);
    } else {
        defaultManeuver_.Execute(d);
        seat_.bfmCounter = std::max(0.0f, seat_.bfmCounter - ai::FixedStep(aircraft_));
    }
}

float ArtificialPilot::PullLimit(float difficulty, float stamina)
{
    // An exhausted pilot can still fly level: the cap never falls below 0, so it never pushes.
    return std::max(0.0f, std::min(engine::Lerp(0.7f, 1.0f, engine::Clamp01(difficulty)), stamina));
}

void ArtificialPilot::PostManeuver(CrewMember& crew)
{
    const float ias = aircraft_.data->ias.Get();
    const float limit = engine::Clamp01(engine::InverseLerp(0.9f * aircraft_.maxSpeed, 0.7f * aircraft_.maxSpeed, ias));
    VyrAircraft::SetThrottle(aircraft_, std::min(aircraft_.throttle, limit));
    if (aircraft_.throttle == 1.0f && seat_.difficulty > 0.9f) aircraft_.boost = true;
    if (maneuver_ && maneuver_->MaxPitch()) return;
    const float cap = PullLimit(seat_.difficulty, crew.humanBody.Stamina());
    if (aircraft_.controlTarget.x > cap) aircraft_.controlTarget.x = cap;
}

bool ArtificialPilot::GroundGuard()
{
    ObjectData& data = *aircraft_.data;
    const float height = data.relativeAltitude.Get();
    const float sink = std::min(0.0f, data.vsp.Get());
    const float ias = data.ias.Get();
    // Slow or stalled (at a negative angle of attack too): nose to the horizon until the
    // speed is back (with a margin, so it does not flicker in and out).
    const bool stalled = std::abs(aircraft_.AngleOfAttack()) > stallShare * aircraft_.optiAlpha;
    if (ias < slowShare * aircraft_.cruiseSpeed || stalled) regainingSpeed_ = true;
    else if (ias > 1.3f * slowShare * aircraft_.cruiseSpeed) regainingSpeed_ = false;
    const bool low = height + sink * aircraft_.minCrashDelay < guardHeight || height < guardHeight * 0.5f;
    // Diving near the never-exceed speed: throttle closed, wings level, a pull the
    // structure takes (the load of a pull grows with the square of the speed).
    const bool overspeed = ias > overspeedShare * aircraft_.maxSpeed && data.forward.Get().y < 0.1f;
    if (!low && !regainingSpeed_ && !overspeed) return false;
    // Too low, sinking towards the ground or too slow: whatever the maneuver asked, level
    // the wings and climb away (or, slow, fly level to gain speed), and drop the maneuver.
    if (maneuver_) maneuver_->done = true;
    const Vector3 flat = ai::FlatForward(data.forward.Get());
    // Slow, it gains speed a little nose down, but never near the ground: there it flies
    // level at full power.
    const float climb = regainingSpeed_ ? (low ? 0.0f : -0.1f) : 0.3f;
    const Vector3 point = data.position.Get() + (flat + engine::kUp * climb) * 500.0f;
    Vector3 inputs = AircraftControl::TrackingInputs(point, aircraft_, 0.0f, 1.0f, true);
    // While banked steeply, roll out before pulling; near level, low and sinking, the full
    // pull (the elevator regulator holds it to the best angle of attack) unless near a stall.
    if (std::abs(data.bankAngle.Get()) >= 60.0f) inputs.x = std::min(inputs.x, 0.0f);
    else if (low && !regainingSpeed_ && data.forward.Get().y < 0.3f) inputs.x = 1.0f;
    inputs.z = engine::Clamp(data.bankAngle.Get() / 30.0f, -1.0f, 1.0f); // left wing down: roll right
    // Slow or stalled, the rudder stops any yaw (a spin): a positive command turns the nose
    // left, against a positive turn about up (nose right).
    if (regainingSpeed_ && aircraft_.rb) {
        const float yawRate = engine::Dot(aircraft_.rb->AngularVelocity(), data.up.Get()) * kRad2Deg;
        inputs.y = engine::Clamp(yawRate / 20.0f, -1.0f, 1.0f);
    }
    // Near the ground the pull-out comes first, whatever the load.
    if (overspeed && !low && std::abs(data.bankAngle.Get()) < 60.0f) {
        const float ratio = 0.35f * aircraft_.cruiseSpeed / ias;
        inputs.x = engine::Clamp01(0.6f * aircraft_.maxG * ratio * ratio);
    }
    // Stalled, the stick is let go to neutral, straight to the elevator: the angle-of-attack
    // regulator, asked for level flight, would pull and push through the stall in growing
    // swings. The ailerons only help a little at that angle.
    if (stalled) {
        inputs.x = 0.0f;
        inputs.z *= 0.5f;
    }
    aircraft_.SetControls(inputs, !stalled, false);
    VyrAircraft::SetThrottle(aircraft_, overspeed ? 0.0f : 1.0f);
    ++guardSteps_;
    return true;
}

bool ArtificialPilot::EdgeGuard()
{
    if (!hasMap_) return false;
    ObjectData& data = *aircraft_.data;
    const Vector3 p = data.position.Get() - GameState::refPos;
    const bool nearEdge = p.x < edgeMin_.x || p.x > edgeMax_.x || p.z < edgeMin_.z || p.z > edgeMax_.z;
    const Vector3 toMiddle = ai::FlatForward(mapMiddle_ - p);
    const float inwards = engine::Dot(ai::FlatForward(data.forward.Get()), toMiddle);
    // Turns until it heads well inwards (not just along the edge), so it does not weave
    // in and out of the band.
    if (!nearEdge || (turningBack_ && inwards > 0.9f) || (!turningBack_ && inwards > 0.0f)) {
        turningBack_ = false;
        return false;
    }
    turningBack_ = true;
    if (maneuver_) maneuver_->done = true;
    Maneuver::TurnLevel(aircraft_, toMiddle);
    ++edgeSteps_;
    return true;
}

bool ArtificialPilot::Search()
{
    searching_ = false;
    if (FormationLeader(aircraft_) != &aircraft_) return false;
    const Vector3 o = aircraft_.data->position.Get();
    const VyrAircraft* lost = lost_.Get();
    const double since = aircraft_.GetScene().GetTime().time - lostTime_;
    Vector3 there;
    float maxSlope = 0.33f;
    if (lost && !lost->destroyed && lostTime_ >= 0.0 && since <= searchTime) {
        there = lostPos_ + lostVel_ * float(since) - o;
    } else if (const VyrAircraft* enemy = seat_.brokeFormation && aircraft_.card.fighter ? NearestEnemy() : nullptr) {
        // The search is over but the enemy is still about: the controller's vector to the
        // nearest, gently up or down, until it is in sight again.
        there = enemy->data->position.Get() - o;
        maxSlope = vectorSlope;
    } else {
        return false;
    }
    const float flat = engine::Magnitude(engine::ProjectOnPlane(there, engine::kUp));
    if (flat < 1.0f) return false;
    // Up or down towards it too, at most at maxSlope.
    Maneuver::TurnLevel(aircraft_, ai::FlatForward(there), engine::Clamp(there.y / flat, -maxSlope, maxSlope));
    searching_ = true;
    return true;
}

const VyrAircraft* ArtificialPilot::NearestEnemy() const
{
    const GameState::Team team = aircraft_.squadron ? aircraft_.squadron->team : GameState::Team::Ally;
    if (team == GameState::Team::Neutral) return nullptr;
    const auto& enemies = team == GameState::Team::Ally ? VyrAircraft::axisAircrafts : VyrAircraft::allyAircrafts;
    const Vector3 o = aircraft_.data->position.Get();
    const VyrAircraft* nearest = nullptr;
    float best = 0.0f;
    for (const auto& ref : enemies) {
        const VyrAircraft* enemy = ref.Get();
        if (!enemy || enemy->destroyed || !enemy->data) continue;
        const float d = engine::SqrMagnitude(enemy->data->position.Get() - o);
        if (!nearest || d < best) {
            nearest = enemy;
            best = d;
        }
    }
    return nearest;
}

bool ArtificialPilot::AvoidCollision()
{
    const Vector3 o = aircraft_.data->position.Get();
    const Vector3 v = VelocityOf(aircraft_);
    const VyrAircraft* threat = nullptr;
    Vector3 threatAt(0.0f);
    float soonest = avoidTime;
    for (const auto* list : {&VyrAircraft::allyAircrafts, &VyrAircraft::axisAircrafts})
        for (const auto& ref : *list) {
            const VyrAircraft* other = ref.Get();
            if (!other || other == &aircraft_ || other->destroyed || !other->data) continue;
            const Vector3 p = other->data->position.Get() - o;
            const Vector3 rv = VelocityOf(*other) - v;
            const float closing = -engine::Dot(p, rv);
            if (closing <= 0.0f) continue; // opening
            const float t = closing / engine::Dot(rv, rv);
            if (t >= soonest) continue;
            const float miss = avoidSpans * 0.5f * (aircraft_.wingSpan + other->wingSpan);
            const Vector3 at = p + rv * t; // where it will be, relative, at the closest point
            if (engine::SqrMagnitude(at) > miss * miss) continue;
            threat = other;
            threatAt = at;
            soonest = t;
        }
    if (!threat) return false;
    if (maneuver_) maneuver_->done = true;
    // Under it or over it, and to the right: two meeting head-on both break right, and so
    // apart, even when neither is above the other.
    const float above = engine::Dot(threatAt, aircraft_.data->up.Get());
    const float bank = aircraft_.data->bankAngle.Get();
    const Vector3 inputs(above > 0.0f ? -0.5f : 1.0f, 0.0f, engine::Clamp((bank + avoidBank) / 30.0f, -1.0f, 1.0f));
    aircraft_.SetControls(inputs, true, false);
    ++avoidSteps_;
    return true;
}

void ArtificialPilot::Mechanics()
{
    for (Engine* e : aircraft_.engines)
        if (e && !e->Working() && e->Operational()) e->Set(true, false);
}

float ArtificialPilot::ShotSpeed(const VyrAircraft& aircraft)
{
    // The first primary gun may be gone (torn off) or have no ammunition preset.
    const Gun* gun = aircraft.primaries.empty() ? nullptr : aircraft.primaries.front();
    const float muzzle = gun && gun->ammunition ? gun->ammunition->defaultMuzzleVel : 0.0f;
    return 0.85f * (muzzle > 0.0f ? muzzle : defaultMuzzleVelocity);
}

engine::Vector3 ArtificialPilot::InterceptLead(const VyrAircraft& aircraft, const VyrAircraft& target,
                                               const engine::Vector3& dir)
{
    const Vector3 relative = VelocityOf(target) - VelocityOf(aircraft);
    const float speed = ShotSpeed(aircraft);
    float tau = Ballistics::InterceptionTime(speed, dir, relative);
    // No time for a target that keeps its place (or runs as fast as the rounds): the rounds
    // still fly, and drop, for the straight flight time.
    if (!(tau > 0.0f)) tau = engine::Magnitude(dir) / speed;
    return relative * tau - 0.5f * engine::Physics::Gravity() * tau * tau;
}

bool ArtificialPilot::InFireWindow(float aimError, float wingSpan, float distance, float closure, float difficulty,
                                   bool targetDestroyed)
{
    if (targetDestroyed || !(distance > 0.0f)) return false;
    const float tolerance = wingSpan / distance * (1.0f + 0.5f * difficulty) * kRad2Deg;
    return aimError < tolerance && distance < engine::Lerp(400.0f, 600.0f, difficulty) && closure > -maxFiringClosure;
}

bool ArtificialPilot::FriendInLine() const
{
    if (!aircraft_.squadron || !aircraft_.gunsPointer) return false;
    for (const auto& ref : aircraft_.squadron->aircrafts) {
        const VyrAircraft* mate = ref.Get();
        if (!mate || mate == &aircraft_ || mate->destroyed) continue;
        const Vector3 p = aircraft_.gunsPointer->InverseTransformPoint(mate->GetTransform().Position());
        if (p.z > 0.0f && std::abs(p.x) < mate->wingSpan && std::abs(p.y) < mate->wingSpan * 0.5f) return true;
    }
    return false;
}

bool ArtificialPilot::Shooting(const GeometricData& d)
{
    VyrAircraft* target = d.target;
    if (!target || !target->data) return false;
    const float diff = seat_.difficulty;
    const float t = float(aircraft_.GetScene().GetTime().time);
    const float p = seat_.perlinRandomizer;
    const float k = engine::Lerp(0.7f * diff, 3.0f - 1.7f * diff, PerlinNoise(p, t / 3.0f));
    const Vector3 lead = InterceptLead(aircraft_, *target, d.dir) * k;
    const float aimError = engine::Angle(d.dir + lead, aircraft_.GetTransform().Forward());
    if (!InFireWindow(aimError, target->wingSpan, d.distance, d.closure, diff, target->destroyed)) return false;
    if (!(PerlinNoise(p, t) < engine::Lerp(PilotSeat::burstPerlinNoob, PilotSeat::burstPerlinExpert, diff)))
        return false;
    const float spray = engine::PingPong(t * 2.0f / PilotSeat::sprayTargetCycle, 2.0f) - 1.0f;
    const Vector3 aim = target->data->position.Get() + lead + target->data->right.Get() * spray * target->wingSpan / 3.0f;
    aircraft_.PointGuns(aim, PerlinNoise(2.0f * p, t / 3.0f) + 0.2f + diff);
    if (FriendInLine()) return false;
    VyrAircraft::FirePrimaries(aircraft_);
    VyrAircraft::FireSecondaries(aircraft_);
    ++firingSteps_;
    return true;
}

void ArtificialPilot::TakeOff()
{
    Mechanics();
    ObjectData& data = *aircraft_.data;
    VyrAircraft* leader = FormationLeader(aircraft_);
    const bool go = !leader || leader == &aircraft_ || !leader->data || leader->data->gsp.Get() > 5.0f ||
                    leader->RelativeAltitude() > gearUpHeight;
    const bool running = aircraft_.enginesState == VyrAircraft::EnginesState::On;
    if (!go || !running) {
        VyrAircraft::SetThrottle(aircraft_, 0.0f);
        aircraft_.brake = 1.0f;
        aircraft_.SetControls(Vector3(0.0f), false, false);
        return;
    }
    aircraft_.brake = 0.0f;
    VyrAircraft::SetThrottle(aircraft_, 1.0f);
    const float height = aircraft_.RelativeAltitude();
    // Steer along the start heading, back onto the start line.
    const engine::Transform& tr = aircraft_.GetTransform();
    const Vector3 ahead = runwayStart_ + runwayDir_ * (engine::Dot(tr.Position() - runwayStart_, runwayDir_) + 150.0f);
    const Vector3 local = tr.InverseTransformDirection(ahead - tr.Position());
    const float yaw = -engine::Clamp(std::atan2(local.x, std::max(local.z, 1.0f)) * 4.0f, -1.0f, 1.0f);
    const float rotateSpeed = rotateShare * aircraft_.cruiseSpeed;
    if (data.ias.Get() < rotateSpeed && height < 3.0f) {
        // A little back pressure keeps the tail wheel down for steering and the propeller
        // clear of the ground.
        aircraft_.SetControls(Vector3(rollPitch, yaw, 0.0f), false, false);
    } else {
        // A gentle climb along the start heading.
        const Vector3 climb = tr.Position() + (runwayDir_ + engine::kUp * 0.2f) * 500.0f;
        Vector3 inputs = AircraftControl::TrackingInputs(climb, aircraft_, 0.0f, 1.0f, false);
        inputs.y = height < 3.0f ? yaw : 0.0f;
        aircraft_.SetControls(inputs, true, false);
    }
    // The gear lever is a toggle: moved once, not every step while the gear travels.
    if (height > gearUpHeight && !gearRaised_) {
        if (aircraft_.gear && aircraft_.gear->State() > 0.5f) VyrAircraft::SetGear(aircraft_);
        gearRaised_ = true;
    }
    // The climb-out ends clear of the ground, where the fight may begin.
    if (height > climbOutHeight) takingOff_ = false;
}

} // namespace vyr
