#include "player/PlayerManager.h"

#include "aircraft/Squadron.h"
#include "aircraft/VyrAircraft.h"
#include "core/Features.h"
#include "core/StoredNumber.h"
#include "core/VyrComplex.h"
#include "core/VyrDebris.h"
#include "crew/CrewMember.h"
#include "crew/Parachute.h"
#include "game/Game.h"
#include "player/CameraCommands.h"
#include "weapons/CrashEffect.h"

#include "engine/scene/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"

#include <cstdlib>
#include <string>

namespace vyr {

namespace {

// The game manager's squadrons, read through these three so that the searches need
// nothing else of it. A null record counts as an empty squadron.
int SquadronCount() { return int(Game::squadrons.size()); }

int SquadronSize(int s)
{
    if (s < 0 || s >= SquadronCount() || !Game::squadrons[size_t(s)]) return 0;
    return int(Game::squadrons[size_t(s)]->aircrafts.size());
}

VyrAircraft* AircraftAt(int s, int w)
{
    if (w < 0 || w >= SquadronSize(s)) return nullptr;
    return Game::squadrons[size_t(s)]->aircrafts[size_t(w)].Get();
}

// x wrapped into 0 … n − 1, never negative (n > 0).
int Wrap(int x, int n)
{
    const int r = x % n;
    return r < 0 ? r + n : r;
}

// The pilot of an aircraft, or null.
CrewMember* PilotOf(VyrAircraft* a)
{
    return a && !a->crew.empty() ? a->crew.front() : nullptr;
}

// The first manned aircraft of squadron `s` in squadron order, or null.
VyrAircraft* FirstManned(int s)
{
    for (int w = 0; w < SquadronSize(s); ++w)
        if (VyrAircraft* a = AircraftAt(s, w); PlayerManager::Manned(a)) return a;
    return nullptr;
}

// Tries at = start + offset wrapped into n, stepping the offset one further in its own
// direction until every place was tried once (the starting one last).
template <class Probe>
VyrAircraft* Search(int offset, int start, int n, Probe probe)
{
    if (n <= 0) return nullptr;
    for (;;) {
        if (VyrAircraft* a = probe(Wrap(start + offset, n))) return a;
        if (std::abs(offset) >= n) return nullptr;
        offset += offset >= 0 ? 1 : -1;
    }
}

} // namespace

CrewMember* PlayerManager::Crew() { return crew_.Get(); }

VyrAircraft* PlayerManager::Aircraft() { return crew_ ? aircraft_.Get() : nullptr; }

bool PlayerManager::Manned(const VyrAircraft* aircraft)
{
    if (!aircraft || aircraft->crew.empty()) return false;
    const CrewMember* pilot = aircraft->crew.front();
    return pilot && pilot->complex == aircraft && !pilot->ripped;
}

void PlayerManager::SetPlayer(CrewMember* crew)
{
    if (!crew) return;
    if (crew == Crew() && crew->vyrObject == player.vyrObj) return;
    player.Set(crew);
    if (!player.crew) {
        // A crew member with no object is nowhere the player could be.
        ClearPlayer();
        return;
    }
    crew_ = crew;
    aircraft_ = player.aircraft;
    CrewMember::player = crew;
    VyrAircraft::player = player.aircraft;
    if (VyrAircraft* a = player.aircraft) {
        squad = a->squadronId;
        wing = a->placeInSquad;
        a->PointGuns();
    }
    SetSeat(0);
}

void PlayerManager::SetPlayer(VyrObject* obj)
{
    if (!obj || !obj->complex || obj->complex->crew.empty()) return;
    SetPlayer(obj->complex->crew.front());
}

void PlayerManager::SetSeat(int seat)
{
    CrewMember* crew = Crew();
    if (!crew || seat < 0 || size_t(seat) >= crew->seats.size()) return;
    crew->SwitchSeat(seat);
    SeatChanged();
}

void PlayerManager::SetSeat(const SeatPath& path)
{
    VyrAircraft* aircraft = Aircraft();
    if (!aircraft || !path.IsSet()) return;
    CrewMember* crew = path.Crew(*aircraft);
    if (!crew || size_t(path.seat) >= crew->seats.size()) return;
    SetPlayer(crew);
    SetSeat(path.seat);
}

VyrAircraft* PlayerManager::OffsetSquadron(int offset, int fromSquad)
{
    return Search(offset, fromSquad, SquadronCount(), [](int s) { return FirstManned(s); });
}

VyrAircraft* PlayerManager::OffsetWing(int offset, int fromWing, int inSquad)
{
    return Search(offset, fromWing, SquadronSize(inSquad), [inSquad](int w) {
        VyrAircraft* a = AircraftAt(inSquad, w);
        return Manned(a) ? a : nullptr;
    });
}

void PlayerManager::NextSquadron(int offset)
{
    if (VyrAircraft* a = OffsetSquadron(offset, squad)) SetPlayer(PilotOf(a));
    if (CameraCommands::ViewMode() < 0) CameraCommands::SetView(0);
}

void PlayerManager::NextWing(int offset)
{
    if (VyrAircraft* a = OffsetWing(offset, wing, squad)) SetPlayer(PilotOf(a));
    if (CameraCommands::ViewMode() < 0) CameraCommands::SetView(0);
}

void PlayerManager::SeatChanged()
{
    const CrewMember* crew = Crew();
    seatInterface = crew ? crew->Interface() : SeatInterface::Empty;
    Game::playerInPilotSeat = seatInterface == SeatInterface::Pilot;
    OnSeatChangeEvent.Invoke();
}

void PlayerManager::ClearPlayer()
{
    const bool had = player.crew != nullptr;
    player = AircraftReferences{};
    crew_ = nullptr;
    aircraft_ = nullptr;
    CrewMember::player = nullptr;
    VyrAircraft::player = nullptr;
    if (had || seatInterface != SeatInterface::Empty) SeatChanged();
}

void PlayerManager::PickStartingAircraft()
{
    const engine::SettingsStore* store = Features::Store();
    const int stored = store ? StoredInt(*store, "PlayerSquadron", 0, engine::FieldRange::Signed(1e9), "PlayerManager") : 0;
    VyrAircraft* leader = AircraftAt(stored, 0);
    if (!Manned(leader)) {
        // The stored squadron is gone (a shorter mission), empty, or its leader has no
        // pilot: the first manned aircraft of any squadron rather than no player at all.
        leader = OffsetSquadron(0, 0);
        if (!fallbackReported_ && SquadronCount() > 0) {
            fallbackReported_ = true;
            engine::Debug::LogWarning("\"PlayerSquadron\" = " + std::to_string(stored) +
                                      " names no squadron whose leader can be flown; the player takes the first manned aircraft");
        }
    }
    SetPlayer(PilotOf(leader));
}

void PlayerManager::BeforeDebrisRemoval(VyrDebris* debris)
{
    const CrewMember* crew = Crew();
    if (!debris || !crew || crew->complex != debris) return;
    // Another manned aircraft of the squadron, else of any squadron, else nobody: the
    // references must not outlive the piece.
    VyrAircraft* next = OffsetWing(1, wing, squad);
    if (!next) next = OffsetSquadron(0, squad);
    if (next) SetPlayer(PilotOf(next));
    if (Crew() && Crew()->complex == debris) ClearPlayer();
}

void PlayerManager::Reset()
{
    player = AircraftReferences{};
    crew_ = nullptr;
    aircraft_ = nullptr;
    CrewMember::player = nullptr;
    VyrAircraft::player = nullptr;
    seatInterface = SeatInterface::Empty;
    Game::playerInPilotSeat = false;
    squad = 0;
    wing = 0;
    OnSeatChangeEvent.Clear();
    fallbackReported_ = false;
}

void PlayerManager::Awake()
{
    OnSeatChangeEvent.Clear();
    seatInterface = SeatInterface::Empty;
    fallbackReported_ = false;
    // The previous scene's player is gone with it.
    player = AircraftReferences{};
    crew_ = nullptr;
    aircraft_ = nullptr;
    current_ = this;
    debrisHandle_ = VyrDebris::beforeRemoval.Subscribe([](VyrDebris* d) { BeforeDebrisRemoval(d); });
    Parachute::playerJumped = [](CrewMember& crew) {
        CameraCommands::ResetView(true);
        SetPlayer(&crew);
    };
    // Only the player's own aircraft breaks up on a hard crash.
    CrashEffect::isPlayerAircraft = [](const VyrComplex& c) { return VyrAircraft::player.Get() == &c; };
}

void PlayerManager::Update()
{
    if (player.crew && !crew_) ClearPlayer();
    if (CrewMember* crew = Crew(); crew && crew->vyrObject != player.vyrObj) {
        // Torn off with its cockpit: the crew member now belongs to the piece.
        player.Set(crew);
        aircraft_ = player.aircraft;
        VyrAircraft::player = player.aircraft;
    }
    if (Game::playableScene && !player.crew) PickStartingAircraft();
}

void PlayerManager::OnDestroy()
{
    if (debrisHandle_) VyrDebris::beforeRemoval.Unsubscribe(debrisHandle_);
    if (current_ == this) {
        current_ = nullptr;
        Parachute::playerJumped = nullptr;
        CrashEffect::isPlayerAircraft = nullptr;
    }
}

} // namespace vyr
