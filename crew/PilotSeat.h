#pragma once
// PilotSeat: the station from which an aircraft is flown.
//
// Player side: PlayerUpdate turns the head with the camera and hands the aircraft
// to the player's flying controls for the discrete inputs; PlayerFixed hands it to
// them for the stick. The player layer installs those (playerControls) at start-up;
// without them the player's seat gives no commands. The head position blends towards the zoomed eye
// point while the player zooms and looks ahead (fully at 0°, not at all from 45°
// off the nose).
//
// Artificial side: the decision loop (target search, formation, maneuvers, firing)
// lives above the aircraft (crew/ai), which installs a maker of it (artificialPilot)
// at start-up; each pilot seat of an aircraft then owns one, made when the seat is
// set up. Without it an artificial pilot sends no commands: the aircraft's controls
// return to neutral at its command rates, as with any pilot that stops sending.
// `state`, `bfmCounter`, `brokeFormation`, `difficulty` and `perlinRandomizer` are
// the loop's state, kept on the seat.

#include "crew/CrewSeat.h"

#include <memory>
#include <string>

namespace vyr {

class CrewHost;
class VyrAircraft;

class PilotSeat : public CrewSeat {
public:
    static constexpr float bfmManeuverCoolDown = 45.0f; ///< unit: s
    static constexpr float bfmManeuverRefresh = 2.0f;   ///< unit: s
    static constexpr float sprayTargetCycle = 4.0f;     ///< unit: s
    static constexpr float burstPerlinNoob = 0.42f;
    static constexpr float burstPerlinExpert = 0.6f;
    static constexpr float maxAngleInvert = 1.0f / 45.0f; ///< unit: 1/degrees

    // Run-time state.
    std::string state;           ///< dogfight state at the last step ("Neutral", "Offensive", ...)
    float bfmCounter = 0.0f;     ///< s before the next maneuver pick
    bool brokeFormation = false; ///< the break-formation move has been started
    float difficulty = 0.5f;     ///< skill 0…1, the aircraft's
    float perlinRandomizer = 0.0f; ///< offset into the noise functions, [0, 1000)

    /// The player's flying controls, each frame and each fixed step (the player layer's
    /// PlayerFlightControls sets them; either may be null).
    struct PlayerControls {
        void (*update)(VyrAircraft& aircraft);
        void (*fixed)(VyrAircraft& aircraft);
    };
    static inline PlayerControls playerControls{nullptr, nullptr};

    /// The artificial pilot of one seat: its fixed-step loop and its status label.
    class ArtificialPilot {
    public:
        virtual ~ArtificialPilot() = default;
        virtual void Fixed(CrewMember& crew) = 0;
        /// The running behaviour ("Break Turn", "Default Offensive", ...).
        virtual std::string Label() const = 0;
    };
    /// Makes the artificial pilot of a seat on an aircraft (crew/ai sets it); null: none.
    static inline std::unique_ptr<ArtificialPilot> (*artificialPilot)(PilotSeat& seat) = nullptr;
    /// This seat's artificial pilot, or null.
    ArtificialPilot* Pilot() const { return pilot_.get(); }

    SeatInterface SeatUI() const override { return SeatInterface::Pilot; }
    int Priority() const override { return 3; }
    /// The aircraft's forward × its gun convergeance; 500 m ahead of the seat without one.
    engine::Vector3 CrosshairDirection() const override;
    /// defaultPOV, or for the zooming player the point between defaultPOV and zoomedPOV
    /// at clamp01(1 − a / 45°), a the angle between the camera's and the aircraft's forward.
    engine::Vector3 HeadPosition(bool player) const override;
    /// "Formation Flight" for a bomber; the artificial pilot's label when there is one;
    /// else "Follow Pair" when the aircraft can pair up, else "Default " + state.
    std::string Action() const override;
    void PlayerUpdate(CrewMember& crew) override;
    void PlayerFixed(CrewMember& crew) override;
    /// The artificial pilot's step; nothing without one (see the banner).
    void AiFixed(CrewMember& crew) override;

    /// Seat references, then the aircraft's CrewHost (none off an aircraft).
    void SetReferences(VyrObject* vyrObj) override;
    /// Seat set-up, then the pilot's own: counter, formation flag, difficulty, noise offset,
    /// and on an aircraft its artificial pilot when a maker is installed.
    void InitializeFirstTime(VyrObject* vyrObj) override;

    /// Template fields: CrewSeat's.
    static void DeclareFields(engine::FieldList& f);

private:
    CrewHost* host_ = nullptr; // the aircraft; null off one
    std::unique_ptr<ArtificialPilot> pilot_;
};

} // namespace vyr
