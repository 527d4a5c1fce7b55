#pragma once
// GunnerSeat: the station that mans one turret (a bomber's flexible gun, a turret
// fighter's turret, a ground gun).
//
// Player side (PlayerUpdate, each frame): the head and the guns follow the camera's
// aiming direction, the gunner input map's special axis turns the mount's extra axis,
// its fire input (> 0.5) fires; the part colliders of the aircraft are kept on while
// the player mans a gun. The player layer installs the input reader (playerInputs);
// without it the player's gunner neither turns the special axis nor fires. The eye
// sits between the gun sight (gunPovTarget) and the seat's eye point, so the camera
// is at the gun.
//
// Artificial side (AiUpdate, each frame): the search for a target every
// searchInterval (the first one after a random delay of up to 2 s) and the aim and
// burst decision belong to the artificial gunner that crew/ai installs
// (artificialGunner); without one the gunner keeps its guns where they point and
// never fires. A turret that is also the pilot's forward gun (a turret fighter) is
// swung to the front and held there while the player flies the aircraft; its gunner
// then wants the seat (Priority 3) until the guns are aligned, and gives it up (−1)
// after.
//
// A turret torn off with its part leaves the seat without guns for good: the gunner
// only looks around.

#include "crew/CrewSeat.h"

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace vyr {

class HydraulicSystem;
class Turret;

class GunnerSeat : public CrewSeat {
public:
    static constexpr float leadMatchNoob = 12.0f;   ///< m/s at which the aim offset settles, novice
    static constexpr float leadMatchExpert = 25.0f; ///< m/s, expert
    static constexpr float maxRange = 700.0f;       ///< m: gunners on aircraft
    static constexpr float maxRangeAA = 3500.0f;    ///< m: guns not on an aircraft
    static constexpr float sprayTargetCycle = 4.0f; ///< s: one sweep along the target's wings and back
    static constexpr float burstPerlinNoob = 0.42f;
    static constexpr float burstPerlinExpert = 0.52f;
    static constexpr float searchInterval = 1.5f;   ///< s between target searches
    static constexpr float firstSearchDelay = 2.0f; ///< s: the first search comes within this
    /// degrees: a main-gun turret this close to the aircraft's forward counts as aligned.
    static constexpr float alignedAngle = 0.1f;

    // Template settings.
    Turret* turret = nullptr;                    ///< the manned turret
    engine::SceneObject* gunPovTarget = nullptr; ///< a point on the gun sight, or null
    HydraulicSystem* progressiveHydraulic = nullptr; ///< a part the gunner moves by hand (a turret cover), or null

    // Run-time state.
    bool mainGun = false;            ///< the turret is also the pilot's forward gun
    float perlinRandomizer = 0.0f;   ///< this gunner's noise offset, [0, 1000)
    engine::Vector3 currentLead{0.0f}; ///< m: the aim offset from the target, kept between frames
    float difficulty = 1.0f;         ///< skill 0…1: the aircraft's, 1 for a gun not on an aircraft
    float searchCountdown = 0.0f;    ///< s to the next target search

    /// What the player's gunner input map reads this frame.
    struct PlayerInputs {
        float fire = 0.0f;        ///< the fire button, 0…1
        float specialAxis = 0.0f; ///< −1…1
        float hydraulics = 0.0f;  ///< −1…1
    };
    /// The reader of the gunner input map (the player layer sets it), or null.
    static inline PlayerInputs (*playerInputs)() = nullptr;

    /// The artificial gunner of one seat: its target search and its aim and burst decision.
    class ArtificialGunner {
    public:
        virtual ~ArtificialGunner() = default;
        /// The target search (spotting, then the pick), run every searchInterval.
        virtual void Search() = 0;
        /// Aims the turret at the seat's target (SetDirectionAuto) and says whether to fire.
        virtual bool Targeting() = 0;
    };
    /// Makes the artificial gunner of a seat (crew/ai sets it); null: none.
    static inline std::unique_ptr<ArtificialGunner> (*artificialGunner)(GunnerSeat& seat) = nullptr;
    ArtificialGunner* Gunner() const { return gunner_.get(); }

    /// The turret while it is still on this seat's object, or null.
    Turret* MannedTurret() const;

    SeatInterface SeatUI() const override { return SeatInterface::Gunner; }
    std::string Action() const override;
    /// The turret's firing direction × 500 (world, m), or the seat's without a turret.
    engine::Vector3 CrosshairDirection() const override;
    /// See the banner: 3 / −1 for a main-gun turret while the player flies; else 2 with a
    /// target, 0 without.
    int Priority() const override;
    /// The midpoint of gunPovTarget and the eye point while the sight is still aboard (not
    /// for the zooming player); else the seat's eye point.
    engine::Vector3 HeadPosition(bool player) const override;
    void PlayerUpdate(CrewMember& crew) override;
    void AiUpdate(CrewMember& crew) override;
    /// Back to the resting state: the lead offset is forgotten.
    void ResetSeat() override;

    /// Seat set-up, skill, noise offset, main-gun flag, the first search's delay; on an
    /// aircraft (or any object) with an installed maker, its artificial gunner.
    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// The turret check and the target search's countdown, each frame.
    void Update() override;

    /// Template fields: CrewSeat's, turret, gunPovTarget, progressiveHydraulic.
    static void DeclareFields(engine::FieldList& f);

private:
    /// The player flies the aircraft this seat is on (its first crew member is the player's).
    bool PlayerFliesIt() const;

    engine::Ref<Turret> turret_;              // watched from the set-up on
    engine::Ref<engine::SceneObject> sight_;  // gunPovTarget, watched
    std::unique_ptr<ArtificialGunner> gunner_;
};

} // namespace vyr
