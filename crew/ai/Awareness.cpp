#include "crew/ai/Awareness.h"

#include "core/SightObstruction.h"

#include "aircraft/VyrAircraft.h"
#include "crew/ai/AircraftState.h"
#include "core/GameState.h"
#include "core/ObjectData.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace vyr {

namespace {

using ai::VelocityOf;
engine::Vector3 PositionOf(const VyrAircraft& a) { return a.rb ? a.rb->Position() : a.GetTransform().Position(); }

} // namespace

const char* DogfightStateName(DogfightState state)
{
    switch (state) {
    case DogfightState::Offensive: return "Offensive";
    case DogfightState::Defensive: return "Defensive";
    case DogfightState::Engage: return "Engage";
    case DogfightState::Neutral: break;
    }
    return "Neutral";
}

DogfightState GeometricData::StateOf(float offAngle, float aspectAngle, float distance, bool fighter)
{
    const float x = (180.0f - offAngle - aspectAngle) / 180.0f;
    DogfightState state = x > stateNeutralLimit    ? DogfightState::Offensive
                          : x < -stateNeutralLimit ? DogfightState::Defensive
                                                   : DogfightState::Neutral;
    if (distance > stateEngageDis) return DogfightState::Engage;
    if (state == DogfightState::Offensive && !fighter) return DogfightState::Neutral;
    return state;
}

GeometricData::GeometricData(VyrAircraft& own, VyrAircraft* t) : aircraft(&own), target(t)
{
    if (!t || !own.data || !t->data) return;
    dir = t->data->position.Get() - own.data->position.Get();
    distance = engine::Magnitude(dir);
    const engine::Vector3 forward = own.data->forward.Get();
    const engine::Vector3 targetForward = t->data->forward.Get();
    closure = distance > 0.0f ? engine::Dot(VelocityOf(*t) - VelocityOf(own), dir) / distance : 0.0f;
    offAngle = engine::Angle(dir, forward);
    crossAngle = engine::Angle(forward, targetForward);
    aspectAngle = engine::Angle(dir, targetForward);
    energyDelta = own.data->energy.Get() - t->data->energy.Get();
    state = StateOf(offAngle, aspectAngle, distance, own.card.fighter);
}

bool GeometricData::Collision(float t) const
{
    return target && distance - target->wingSpan + closure * t < 0.0f;
}

void Visibility::Initialize(VyrObject& owner)
{
    owner_ = &owner;
    front = engine::Clamp01(front);
    sides = engine::Clamp01(sides);
    rear = engine::Clamp01(rear);
    top = engine::Clamp01(top);
    bottom = engine::Clamp01(bottom);
}

const std::vector<VyrAircraft*>& Visibility::Spot(const VyrAircraft* currentTarget)
{
    spotted_.clear();
    if (!owner_) return spotted_;
    const auto team = GameState::Team(ObserverTeam());
    if (team == GameState::Team::Neutral) return spotted_;
    const auto& enemies = team == GameState::Team::Ally ? VyrAircraft::axisAircrafts : VyrAircraft::allyAircrafts;
    const engine::Vector3 own = ObserverPosition();
    for (const auto& ref : enemies) {
        VyrAircraft* enemy = ref.Get();
        if (!enemy || static_cast<VyrObject*>(enemy) == owner_) continue;
        const float d = engine::Distance(own, PositionOf(*enemy));
        const float v = TargetVisibility(*enemy, d);
        if (d < SpotDistance(enemy->wingSpan, enemy == currentTarget, 1.0f, v)) spotted_.push_back(enemy);
    }
    return spotted_;
}

float Visibility::TargetVisibility(VyrAircraft& target, float distance) const
{
    if (!owner_) return 0.0f;
    const engine::Vector3 own = ObserverPosition();
    if (SightObstruction::Hidden(own, PositionOf(target))) return 0.0f;
    const engine::Vector3 past = PositionOf(target) - VelocityOf(target) * pastDelay;
    const engine::Vector3 q = owner_->GetTransform().InverseTransformPoint(past);
    const float sum = std::abs(q.x) + std::abs(q.y) + std::abs(q.z);
    if (!(sum > 0.0f)) return 0.0f;
    const float b = q.y > 0.0f ? top : bottom;
    const float c = q.z > 0.0f ? front : rear;
    const float sharpness = (sides * std::abs(q.x) + b * std::abs(q.y) + c * std::abs(q.z)) / sum;
    // Seen against the ground below the horizon, a target is harder to pick out.
    const float ownHeight = own.y;
    const float a = distance > 0.0f ? (ownHeight - past.y) / distance : 0.0f;
    const float background = engine::Lerp(deckVisibility, 1.0f, engine::Clamp01((1.0f - a) * (1.0f - a)));
    return background * sharpness;
}

engine::Vector3 Visibility::ObserverPosition() const
{
    const engine::Rigidbody* body = owner_->rb;
    return body && body != GameState::MapRb() ? body->Position() : owner_->GetTransform().Position();
}

int Visibility::ObserverTeam() const
{
    if (const VyrAircraft* a = owner_->aircraft)
        return int(a->squadron ? a->squadron->team : GameState::Team::Ally);
    const std::string& tag = owner_->Object().Tag();
    for (const GameState::Team t : {GameState::Team::Ally, GameState::Team::Axis})
        if (tag == GameState::TeamTag(t)) return int(t);
    return int(GameState::Team::Neutral);
}

float Visibility::SpotDistance(float targetWingSpan, bool currentTarget, float strength, float visibility)
{
    const float r0 = currentTarget ? trackedSpottingDistance : minSpottingDistance;
    return std::min(1.0f, targetWingSpan / maxSpottingWingSpan) *
           engine::Lerp(r0, maxSpottingDistance, engine::Clamp01(strength * visibility));
}

float TargetPicker::TargetPrioPilot(VyrAircraft& aircraft, VyrAircraft& target, const VyrAircraft* currentTarget,
                                    float bombersPrio)
{
    const engine::Vector3 dir = PositionOf(target) - PositionOf(aircraft);
    const float distance = engine::Magnitude(dir);
    const float closure =
        distance > 0.0f ? engine::Dot(VelocityOf(target) - VelocityOf(aircraft), dir) / distance : 0.0f;
    const float w = target.card.bomber ? bombersPrio : 1.0f - bombersPrio;
    float score = engine::Clamp01(2.0f * w) * (distance + std::abs(closure) * 10.0f);
    if (&target == currentTarget) score -= currentTargetBonus;
    return score;
}

VyrAircraft* TargetPicker::PickTargetPilot(VyrAircraft& aircraft, const std::vector<VyrAircraft*>& targets,
                                           const VyrAircraft* currentTarget, float bombersPrio)
{
    VyrAircraft* best = nullptr;
    float bestScore = 0.0f;
    for (VyrAircraft* t : targets) {
        if (!t || t->destroyed) continue;
        const float score = TargetPrioPilot(aircraft, *t, currentTarget, bombersPrio);
        if (!best || score < bestScore) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}

} // namespace vyr
