#pragma once
// PlayerManager: which crew member of which object the player occupies, and in which
// of its seats. That crew member's current seat runs the player's handlers; every
// other crew member in the world is run by its artificial occupant.
//
// The state is static (one player per process); the component, one per flying scene,
// clears it when it wakes and, on the first frames of a playable scene, puts the
// player into the leader of the squadron stored under "PlayerSquadron". Every seat
// change mirrors itself into the places that cannot include this header — the
// aircraft the player flies (VyrAircraft::player), the crew's player seam, and
// Game::playerInPilotSeat — and then raises OnSeatChangeEvent (display, camera, VR
// rig, input maps).
//
// Squadrons and places are those of the game manager's `squadrons` list. A candidate
// aircraft is manned when its first crew member (the pilot) exists and still belongs
// to it: a pilot who jumped belongs to his parachute.
//
// The references never dangle: when the occupied crew member is destroyed the player
// is cleared (and picked again on the next frame), and a torn-off piece that holds the
// player (a cockpit section) moves him to another manned aircraft before it is
// removed. Main thread only.

#include "aircraft/AircraftReferences.h"
#include "crew/SeatInterface.h"
#include "crew/SeatPath.h"
#include "game/Game.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace vyr {

class CrewMember;
class VyrAircraft;
class VyrDebris;
class VyrObject;

class PlayerManager : public engine::Component {
public:
    /// Before the other components' frame updates: seats see this frame's player.
    static constexpr int kExecutionOrder = -900;

    /// Kind of the seat the player occupies.
    static inline SeatInterface seatInterface = SeatInterface::Empty;
    /// The occupied crew member and its object, complex, aircraft (null on a parachute)
    /// and transform.
    static inline AircraftReferences player;
    /// Squadron index (in the game manager's squadrons) and place in it of the player's
    /// aircraft; kept when the player leaves the aircraft (a jump).
    static inline int squad = 0;
    static inline int wing = 0;
    /// Raised after every seat change.
    static inline engine::Event<> OnSeatChangeEvent;

    /// The occupied crew member, or null.
    static CrewMember* Crew();
    /// The aircraft the player is in, or null (none, a parachute, a destroyed aircraft):
    /// player.aircraft checked for life. Commands use this one.
    static VyrAircraft* Aircraft();

    /// Makes `crew` the player's crew member, in its seat 0. Nothing for null, or for
    /// the crew member already occupied while it still belongs to the same object (a
    /// crew member that jumped belongs to its parachute: setting it again refreshes
    /// the references).
    static void SetPlayer(CrewMember* crew);
    /// SetPlayer with the first crew member (the pilot) of the object's complex;
    /// nothing for an object without one.
    static void SetPlayer(VyrObject* obj);
    /// Puts the player's crew member in its seat number `seat`; a number outside its
    /// seats is ignored.
    static void SetSeat(int seat);
    /// Moves the player to the crew member and seat `path` names in the player's
    /// aircraft; ignored without an aircraft (on a parachute) or when the aircraft has
    /// no such crew member or seat.
    static void SetSeat(const SeatPath& path);

    /// The player to the pilot of OffsetSquadron(offset, squad) / OffsetWing(offset,
    /// wing, squad); he stays where he is when none is found. Then a custom camera
    /// view (negative number) goes back to view 0.
    static void NextSquadron(int offset);
    static void NextWing(int offset);
    /// The first manned aircraft of squadron (squad + offset) wrapped into the list,
    /// trying every squadron once in the direction of `offset` (0 counts as positive),
    /// the starting one last; null when none is manned or there are no squadrons.
    static VyrAircraft* OffsetSquadron(int offset, int squad);
    /// The same over the places of squadron `squad`; null for a squadron that does not
    /// exist or is empty.
    static VyrAircraft* OffsetWing(int offset, int wing, int squad);
    /// Does nothing (a menu entry with no effect).
    static void PlayerNull() {}

    /// The aircraft is manned: its pilot exists and still belongs to it.
    static bool Manned(const VyrAircraft* aircraft);
    /// No player, seat Empty, no subscribers, squadron and place 0 (a new scene, a test).
    static void Reset();

    /// Clears the subscribers left from an earlier scene and the seat; follows debris.
    void Awake() override;
    /// Follows a crew member torn off with its cockpit (the references move to the
    /// piece); in a playable scene with no player: the leader of the stored
    /// "PlayerSquadron".
    void Update() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList&) {}

private:
    /// The first frame's choice; see Update.
    static void PickStartingAircraft();
    /// The player's crew member left the scene: everything cleared, the event raised.
    static void ClearPlayer();
    /// A torn-off piece is about to go: the player inside it moves out first.
    static void BeforeDebrisRemoval(VyrDebris* debris);
    /// Writes the seat into its mirrors and raises the event.
    static void SeatChanged();

    /// The occupied crew member, as a reference that knows when it was destroyed.
    static inline engine::Ref<CrewMember> crew_;
    static inline engine::Ref<VyrAircraft> aircraft_;
    /// "PlayerSquadron" named no manned aircraft: said once per scene.
    static inline bool fallbackReported_ = false;
    /// The newest live manager: only it lets go of the jump hook.
    static inline PlayerManager* current_ = nullptr;
    uint32_t debrisHandle_ = 0;
};

} // namespace vyr
