#pragma once
// Radiator: the engine's coolant radiator, a module whose holes drain the coolant
// tank (mainTank) at half that tank's escape speed. An engine whose coolant has
// gone overheats (the engine reads its water tank).

#include "flight/LiquidTank.h"

namespace vyr {

class Radiator : public VyrModule {
public:
    engine::Ref<LiquidTank> mainTank; ///< template setting: the coolant tank, or null
    LiquidTank::LiquidCircuit circuit; ///< holes of the radiator on mainTank

    void InitializeFirstTime(VyrObject* vyrObj) override;
    /// The module's kinetic damage, then a hole of `caliber` mm in the circuit.
    void KineticDamage(float damage, float caliber, float fireCoeff) override;
    /// Leaks each step while the integrity is below 1.
    void FixedUpdate() override;

    /// Template fields: VyrModule's, mainTank.
    static void DeclareFields(engine::FieldList& f);
};

} // namespace vyr
