#pragma once
// RocketsLoad: rockets of one type on the rails at the load's launch positions.
// A rocket on its rail is only a look (a child "Rocket i"); launched, it becomes a
// round of the scene's projectile pool — a rocket flies the closed-form path of
// its ammunition like a shell and bursts through its charge — and its look goes.
//
// A rocket leaves at its own base velocity along its rail, turned by up to
// `dispersion` degrees in a random plane; the carrier's velocity is not added (the
// rocket's published speed is taken as its speed over the air at burn-out). Its
// mass leaves the aircraft (ShiftMass).
//
// Template: {"type": "RocketsLoad", "rocket": "ammunition/hvar", "dispersion": 0.5,
//            "launchPositions": [[x, y, z], …], "priority": 0}

#include "weapons/OrdnanceLoad.h"

#include <memory>

namespace engine {
class SceneObject;
}

namespace vyr {

class AmmunitionPreset;

class RocketsLoad : public OrdnanceLoad {
public:
    static constexpr float lookLength = 1.68f; ///< m: the look on the rail (a 5 in HVAR)

    // Template settings.
    float dispersion = 0.5f; ///< degrees
    std::string rocket;      ///< ammunition id of the rocket (its first round type flies)

    std::shared_ptr<const AmmunitionPreset> ammunition; ///< loaded at set-up
    std::vector<engine::SceneObject*> rails;            ///< the looks still on their rails

    float SingleMass() const override;
    /// emptyMass + the rockets carried (they are no parts of their own).
    float Mass() const override { return emptyMass + OrdnanceMass(); }
    void InitializeFirstTime(VyrObject* vyrObj) override;
    void Rearm() override;
    void Clear() override;

    /// Template fields: OrdnanceLoad's, dispersion, rocket.
    static void DeclareFields(engine::FieldList& f);

protected:
    bool ReleaseItem(float delayFuse) override;
};

} // namespace vyr
