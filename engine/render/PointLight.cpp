#include "engine/render/PointLight.h"

#include "engine/render/internal/Registry.h"

namespace engine {

void PointLight::OnEnable() { internal::Registry<PointLight>::Add(this, registrySlot_); }
void PointLight::OnDisable() { internal::Registry<PointLight>::Remove(this, registrySlot_); }

void PointLight::DeclareFields(FieldList& f)
{
    f.Add("color", &PointLight::color, FieldRange::NonNegative(100));
    f.Add("intensity", &PointLight::intensity, FieldRange::NonNegative(1000));
    f.Add("range", &PointLight::range, FieldRange::Positive(1e5));
}

} // namespace engine
