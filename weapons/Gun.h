#pragma once
// Gun: a part that turns trigger pulls into rounds. Its bolt (GunMechanism) and
// trigger (GunTrigger) live on the same scene object; the gun feeds the mechanism
// from its magazine (a belt of clipAmmo rounds built at initialization when none is
// given), launches the rounds into the scene's ProjectilePool, recoils and heats up.
//
// Cycle events (raised by the mechanism and the trigger, listeners in attachment
// order): OnTriggerEvent (the trigger goes On), OnFireEvent(delay s: the time the
// round has already flown when its step ends), OnEjectEvent, OnLockOpenEvent,
// OnChamberRoundEvent, OnSlamChamberEvent. The gun's own listeners are attached at
// its first initialization: LaunchBullet and RecoilAndHeatup on firing,
// CycleNextBullet on chambering.
//
// Recoil: each shot pushes the aircraft back at the gun with the momentum of the
// bullet and its gases (AmmunitionPreset::RecoilImpulse, N·s), as a force spread over
// the step. Barrel heat (°C, the air temperature at rest): + temperaturePerShot per
// shot; each step it moves toward the air temperature by at most
// max(T − T_air, 150) × coolingFactor × step. Jams: never below critTemperature; a
// chambering jams with chance ((T − 450) / (800 − 450))⁴, certain from 800.
//
// The muzzle flash (the preset's fireFX, made once at muzzleEffects) shows one
// particle per shot; a gun with an `ejection` node throws a case out of it at each
// ejection (a brass particle under gravity).
//
// Guns reach their aircraft only through the core object model (its body, air data
// and bubble): the aircraft's firing actions pull the triggers (Trigger()).

#include "core/VyrPart.h"

#include "engine/math/Types.h"
#include "engine/scene/Event.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class FieldList;
class ParticleSystem;
class SceneObject;
class Transform;
}

namespace vyr {

class AmmoContainer;
class AmmunitionPreset;
class MagazineStorage;
class GunMechanism;
class GunPreset;
class GunTrigger;
class ProjectilePool;

class Gun : public VyrPart {
public:
    /// Who fires the gun.
    enum class GunController { Gunner = 0, PilotPrimary = 1, PilotSecondary = 2 };
    static constexpr float critTemperature = 450.0f;     ///< °C: no jam below
    static constexpr float absoluteTemperature = 800.0f; ///< °C: every chambering jams from here
    static constexpr float minCoolingRate = 150.0f;      ///< °C: floor of the cooling law's difference
    static constexpr float minFuzeDistance = 50.0f;      ///< m: a shorter fuze setting sets none

    // Template settings.
    GunController controller = GunController::PilotPrimary;
    engine::SceneObject* ejection = nullptr;      ///< where cases leave; may be absent
    engine::SceneObject* muzzleEffects = nullptr; ///< muzzle flash; the gun's node when absent
    engine::SceneObject* bulletSpawn = nullptr;   ///< where rounds appear and which way; the gun's node when absent
    std::shared_ptr<const GunPreset> gunPreset; ///< never null once initialized
    int clipAmmo = 100;                        ///< rounds of the belt built when no magazine is given
    engine::Vector3 magazineLocalPos{0.0f};    ///< m, gun frame: where a magazine sits
    MagazineStorage* magStorage = nullptr;     ///< the spare magazines of a hand-fed gun, or null
    bool noConvergeance = false;               ///< left alone by the aircraft's harmonization

    // Run-time state.
    AmmoContainer* magazine = nullptr;
    GunTrigger* trigger = nullptr;
    GunMechanism* mechanism = nullptr;
    const AmmunitionPreset* ammunition = nullptr;
    float temperature = 15.0f;  ///< °C: the barrel
    int currentBullet = 0;      ///< position in the belt pattern of the chambered round
    float fuzeDistance = 0.0f;  ///< m: time-fuze setting of the rounds; ≤ minFuzeDistance for none
    bool reloading = false;
    int roundsFired = 0;        ///< since initialization

    engine::Event<float> OnFireEvent;
    engine::Event<> OnTriggerEvent, OnEjectEvent, OnLockOpenEvent, OnChamberRoundEvent, OnSlamChamberEvent;

    Gun();

    /// Pulls the trigger for this frame; pull every frame to keep firing.
    void Trigger();
    /// The non-null guns of `guns` with `controller`, in input order.
    static std::vector<Gun*> FilterByController(GunController controller, std::span<Gun* const> guns);
    /// Pulls the trigger of every gun of `guns` still on `owner` (null entries skipped).
    static void TriggerAll(std::span<Gun* const> guns, const VyrObject* owner);
    /// The gun model fires through a bomb bay (its preset is named "MP40").
    bool FiresThroughBombBay() const;
    bool Firing() const;
    bool MustBeCocked() const;
    bool MustBeReloaded() const;
    bool CanBeReloaded() const;
    /// Rounds in the magazine plus one in the chamber.
    int AmmoCount() const;
    static int AmmunitionCount(std::span<Gun* const> guns);
    /// Accepts a container of the same calibre that no other gun holds (else ignores it).
    void LoadMagazine(AmmoContainer& container);
    void RemoveMagazine();
    /// Whether the next chambering jams (draws from the shared generator at and above
    /// critTemperature).
    bool Jam();

    /// Starts a hand pull of the bolt (a crew member cocking the gun, the cockpit bolt
    /// handle): the bolt travels to the rear in the preset's cyclingTime, extracting
    /// whatever the chamber holds (a live round, a fired case, a jammed case), and is
    /// let go there, to lock open or run forward on a fresh round. Nothing while a pull
    /// runs already.
    void PullBolt();
    /// A hand pull is under way.
    bool BoltPulling() const { return pull_ >= 0.0f; }
    /// One step of the hand pull (run in the fixed step; public for the bolt handle's
    /// animation tests). dt: s.
    void UpdatePull(float dt);

    float Mass() const override;
    float EmptyMass() const override;
    void InitializeFirstTime(VyrObject* vyrObj) override;
    void Rearm() override;
    /// Barrel cooling.
    void FixedUpdate() override;

    /// Template fields: VyrPart's and the settings above.
    static void DeclareFields(engine::FieldList& f);

private:
    void LaunchBullet(float delay);
    void RecoilAndHeatup(float delay);
    void CycleNextBullet();

    ProjectilePool* pool_ = nullptr;
    float pull_ = -1.0f; // the hand-pulled bolt's position, 1 … 0; below 0: no pull
    bool pullReleased_ = false; // reached the rear in the last step: let go in this one
    engine::ParticleSystem* muzzleFlash_ = nullptr; // the preset's fireFX at muzzleEffects, or null
    engine::ParticleSystem* casings_ = nullptr;     // the cases thrown out at `ejection`, or null
};

} // namespace vyr
