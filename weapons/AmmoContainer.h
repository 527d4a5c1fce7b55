#pragma once
// AmmoContainer: the belt or magazine feeding a gun. It holds `ammo` rounds of its
// gun model's cartridge; every round taken out (EjectRound) takes its full mass out
// of the owner aircraft, so long bursts lighten it. Full after rearm; never
// refilled in a sortie except by rearming.
//
// A gun that is given no container builds a belt of its `clipAmmo` rounds at its
// first initialization (CreateAmmoBelt); a container of another calibre is refused.

#include "core/VyrPart.h"

#include "engine/math/Types.h"

#include <memory>

namespace engine {
class FieldList;
}

namespace vyr {

class Gun;
class GunPreset;

class AmmoContainer : public VyrPart {
public:
    std::shared_ptr<const GunPreset> gunPreset; ///< the gun model it feeds; its calibre decides
    int capacity = 100;
    engine::Vector3 ejectVector{0.0f, 0.2f, 0.0f}; ///< m: first motion of a magazine pulled off
    int ammo = 0;                                  ///< rounds left
    Gun* attachedGun = nullptr;

    /// kg: one round of its cartridge (0 without a preset).
    float RoundMass() const;
    void InitializeFirstTime(VyrObject* vyrObj) override;
    void Rearm() override;
    /// kg: the rounds left and the empty container.
    float Mass() const override;
    /// kg: full.
    float LoadedMass() const;
    /// One round leaves for the chamber (and its mass leaves the owner); false when empty.
    virtual bool EjectRound();
    /// Attaches to `gun` (a child of its node at its magazineLocalPos); null, changing
    /// nothing, when the calibres differ.
    AmmoContainer* Load(Gun& gun);

    /// A new belt "<gun> Ammo Belt" of `capacity` rounds, initialized with `owner` and
    /// loaded into `gun`.
    static AmmoContainer* CreateAmmoBelt(Gun& gun, int capacity, VyrObject* owner);

    /// Template fields: VyrPart's, gunPreset, capacity, ejectVector.
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr
