#include "crew/ai/ArtificialGunner.h"

#include "crew/ai/AircraftState.h"
#include "crew/ai/GunnerAwareness.h"
#include "crew/ai/Noise.h"
#include "weapons/Ballistics.h"
#include "weapons/ProjectileProperties.h"
#include "weapons/Turret.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

std::unique_ptr<GunnerSeat::ArtificialGunner> Make(GunnerSeat& seat) { return std::make_unique<ArtificialGunner>(seat); }

} // namespace

void ArtificialGunner::Install() { GunnerSeat::artificialGunner = &Make; }
void ArtificialGunner::Uninstall() { GunnerSeat::artificialGunner = nullptr; }

ArtificialGunner::ArtificialGunner(GunnerSeat& seat) : seat_(seat)
{
    visibility.front = seat.sightFront;
    visibility.sides = seat.sightSides;
    visibility.rear = seat.sightRear;
    visibility.top = seat.sightTop;
    visibility.bottom = seat.sightBottom;
    if (seat.vyrObject) visibility.Initialize(*seat.vyrObject);
    seat.visibility = &visibility;
}

float ArtificialGunner::LeadFactor(float d, float noise)
{
    return engine::Lerp(1.1f * d - 0.7f, 3.0f - 1.35f * d, noise);
}

float ArtificialGunner::FireWindow(float wingSpan, float distance)
{
    const float span = distance > 0.0f ? wingSpan / distance * 57.29578f : 180.0f;
    return std::max(span, 1.0f);
}

float ArtificialGunner::Range(bool onAircraft) { return onAircraft ? GunnerSeat::maxRange : GunnerSeat::maxRangeAA; }

void ArtificialGunner::Search()
{
    // Spotting looks from the seat's object: an aircraft, or a gun on the ground.
    const Turret* turret = seat_.MannedTurret();
    if (!seat_.vyrObject || !turret) return;
    if (!started_) {
        started_ = true;
        // Room for every aircraft of the scene: the searches never grow the list.
        visibility.Reserve(VyrAircraft::allyAircrafts.size() + VyrAircraft::axisAircrafts.size() + 8);
        // The squadron is known by now (it is set after the seats are).
        if (VyrAircraft* own = seat_.aircraft) seat_.difficulty = own->SquadronDifficulty();
    }
    VyrAircraft* old = seat_.target.Get();
    VyrAircraft* picked = GunnerTargetPicker::PickTargetGunner(*turret, visibility.Spot(old), old);
    seat_.target = picked;
    seat_.targetTr = picked ? &picked->GetTransform() : nullptr;
}

bool ArtificialGunner::Targeting()
{
    Turret* turret = seat_.MannedTurret();
    VyrAircraft* target = seat_.target.Get();
    if (!turret || !target) return false;
    const engine::Scene& scene = seat_.GetScene();
    const float t = float(scene.GetTime().time);
    const float dt = scene.GetTime().deltaTime;
    const float d = seat_.difficulty;
    const float p = seat_.perlinRandomizer;

    const GunnerTargetingData g(*turret, *target);
    // The lead a perfect gunner would take, against the rounds' real path (drag, fall and
    // the carrier's velocity they lose); the skill's error scales it.
    const ProjectileProperties* round = turret->ChamberedRound();
    const engine::Vector3 ownVel = seat_.aircraft && seat_.rb ? seat_.rb->Velocity() : engine::Vector3(0.0f);
    float tau = 0.0f;
    const engine::Vector3 aimPoint =
        round ? Ballistics::AimPoint(g.dir, ai::VelocityOf(*target), ownVel, round->baseVelocity, round->DragCoeff(), tau)
              : g.dir;
    const float k = LeadFactor(d, PerlinNoise(p, 0.33f * t));
    engine::Vector3 wanted = (aimPoint - g.dir) * k;
    if (turret->IsFiring()) {
        // The sweep along the wings: a triangle wave crossing the span every cycle.
        const float s = engine::PingPong(2.0f * t / GunnerSeat::sprayTargetCycle, 2.0f) - 1.0f;
        wanted += target->GetTransform().Right() * s * target->wingSpan * 0.33f;
    }
    // A ground gun's leads are ranges of hundreds of metres (shells flying for seconds):
    // beyond an aircraft gunner's range its aim settles as fast in angle as it would at
    // that range, not in metres, or it would take ten seconds to lead a bomber at all.
    const bool onAircraft = seat_.aircraft != nullptr;
    const float reach = onAircraft ? 1.0f : std::max(1.0f, g.distance / GunnerSeat::maxRange);
    const float settle = engine::Lerp(GunnerSeat::leadMatchNoob, GunnerSeat::leadMatchExpert, d) * reach * dt;
    seat_.currentLead = engine::MoveTowards(seat_.currentLead, wanted, settle);
    seat_.currentLead += engine::Random::Shared().InsideUnitSphere() * g.distance * 0.01f * engine::Lerp(0.8f, 0.15f, d);

    // Aimed from the gun: the seat sits a metre or two from it.
    const engine::Vector3 aim = g.dir + seat_.currentLead;
    turret->SetDirectionAuto(aim);

    // A ground gun's shells burst at the range where they meet the target. The gun turns a
    // fuze distance into a time at the round's muzzle speed, while the shell slows on its
    // way: the setting is the distance that at muzzle speed takes the flight time found.
    if (!onAircraft) turret->SetFuze(round && tau > 0.0f ? tau * round->baseVelocity : g.distance);
    if (engine::Angle(aim, turret->FiringDirection()) > FireWindow(target->wingSpan, g.distance)) return false;
    if (g.distance > Range(onAircraft)) return false;
    return PerlinNoise(p, t) < engine::Lerp(GunnerSeat::burstPerlinNoob, GunnerSeat::burstPerlinExpert, d);
}

} // namespace vyr
