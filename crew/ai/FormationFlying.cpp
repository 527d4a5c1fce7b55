#include "crew/ai/FormationFlying.h"

#include "aircraft/VyrAircraft.h"
#include "crew/ai/AircraftState.h"
#include "core/ObjectData.h"
#include "flight/AircraftControl.h"
#include "game/Formation.h"
#include "game/GameManager.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace vyr {

namespace {

const Formation& FormationOrDefault(const VyrAircraft& aircraft)
{
    static const Formation echelon; // no slots: SlotOffset's echelon to the right
    const Formation* f = FormationOf(aircraft);
    return f ? *f : echelon;
}


} // namespace

const Formation* FormationOf(const VyrAircraft& aircraft)
{
    GameManager* gm = GameManager::gm.Get();
    return gm ? gm->FormationOf(aircraft.card) : nullptr;
}

VyrAircraft* FormationLeader(VyrAircraft& aircraft)
{
    if (!aircraft.squadron) return &aircraft;
    for (const auto& ref : aircraft.squadron->aircrafts) {
        VyrAircraft* a = ref.Get();
        if (a && !a->destroyed) return a;
    }
    return nullptr;
}

void FollowThrottle(VyrAircraft& aircraft, PID& pid, float leaderThrottle, float e, float boostAbove)
{
    const float u = leaderThrottle + pid.UpdateUnclamped(e, ai::FixedStep(aircraft));
    VyrAircraft::SetThrottle(aircraft, engine::Clamp01(u));
    aircraft.boost = u > boostAbove;
}

engine::Vector3 HoldFormation::Slot(VyrAircraft& aircraft)
{
    VyrAircraft* leader = FormationLeader(aircraft);
    if (!leader || leader == &aircraft) return aircraft.GetTransform().Position();
    return FormationOrDefault(aircraft).GetPosition(leader->GetTransform(), aircraft.placeInSquad);
}

void HoldFormation::Execute(VyrAircraft& aircraft)
{
    if (!aircraft.data) return;
    VyrAircraft* leader = FormationLeader(aircraft);
    const engine::Vector3 o = aircraft.data->position.Get();
    if (!leader || leader == &aircraft || !leader->data) {
        engine::Vector3 p = o + ai::FlatForward(aircraft.data->forward.Get()) * 500.0f;
        p.y = std::max(o.y, minLeaderHeight);
        AircraftControl::Tracking(p, aircraft, 0.0f, 1.0f, true);
        // Below full power, so that the others can catch up on their slots.
        if (!aircraft.IsPlayer()) VyrAircraft::SetThrottle(aircraft, leaderThrottle);
        aircraft.boost = false;
        return;
    }
    const engine::Vector3 slot =
        FormationOrDefault(aircraft).GetPosition(leader->GetTransform(), aircraft.placeInSquad);
    // The point ahead of the slot, moved out by a multiple of the sideways and vertical
    // miss: the director alone would leave a few metres of it standing.
    const engine::Vector3 leaderForward = leader->data->forward.Get();
    const engine::Vector3 miss = engine::ProjectOnPlane(slot - o, leaderForward);
    // Far from the slot, joining up: wings level rather than the leader's bank.
    const float bank = engine::SqrMagnitude(slot - o) < joinDistance * joinDistance ? leader->data->bankAngle.Get() : 0.0f;
    AircraftControl::Tracking(slot + leaderForward * 1000.0f + miss * missGain, aircraft, bank, 1.0f, true);
    const float e = aircraft.GetTransform().InverseTransformDirection(slot - o).z;
    FollowThrottle(aircraft, thrPID, leader->throttle, e, 1.15f);
}

void FollowPair::Execute(VyrAircraft& aircraft)
{
    if (!aircraft.data) return;
    VyrAircraft* leader = &aircraft;
    const size_t place = size_t(std::max(aircraft.placeInSquad, 0) / 2 * 2);
    if (aircraft.squadron && place < aircraft.squadron->aircrafts.size()) {
        VyrAircraft* a = aircraft.squadron->aircrafts[place].Get();
        if (a && !a->destroyed) leader = a;
    }
    if (!leader->data) return;
    const engine::Vector3 station =
        leader->data->position.Get() - engine::ProjectOnPlane(leader->data->forward.Get(), engine::kUp) * pairDistance;
    const engine::Vector3 inputs = AircraftControl::TrackingInputs(station + leader->data->forward.Get() * 400.0f,
                                                                   aircraft, leader->bankTurnAngle, 1.0f, true);
    aircraft.SetControls(inputs, true, false);
    const float e = aircraft.GetTransform().InverseTransformDirection(station - aircraft.data->position.Get()).z;
    FollowThrottle(aircraft, thrPID, leader->throttle, e, 1.05f);
}

void BreakFormation::Initialize(VyrAircraft& aircraft, VyrAircraft* target)
{
    done = false;
    target_ = target;
    breakCountDown = breakTime;
    VyrAircraft* leader = aircraft.squadron && !aircraft.squadron->aircrafts.empty()
                              ? aircraft.squadron->aircrafts.front().Get()
                              : nullptr;
    const engine::Transform& frame = leader ? leader->GetTransform() : aircraft.GetTransform();
    breakDir = FormationOrDefault(aircraft).GetBreakDirection(frame, aircraft.placeInSquad);
}

void BreakFormation::Execute(VyrAircraft& aircraft, VyrAircraft* target)
{
    if (done) return;
    if (target != target_ || !aircraft.data) {
        done = true;
        return;
    }
    breakCountDown -= ai::FixedStep(aircraft);
    const engine::Vector3 inputs = AircraftControl::TrackingInputs(aircraft.data->position.Get() + breakDir * 300.0f,
                                                                   aircraft, 0.0f, 0.0f, true);
    aircraft.SetControls(inputs, true, false);
    if (breakCountDown < 0.0f) done = true;
}

} // namespace vyr
