#include "aircraft/VyrAircraft.h"

#include "aircraft/BombardierSeat.h"
#include "core/ContentLimits.h"
#include "aircraft/AircraftLook.h"
#include "crew/CrewMember.h"
#include "weapons/BombsLoad.h"
#include "weapons/RocketsLoad.h"
#include "core/ObjectBubble.h"
#include "core/ObjectData.h"
#include "core/ObjectMaterials.h"
#include "core/VyrLayers.h"
#include "flight/Engine.h"
#include "flight/FuelTank.h"
#include "flight/FuselageCore.h"
#include "flight/Stabilizer.h"
#include "flight/VyrAirframe.h"
#include "ui/Log.h"
#include "weapons/Gun.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A regulator in a template: its gains [Kp, Ki, Kd].
template <>
struct FieldCodec<vyr::PID> {
    static const char* TypeName() { return "PID gains [Kp, Ki, Kd]"; }
    static bool Read(const nlohmann::json& j, vyr::PID& v, const FieldContext& c, std::string& error)
    {
        Vector3 gains{0.0f};
        if (!FieldCodec<Vector3>::Read(j, gains, c, error) || !CheckRange(gains, FieldRange::NonNegative(1000), error))
            return false;
        v = vyr::PID(gains);
        return true;
    }
    static nlohmann::json Write(const vyr::PID& v, const FieldContext& c)
    {
        return FieldCodec<Vector3>::Write(v.pidValues, c);
    }
};

// A movable system in a template: the first component on the object at the path that
// is an AircraftSystem (a HydraulicSystem).
template <>
struct FieldCodec<vyr::AircraftSystem*> {
    static const char* TypeName() { return "movable system path"; }
    static bool Read(const nlohmann::json& j, vyr::AircraftSystem*& v, const FieldContext& c, std::string& error)
    {
        SceneObject* o = nullptr;
        if (!FieldCodec<SceneObject*>::Read(j, o, c, error)) return false;
        if (!c.root || j.is_null()) return v = nullptr, true;
        v = o->GetComponent<vyr::AircraftSystem>();
        if (!v) return error = "no movable system at path \"" + j.get<std::string>() + "\"", false;
        return true;
    }
    static nlohmann::json Write(vyr::AircraftSystem* const& v, const FieldContext& c)
    {
        const auto* component = dynamic_cast<const Component*>(v);
        return FieldCodec<SceneObject*>::Write(component ? &component->Object() : nullptr, c);
    }
};

} // namespace engine

namespace vyr {

namespace {

// Ground speed below which, near the ground, the aircraft counts as landed. unit: m/s
constexpr float kLandedSpeed = 40.0f;
// Height below which the aircraft may count as landed. unit: m
constexpr float kLandedHeight = 5.0f;
// Share of the cruise speed above which the aircraft is airborne again.
constexpr float kTakeOffShare = 0.7f;
// Ground speed below which an aircraft that has not flown yet stands parked. unit: m/s
constexpr float kParkedSpeed = 0.5f;
// The gear cannot be moved below this height above the ground. unit: m
constexpr float kGearMinHeight = 4.0f;

// The player's assisted pitch (UpdateAssistedElevator).
// Below this height the aircraft is on the runway or just off it. unit: m
constexpr float kRunwayHeight = 3.0f;
// Ground speed above which the regulator flies the take-off roll; below it the stick moves
// the elevator, to hold the tail down while taxiing. unit: m/s
constexpr float kTaxiSpeed = 15.0f;
// Rate at which the regulator takes over from the stick, or hands back. unit: 1/s
constexpr float kAssistBlendRate = 0.5f;
// Share of optiAlpha a full stick asks for on the runway at least (a tail wheel's attitude,
// when higher, is asked for instead): enough to rotate and lift off, short of the stall,
// which ground effect and the wheels' pitching kick bring closer.
constexpr float kRotationShare = 0.85f;
// The attitude on the runway may pass optiAlpha (a tail wheel sits near it): held as the trim
// up to this share, beyond which the figure is no angle of attack to speak of.
constexpr float kRunwayTrimShareMax = 2.0f;
// Share of the elevator the regulator's integral may hold on the runway.
constexpr float kRunwayIntegral = 0.3f;
// Height above the runway's over which the stick's share grows to the whole of optiAlpha. unit: m
constexpr float kClimbOutHeight = 30.0f;
// Rate of the automatic trim towards straight flight, per g of error and per degree the angle
// of attack stands off the wing's zero lift. unit: 1/s
constexpr float kTrimRate = 1.0f;
// Stick travel below which the stick counts as let go.
constexpr float kStickNeutral = 0.05f;
// How long the stick must rest before the trim seeks straight flight: between a keyboard's taps
// the aircraft is still flying what the taps ask for, not what the trim would. unit: s
constexpr float kTrimSettle = 0.5f;
// Zero-lift angle of attack the trim rate is taken from (the shipped wings' body angle of zero
// lift lies a few degrees below 0), so it still moves near 0°. unit: degrees
constexpr float kTrimZeroLiftAlpha = -3.0f;
// A contact impulse above this rips the airframe section hit; below it the section
// loses the square of its share of it in integrity. unit: N·s
constexpr float kRipImpulse = 1e4f;

void Print(const VyrAircraft& aircraft, const std::string& message, const char* type)
{
    if (aircraft.IsPlayer()) Log::Print(message, type);
}

void PrintGear(const VyrAircraft& aircraft)
{
    Print(aircraft, aircraft.gear->GetLog("Landing Gear", "Deploying", "Retracting", "Damaged"), "gear");
}

} // namespace

void VyrAircraft::SetReferences()
{
    // Every aircraft can wear its squadron's paint: templates need not carry the switcher.
    if (!Object().GetComponentInChildren<ObjectMaterials>()) Object().AddComponent<ObjectMaterials>();
    VyrComplex::SetReferences();
    if (shaders) {
        shaders->textureName = squadron ? squadron->textureName : std::string();
        shaders->folderName = card.fileName;
    }
    const engine::SceneObject& root = Object();
    fuselageCore = root.GetComponentInChildren<FuselageCore>();
    engines = root.GetComponentsInChildren<Engine>();
    fuelTanks = root.GetComponentsInChildren<FuelTank>();
    const std::vector<Gun*> guns = root.GetComponentsInChildren<Gun>();
    primaries = Gun::FilterByController(Gun::GunController::PilotPrimary, guns);
    secondaries = Gun::FilterByController(Gun::GunController::PilotSecondary, guns);
    bombs.clear();
    rockets.clear();
    for (const Station& s : stations) {
        engine::SceneObject* option = s.Current();
        if (!option) continue;
        if (auto* b = option->GetComponentInChildren<BombsLoad>(true)) {
            b->bayDoors = bombBay;
            bombs.push_back(b);
        } else if (auto* r = option->GetComponentInChildren<RocketsLoad>(true)) {
            rockets.push_back(r);
        }
    }
    FindBombardier();
    hStab = vStab = nullptr;
    for (Stabilizer* s : root.GetComponentsInChildren<Stabilizer>()) (s->vertical ? vStab : hStab) = s;
}

void VyrAircraft::ChooseStations()
{
    for (size_t i = 0; i < stations.size(); ++i) {
        // The stored squadron may keep fewer choices than the template has stations, or
        // indices of another version of it: those stations keep their template choice.
        const bool stored = squadron && i < squadron->stations.size();
        stations[i].ChooseOption(stored ? squadron->stations[i] : stations[i].picked);
    }
}

void VyrAircraft::Initialize()
{
    ChooseStations();
    if (!gunsPointer) {
        engine::SceneObject* pointer = GetScene().CreateObject("Guns Pointer", &GetTransform());
        gunsPointer = &pointer->GetTransform();
        gunsPointer->SetLocalPosition(engine::Vector3(0.0f));
    }
    VyrComplex::Initialize();
    FindBombardier(); // the crew registers during the complex's set-up
    // The sections know whether they stand upright only once they are set up.
    hStab = vStab = nullptr;
    for (Stabilizer* s : Object().GetComponentsInChildren<Stabilizer>()) (s->vertical ? vStab : hStab) = s;
    InitializeMarkersAndGameReferences();
    InitializeGearAndEngines();
    // The span is known once the tip sections have widened it.
    if (bubble) bubble->radius = wingSpan * 0.5f + ObjectBubble::margin;
    // Drawn aircraft wear their type's look, built on the quads the parts just made.
    if (AircraftLook::enabled && GameState::isPlaying) AircraftLook::Dress(*this);
}

void VyrAircraft::InitializeMarkersAndGameReferences()
{
    const GameState::Team team = squadron ? squadron->team : GameState::Team::Ally;
    squadronId = squadron ? squadron->id : 0;
    difficulty = squadron ? squadron->difficulty : difficulty;
    Object().SetTag(GameState::TeamTag(team));
    auto& list = team == GameState::Team::Ally ? allyAircrafts : axisAircrafts;
    std::erase_if(list, [](const engine::Ref<VyrAircraft>& r) { return !r; });
    if (std::none_of(list.begin(), list.end(), [this](const engine::Ref<VyrAircraft>& r) { return r.Get() == this; }))
        list.emplace_back(this);
    // The VR game has no heads-up display: no marker then.
    if (createMarker) createMarker(*this);
}

void VyrAircraft::InitializeGearAndEngines()
{
    const bool airStart = !squadron || squadron->airfield < 0 || startInAir;
    if (airStart) {
        throttle = 1.0f;
        if (gear) gear->SetInstant(false);
        if (rb) rb->SetVelocity(GetTransform().Forward() * card.StartingSpeed());
        SetEngines(*this, true, true);
    } else {
        throttle = 0.0f;
        if (gear) gear->SetInstant(true);
        SetEngines(*this, false, true);
    }
}

void VyrAircraft::PruneDetached(VyrComplex& debris)
{
    VyrComplex::PruneDetached(debris);
    // A load torn off with its wing is no longer released from here, nor as a twin; a twin
    // left on the other wing takes its place in the list.
    for (std::vector<OrdnanceLoad*>* loads : {&bombs, &rockets}) {
        for (OrdnanceLoad*& l : *loads) {
            if (!l) continue;
            OrdnanceLoad* twin = l->symmetrical;
            if (twin && twin->complex == &debris) l->symmetrical = nullptr;
            if (l->complex == &debris && twin && twin->complex != &debris) {
                twin->symmetrical = nullptr;
                twin->priority = l->priority;
                l = twin;
            }
        }
        RemoveMembersOf(*loads, debris);
    }
    if (bombSight && bombSight->complex == &debris) bombSight = nullptr;
    RemoveMembersOf(engines, debris);
    RemoveMembersOf(primaries, debris);
    RemoveMembersOf(secondaries, debris);
    // A tank torn off must leave the list the engines draw from, or they would draw from
    // a tank that no longer empties (and that dies with its debris).
    for (FuelTank* t : fuelTanks)
        if (t && t->complex == &debris) {
            for (FuelTank* other : fuelTanks)
                if (other && other->symmetry == t) other->symmetry = nullptr;
            t->symmetry = nullptr;
        }
    RemoveMembersOf(fuelTanks, debris);
    for (Engine* e : engines) e->currentTank = std::min(e->currentTank, int(fuelTanks.size()) - 1);
    if (fuselageCore && fuselageCore->complex == &debris) fuselageCore = nullptr;
    if (hStab && hStab->complex == &debris) hStab = nullptr;
    if (vStab && vStab->complex == &debris) vStab = nullptr;
}

float VyrAircraft::FlapsState() const { return flaps ? flaps->State() : 0.0f; }

void VyrAircraft::WidenWingSpan(float span)
{
    if (span > wingSpan) wingSpan = span;
}

float VyrAircraft::LoadFactor() const { return data ? data->gForce() : 1.0f; }

FuelTank* VyrAircraft::FuelTankAt(int index) const
{
    return index >= 0 && index < int(fuelTanks.size()) ? fuelTanks[size_t(index)] : nullptr;
}

// Before the first initialization there is no air data yet: the body answers.
float VyrAircraft::GroundSpeed() const
{
    if (data) return data->gsp.Get();
    return rb ? engine::Magnitude(rb->Velocity()) : 0.0f;
}

float VyrAircraft::RelativeAltitude() const
{
    if (data) return data->relativeAltitude.Get();
    return GetTransform().Position().y;
}

float VyrAircraft::AngleOfAttack() const { return data ? data->angleOfAttack.Get() : 0.0f; }

// Commands ---------------------------------------------------------------------------

void VyrAircraft::SetControls(const engine::Vector3& inputs, bool correctedPitch, bool instant)
{
    if (!hasPilot) return;
    controlTarget = inputs;
    if (instant) controlInput = inputs;
    if (correctedPitch) UpdatePidElevator(inputs.x, GetScene().GetTime().fixedDeltaTime);
    controlSent = true;
}

void VyrAircraft::SetAssistedControls(const engine::Vector3& inputs)
{
    if (!hasPilot) return;
    SetControls(inputs, false, false);
    UpdateAssistedElevator(inputs.x, GetScene().GetTime().fixedDeltaTime);
}

void VyrAircraft::UpdatePidElevator(float target, float t)
{
    const float gsp = GroundSpeed();
    const float height = RelativeAltitude();
    float goal = 1.0f;
    if (height < 3.0f) goal = gsp < kTakeOffShare * cruiseSpeed ? 0.0f : 1.0f;
    correction = engine::MoveTowards(correction, goal, t * 0.1f);
    if (gsp < 3.0f && height < kLandedHeight) correction = 0.0f;
    RegulatePitch(target, target, t);
}

void VyrAircraft::UpdateAssistedElevator(float stick, float t)
{
    const float gsp = GroundSpeed();
    const float height = RelativeAltitude();
    const bool onRunway = height < kRunwayHeight;
    correction = engine::MoveTowards(correction, onRunway && gsp < kTaxiSpeed ? 0.0f : 1.0f, t * kAssistBlendRate);
    if (gsp < 3.0f && height < kLandedHeight) correction = 0.0f;
    // Taxiing, the regulator is out of the loop and what it would integrate (at a standstill
    // the angle of attack is that of the wind) must not be waiting when it takes over.
    if (correction <= 0.0f) pidElevator.integral = 0.0f;

    // The trim: the angle of attack of straight flight at this speed and weight (1 g when
    // level; in a climb or a dive the lift that balances the weight across the path, so a
    // trimmed climb neither steepens nor flattens). On the runway the wheels carry the weight
    // and there is nothing to measure: the trim follows the attitude while taxiing or while
    // the stick moves it, and, let go, holds the attitude last had (the tail wheel stays down
    // and steering; a rotated aircraft keeps its angle and flies off with it). Aloft the trim
    // follows the speed (lift goes with the dynamic pressure) and, once the stick has rested,
    // closes on the load factor of straight flight.
    const float alpha = AngleOfAttack();
    const float ias = data ? data->ias.Get() : gsp;
    neutralFor_ = std::fabs(stick) < kStickNeutral ? neutralFor_ + t : 0.0f;
    float trimShareMax = 1.0f;
    if (onRunway || !std::isfinite(trimAlpha_)) {
        if (correction <= 0.0f || std::fabs(stick) >= kStickNeutral || !std::isfinite(trimAlpha_))
            trimAlpha_ = std::isfinite(alpha) ? alpha : 0.0f;
        trimShareMax = kRunwayTrimShareMax;
    } else {
        if (trimIas_ > 1.0f && ias > 1.0f) trimAlpha_ *= (trimIas_ / ias) * (trimIas_ / ias);
        const engine::Vector3 v = rb ? rb->Velocity() : engine::Vector3(0.0f);
        const float speed = engine::Magnitude(v);
        const float straight = speed > 1.0f ? std::sqrt(std::max(0.0f, 1.0f - (v.y / speed) * (v.y / speed))) : 1.0f;
        const float load = data ? data->truegForce() : straight;
        if (neutralFor_ >= kTrimSettle && std::isfinite(load))
            trimAlpha_ += kTrimRate * (straight - load) * std::max(alpha - kTrimZeroLiftAlpha, 1.0f) * t;
    }
    trimIas_ = ias;

    const float trim =
        optiAlpha > 0.0f ? engine::Clamp(trimAlpha_ / optiAlpha, -trimShareMax, trimShareMax) : 0.0f;
    trimAlpha_ = trim * optiAlpha;
    // Climbing away from the runway the stick gets its whole travel back gradually, so a key
    // still held does not jerk the nose up the moment the aircraft leaves the ground effect.
    const float climbOut = engine::Clamp01((height - kRunwayHeight) / kClimbOutHeight);
    const float usable = engine::Lerp(std::max(kRotationShare, trim), 1.0f, climbOut);
    // The stick adds to the trim up to the usable angle, or takes from it down to its negative.
    const float s = engine::Clamp(stick, -1.0f, 1.0f);
    RegulatePitch(stick, trim + s * (s >= 0.0f ? usable - trim : usable + trim), t);
    // On the wheels the ground holds the attitude and the regulator's integral winds up
    // against it: bounded there, or it over-rotates the aircraft the moment it lifts off.
    const float ki = pidElevator.pidValues.y;
    if (onRunway && ki > 0.0f)
        pidElevator.integral = engine::Clamp(pidElevator.integral, -kRunwayIntegral / ki, kRunwayIntegral / ki);
}

void VyrAircraft::RegulatePitch(float stick, float demand, float t)
{
    const float alphaShare = optiAlpha != 0.0f ? AngleOfAttack() / optiAlpha : 0.0f;
    // The derivative acts on the angle of attack only: a keyboard's on/off pitch steps would
    // otherwise kick the output into its clamp on every press and release.
    const float out = pidElevator.UpdateOnMeasurement(demand, alphaShare, t);
    controlTarget.x = stick + (out - stick) * engine::Clamp01(correction);
}

// Guns -------------------------------------------------------------------------------

void VyrAircraft::PointGuns()
{
    // The harmonization aims from the pilot's zoomed point of view; without a pilot seat
    // (no crew yet, or none aboard) there is no sight to harmonize on.
    if (crew.empty() || !crew.front() || !gunsPointer) return;
    const engine::Transform& t = GetTransform();
    const engine::Vector3 aim = t.Position() + t.Forward() * convergeance;
    gunsPointer->SetRotation(engine::LookRotation(aim - gunsPointer->Position(), t.Up()));
}

void VyrAircraft::PointGuns(const engine::Vector3& position, float factor)
{
    if (!gunsPointer) return;
    const engine::Transform& t = GetTransform();
    const engine::Vector3 p = t.Position() + t.Forward() * convergeance;
    const engine::Vector3 aim = p + (position - p) * engine::Clamp01(factor);
    const engine::Vector3 dir = aim - gunsPointer->Position();
    if (engine::SqrMagnitude(dir) > 0.0f) gunsPointer->SetRotation(engine::LookRotation(dir, t.Up()));
}

float VyrAircraft::SquadronDifficulty() const { return squadron ? squadron->difficulty : difficulty; }

bool VyrAircraft::CanPairUp() const
{
    if (card.forwardGuns || placeInSquad % 2 == 0 || !squadron) return false;
    const int ahead = placeInSquad - 1;
    if (ahead < 0 || ahead >= int(squadron->aircrafts.size())) return false;
    const VyrAircraft* leader = squadron->aircrafts[size_t(ahead)].Get();
    return leader && !leader->destroyed;
}

// Actions ----------------------------------------------------------------------------

void VyrAircraft::SetEngines(VyrAircraft& aircraft, bool on, bool instant)
{
    if (aircraft.engines.empty()) return;
    for (Engine* e : aircraft.engines) {
        e->throttleInput = aircraft.throttle;
        e->Set(on, instant);
    }
    Print(aircraft, std::string(aircraft.engines.size() == 1 ? "Engine " : "Engines ") + (on ? "On" : "Off"), "engines");
}

void VyrAircraft::SetEngines(VyrAircraft& aircraft)
{
    SetEngines(aircraft, aircraft.enginesState == EnginesState::Off, false);
}

void VyrAircraft::SetThrottle(VyrAircraft& aircraft, float thr)
{
    if (std::isnan(thr)) return;
    aircraft.throttle = engine::Clamp01(thr);
    for (Engine* e : aircraft.engines) e->throttleInput = aircraft.throttle;
}

void VyrAircraft::SetFlaps(VyrAircraft& aircraft, float input)
{
    if (!aircraft.flaps) return;
    aircraft.flaps->SetDirection(input);
    if (input != 0.0f)
        Print(aircraft, aircraft.flaps->GetLog("Flaps", "Deploying", "Retracting", "Unoperational"), "flaps");
}

void VyrAircraft::SetGear(VyrAircraft& aircraft)
{
    if (!aircraft.gear || aircraft.RelativeAltitude() < kGearMinHeight) return;
    aircraft.gear->Toggle();
    PrintGear(aircraft);
}

void VyrAircraft::SetAirBrakes(VyrAircraft& aircraft)
{
    if (!aircraft.airBrakes) return;
    aircraft.airBrakes->Toggle();
    Print(aircraft, aircraft.airBrakes->GetLog("Airbrakes", "Deploying", "Retracting", "Unavailable"), "airbrakes");
}

void VyrAircraft::SetBombBay(VyrAircraft& aircraft)
{
    if (!aircraft.bombBay) return;
    aircraft.bombBay->Toggle();
    Print(aircraft, aircraft.bombBay->GetLog("Bomb Bay", "Opening", "Closing", "Not Working"), "bombbay");
}

void VyrAircraft::SetCanopy(VyrAircraft& aircraft)
{
    if (!aircraft.cannopy) return;
    aircraft.cannopy->Toggle();
    Print(aircraft, aircraft.cannopy->GetLog("Canopy", "Opening", "Closing", " Is Missing"), "canopy");
}

bool VyrAircraft::BombBayOpenForGuns() const { return bombBay && bombBay->State() > 0.8f; }

void VyrAircraft::FirePrimaries(VyrAircraft& aircraft)
{
    // A gun firing through the bomb bay ("MP40") waits for the bay to open.
    const bool bayOpen = aircraft.BombBayOpenForGuns();
    for (Gun* g : aircraft.primaries)
        if (g && g->vyrObject == &aircraft && (bayOpen || !g->FiresThroughBombBay())) g->Trigger();
}

void VyrAircraft::FireSecondaries(VyrAircraft& aircraft) { Gun::TriggerAll(aircraft.secondaries, &aircraft); }

// The ordnance loads arrive with the stores: until then the lists are empty and these
// actions have nothing to release.
void VyrAircraft::DropBomb(VyrAircraft& aircraft) { OrdnanceLoad::LaunchOptimal(aircraft.bombs, BombsLoad::bombFuze); }
void VyrAircraft::FireRocket(VyrAircraft& aircraft) { OrdnanceLoad::LaunchOptimal(aircraft.rockets, 0.0f); }

// Per frame and per step ----------------------------------------------------------------

void VyrAircraft::UpdateEnginesState()
{
    bool anyIntact = false;
    int working = 0;
    for (const Engine* e : engines) {
        if (!e->ripped) anyIntact = true;
        if (e->Working()) ++working;
    }
    if (!anyIntact) enginesState = EnginesState::Destroyed;
    else if (working == 0) enginesState = EnginesState::Off;
    else if (working == int(engines.size())) enginesState = EnginesState::On;
    else enginesState = EnginesState::Mixed;
}

void VyrAircraft::UpdateLanded()
{
    const float gsp = GroundSpeed();
    if (gsp < kLandedSpeed && RelativeAltitude() < kLandedHeight) landed = true;
    if (gsp > kTakeOffShare * cruiseSpeed) landed = false;
}

VyrAircraft::FlightState VyrAircraft::State() const
{
    if (destroyed) return lossCause == "bailed out" ? FlightState::BailedOut : FlightState::Destroyed;
    if (RelativeAltitude() > kLandedHeight || GroundSpeed() > kTakeOffShare * cruiseSpeed) return FlightState::Flying;
    if (flown_) return FlightState::Landed;
    return GroundSpeed() < kParkedSpeed ? FlightState::Parked : FlightState::Taxiing;
}

const char* VyrAircraft::StateName(FlightState state)
{
    switch (state) {
    case FlightState::Parked: return "parked";
    case FlightState::Taxiing: return "taxiing";
    case FlightState::Flying: return "flying";
    case FlightState::Landed: return "landed";
    case FlightState::Destroyed: return "destroyed";
    case FlightState::BailedOut: return "bailed out";
    }
    return "flying";
}

void VyrAircraft::Update()
{
    float highest = 0.0f;
    for (const Engine* e : engines) highest = std::max(highest, e->throttleInput);
    throttle = highest;
    UpdateEnginesState();
    UpdateLanded();
    if (RelativeAltitude() > kLandedHeight) flown_ = true;
    if (enginesState == EnginesState::Destroyed && GroundSpeed() < 10.0f) MarkDestroyed("engines lost");
    ReportGearDamage();
    if (destroyed && !lossReported_) {
        lossReported_ = true;
        // A player who jumped reads about his parachute instead.
        if (lossCause != "bailed out") Print(*this, "Aircraft Destroyed : " + lossCause, "destroyed");
    }
}

void VyrAircraft::ReportGearDamage()
{
    const bool damaged = gear && gear->Disabled();
    if (damaged && !gearDamageReported_) PrintGear(*this);
    gearDamageReported_ = damaged;
}

void VyrAircraft::FixedUpdate()
{
    // A section ripped by its own stress leaves `airframes`: walk a snapshot.
    stressScratch_.assign(airframes.begin(), airframes.end());
    // Each section sits apart in memory and does little: fetch the next one while this one runs.
    for (size_t i = 0; i < stressScratch_.size(); ++i) {
        if (i + 1 < stressScratch_.size()) {
            const char* next = reinterpret_cast<const char*>(stressScratch_[i + 1]);
            for (size_t line = 0; line < sizeof(VyrAirframe); line += 64) __builtin_prefetch(next + line);
        }
        stressScratch_[i]->ForcesStress();
    }
    WaterPhysics();
    const engine::Vector3 target = controlSent ? controlTarget : engine::Vector3(0.0f);
    const float dt = GetScene().GetTime().fixedDeltaTime;
    for (int i = 0; i < 3; ++i) controlInput[i] = engine::MoveTowards(controlInput[i], target[i], controlSpeed[i] * dt);
    controlSent = false;
    // The bombardier's yaw from the sight holds after the smoothing, for the step it was sent.
    if (sightSteering_ && hasPilot) controlInput.y = sightYaw_;
    sightSteering_ = false;
}

void VyrAircraft::SteerFromSight(float yaw)
{
    if (!std::isfinite(yaw)) return;
    sightYaw_ = engine::Clamp(yaw, -1.0f, 1.0f);
    sightSteering_ = true;
}

void VyrAircraft::FindBombardier()
{
    bombSight = Object().GetComponentInChildren<BombardierSeat>();
    bombardierPath = {};
    for (size_t i = 0; i < crew.size(); ++i)
        if (crew[i])
            for (size_t j = 0; j < crew[i]->seats.size(); ++j)
                if (dynamic_cast<BombardierSeat*>(crew[i]->seats[j])) bombardierPath = {int(i), int(j)};
}

void VyrAircraft::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.contacts.empty() || !collision.contacts.front().thisCollider) return;
    VyrAirframe* section = SectionOf(*collision.contacts.front().thisCollider);
    if (!section || section->ripped) return;
    // A softer blow dents the section by the square of its share of the rip impulse (its
    // energy): the rip impulse takes all of an intact section's integrity, less finishes
    // a damaged one, and the small knocks of a slide on the belly add up to little.
    const float impulse = engine::Magnitude(collision.impulse);
    if (impulse > kRipImpulse) {
        if (section->vital) {
            const bool water = collision.collider && collision.collider->Object().Layer() == VyrLayers::kWater;
            MarkDestroyed(collision.rigidbody ? "collision" : water ? "sea impact" : "ground impact");
        }
        section->Rip();
    }
    else section->DamageIntegrity((impulse / kRipImpulse) * (impulse / kRipImpulse));
}

VyrAirframe* VyrAircraft::SectionOf(const engine::Collider& collider) const
{
    const engine::Transform* t = &collider.GetTransform();
    // A wing's skin is a module of its own: the wing it covers is the section hit.
    if (t->Object().Name().find("Skin") != std::string::npos && t->Parent()) t = t->Parent();
    // The hull colliders sit on children of their sections: the section is the first
    // module up the hierarchy, never above this aircraft's root.
    for (; t; t = t->Parent()) {
        const engine::SceneObject& o = t->Object();
        if (o.GetComponent<VyrModule>()) return o.GetComponent<VyrAirframe>();
        if (&o == &Object()) return nullptr;
    }
    return nullptr;
}

void VyrAircraft::DeclareFields(engine::FieldList& f)
{
    VyrComplex::DeclareFields(f);
    f.Add("stations", &VyrAircraft::stations, engine::FieldRange::Count(64));
    f.Add("wingSpan", &VyrAircraft::wingSpan, engine::FieldRange::Positive(200));
    f.Add("maxG", &VyrAircraft::maxG, engine::FieldRange::Positive(50));
    f.Add("maxSpeed", &VyrAircraft::maxSpeed, engine::FieldRange::Positive(kMaxAirspeed));
    f.Add("controlSpeed", &VyrAircraft::controlSpeed, engine::FieldRange::Positive(100));
    f.Add("cruiseSpeed", &VyrAircraft::cruiseSpeed, engine::FieldRange::Positive(kMaxAirspeed));
    f.Add("convergeance", &VyrAircraft::convergeance, engine::FieldRange::Positive(5000));
    f.Add("verticalConvergence", &VyrAircraft::verticalConvergence);
    f.Add("bankTurnAngle", &VyrAircraft::bankTurnAngle, engine::FieldRange::Between(0, 90));
    f.Add("optiAlpha", &VyrAircraft::optiAlpha, engine::FieldRange::Positive(45));
    f.Add("turnRadius", &VyrAircraft::turnRadius, engine::FieldRange::Positive(1e5));
    f.Add("minCrashDelay", &VyrAircraft::minCrashDelay, engine::FieldRange::NonNegative(600));
    f.Add("minInvertAltitude", &VyrAircraft::minInvertAltitude, engine::FieldRange::NonNegative(1e5));
    f.Add("pidPitch", &VyrAircraft::pidPitch);
    f.Add("pidRoll", &VyrAircraft::pidRoll);
    f.Add("pidElevator", &VyrAircraft::pidElevator);
    f.Add("hasPilot", &VyrAircraft::hasPilot);
    f.Add("gear", &VyrAircraft::gear);
    f.Add("cannopy", &VyrAircraft::cannopy);
    f.Add("flaps", &VyrAircraft::flaps);
    f.Add("airBrakes", &VyrAircraft::airBrakes);
    f.Add("bombBay", &VyrAircraft::bombBay);
}

} // namespace vyr
