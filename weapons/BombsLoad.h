#pragma once
// BombsLoad: bombs of one type hung at the load's launch positions. Rearm hangs a
// fresh Bomb at each position (a child of the load, registered with the aircraft
// as a part, so the aircraft carries its mass until it is dropped); Clear takes
// away those not dropped. A load in a bomb bay releases only while the bay's doors
// are fully open.
//
// Template: {"type": "BombsLoad", "bomb": "ordnance/sc250", "bombBay": true,
//            "launchPositions": [[x, y, z], …], "priority": 0}

#include "weapons/OrdnanceLoad.h"

#include <memory>

namespace vyr {

class AircraftSystem;
class Bomb;
struct BombPreset;

class BombsLoad : public OrdnanceLoad {
public:
    /// Fuze delay every bomb of a load carries, whatever the release asks. unit: s
    static constexpr float bombFuze = 5.0f;

    // Template settings.
    bool bombBay = false;  ///< the load sits in a bomb bay
    std::string bomb;      ///< bomb type id (content/ordnance)

    /// The doors of the bay (set by the aircraft); null for none.
    const AircraftSystem* bayDoors = nullptr;
    std::shared_ptr<const BombPreset> preset; ///< loaded at set-up
    std::vector<Bomb*> bombs;                 ///< one per position; null once dropped or cleared

    float SingleMass() const override;
    float Mass() const override { return emptyMass; }
    void InitializeFirstTime(VyrObject* vyrObj) override;
    void Rearm() override;
    void Clear() override;

    /// Template fields: OrdnanceLoad's, bombBay, bomb.
    static void DeclareFields(engine::FieldList& f);

protected:
    bool ReleaseItem(float delayFuse) override;

private:
    void LoadPreset();
};

} // namespace vyr
