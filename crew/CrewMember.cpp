#include "crew/CrewMember.h"

#include "core/GameState.h"
#include "core/ObjectData.h"
#include "core/VyrComplex.h"
#include "crew/CrewHost.h"
#include "crew/CrewSeat.h"
#include "crew/Parachute.h"
#include "crew/ParachuteLibrary.h"
#include "flight/HydraulicSystem.h"
#include "ui/Log.h"

#include "engine/scene/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Profiler.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstdio>

namespace vyr {

CrewSeat* CrewMember::Seat() const
{
    if (seats.empty()) return nullptr;
    return seats[size_t(std::clamp(currentSeat, 0, int(seats.size()) - 1))];
}

SeatInterface CrewMember::Interface() const
{
    const CrewSeat* s = Seat();
    return s ? s->SeatUI() : SeatInterface::Empty;
}

std::string CrewMember::Action() const
{
    const CrewSeat* s = Seat();
    return s ? s->Action() : "Inactive";
}

engine::Vector3 CrewMember::EyesPosition() const
{
    const engine::Transform& t = GetTransform();
    const engine::Vector3 up = t.Parent() ? t.Parent()->Up() : engine::kUp;
    return t.Position() + up * eyeShift;
}

void CrewMember::SwitchSeat(int seat)
{
    if (seat < 0 || seat >= int(seats.size()) || seat == currentSeat) return;
    if (CrewSeat* old = Seat()) old->ResetSeat();
    currentSeat = seat;
    if (CrewSeat* now = Seat()) now->ResetSeat();
}

bool CrewMember::IsPilotOf(const VyrComplex& a) const { return !a.crew.empty() && a.crew.front() == this; }

bool CrewMember::CanBailOut() const { return aircraft && !ripped; }

void CrewMember::StartBailout(float delay)
{
    if (!CanBailOut() || bailingOut) return;
    bailingOut = true;
    if (CrewSeat* s = Seat())
        if (HydraulicSystem* c = s->Canopy()) c->Set(true);
    bailingCount = delay + bailOutTime;
}

void CrewMember::CancelBailout()
{
    if (!CanBailOut()) return;
    bailingOut = false;
    if (CrewSeat* s = Seat())
        if (HydraulicSystem* c = s->Canopy()) c->Set(false);
}

void CrewMember::ClearPilot(const char* cause)
{
    if (host_) host_->LosePilot();
    complex->MarkDestroyed(cause);
}

void CrewMember::Bailout()
{
    if (!CanBailOut()) return;
    bailingOut = false;
    VyrComplex& from = *complex;
    const std::string& id = IsPlayer() && !specialPlayerParachute.empty() ? specialPlayerParachute : parachute;
    const engine::Transform& t = GetTransform();
    Parachute* chute = ParachuteLibrary::Spawn(GetScene(), id, t.Position(), t.Rotation());
    // Without a usable parachute nobody leaves, and a pilot who stays keeps flying.
    if (!chute) {
        // Said once: the artificial crew keep trying while the aircraft burns.
        if (!parachuteMissingReported_) engine::Debug::LogError("no parachute \"" + id + "\" to jump with", Name());
        parachuteMissingReported_ = true;
        return;
    }
    if (chute->seat && IsPilotOf(from)) ClearPilot("bailed out");
    chute->TriggerParachute(from, *this);
}

void CrewMember::Rip()
{
    if (aircraft && !ripped && IsPilotOf(*complex)) ClearPilot("pilot killed");
    VyrModule::Rip();
}

void CrewMember::SetReferences(VyrObject* vyrObj)
{
    VyrModule::SetReferences(vyrObj);
    host_ = dynamic_cast<CrewHost*>(complex);
}

void CrewMember::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrModule::InitializeFirstTime(vyrObj);
    humanBody = HumanBody(this);
    std::erase(seats, nullptr);
    if (seats.empty()) engine::Debug::LogError("Crew member has no seat", Name());
    currentSeat = seats.empty() ? 0 : std::clamp(currentSeat, 0, int(seats.size()) - 1);
}

bool CrewMember::RunsSeats() const
{
    return !ripped && vyrObject && GetScene().GetTime().timeScale != 0.0f;
}

bool CrewMember::CountdownRuns() const
{
    if (!data) return false;
    if (data->relativeAltitude.Get() + minCrashTime * data->vsp.Get() <= minBailOutAltitude) return false;
    const CrewSeat* s = Seat();
    const HydraulicSystem* c = s ? s->Canopy() : nullptr;
    return !c || c->disabled || c->state > 0.5f;
}

void CrewMember::ChooseSeat()
{
    int best = 0;
    int bestPriority = 0;
    for (size_t i = 0; i < seats.size(); ++i) {
        const int p = seats[i]->Priority();
        if (i == 0 || p > bestPriority) {
            best = int(i);
            bestPriority = p;
        }
    }
    currentSeat = best;
}

void CrewMember::Update()
{
    const bool isPlayer = IsPlayer();
    if (isPlayer)
        if (const CrewSeat* s = Seat()) audioCockpitRatio = s->CockpitAudio();
    if (!RunsSeats()) return;

    const float dt = GetScene().GetTime().deltaTime;
    if (data) humanBody.ApplyForces(data->gForce(), dt);
    if ((isPlayer && GameState::device == GameState::Device::VR) || humanBody.gloc) return;

    if (bailingOut && CountdownRuns()) {
        bailingCount -= dt;
        if (bailingCount < 0.0f) Bailout();
        if (isPlayer) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", std::max(bailingCount, 0.0f));
            Log::Print(std::string("Bailout in ") + text + " s", "bailout");
        }
    }

    if (seats.empty()) return;
    if (isPlayer) {
        Seat()->PlayerUpdate(*this);
        return;
    }
    if (host_ && (complex->burning || complex->destroyed) && !host_->IsPlayer() && !bailingOut && !ripped)
        StartBailout(engine::Random::Shared().Range(1.0f, 3.0f));

    ChooseSeat();
    Seat()->AiUpdate(*this);
}

void CrewMember::FixedUpdate()
{
    VYR_PROFILE_SCOPE("crew");
    if (!RunsSeats() || seats.empty()) return;
    const bool isPlayer = IsPlayer();
    if ((isPlayer && GameState::device == GameState::Device::VR) || humanBody.gloc) return;
    if (isPlayer)
        Seat()->PlayerFixed(*this);
    else
        Seat()->AiFixed(*this);
}

void CrewMember::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("currentSeat", &CrewMember::currentSeat, engine::FieldRange::Between(0, kMaxSeats - 1));
    f.Add("seats", &CrewMember::seats, engine::FieldRange::Count(kMaxSeats));
    f.Add("parachute", &CrewMember::parachute);
    f.Add("specialPlayerParachute", &CrewMember::specialPlayerParachute);
}

} // namespace vyr
