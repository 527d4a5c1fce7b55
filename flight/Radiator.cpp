#include "flight/Radiator.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace vyr {

void Radiator::InitializeFirstTime(VyrObject* vyrObj)
{
    VyrModule::InitializeFirstTime(vyrObj);
    circuit = LiquidTank::LiquidCircuit(this, mainTank.Get(), mainTank ? mainTank->escapeSpeed * 0.5f : 0.0f);
}

void Radiator::KineticDamage(float damage, float caliber, float fireCoeff)
{
    VyrModule::KineticDamage(damage, caliber, fireCoeff);
    circuit.Damage(caliber);
}

void Radiator::FixedUpdate()
{
    if (Integrity() < 1.0f) circuit.Leaking(GetScene().GetTime().fixedDeltaTime);
}

void Radiator::DeclareFields(engine::FieldList& f)
{
    VyrModule::DeclareFields(f);
    f.Add("mainTank", &Radiator::mainTank);
}

} // namespace vyr
