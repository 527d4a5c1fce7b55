#include "engine/render/RenderSettings.h"

#include "engine/render/internal/Registry.h"

namespace engine {

RenderSettings* RenderSettings::Of(const Scene& scene)
{
    for (RenderSettings* s : internal::Registry<RenderSettings>::All())
        if (&s->GetScene() == &scene) return s;
    return nullptr;
}

void RenderSettings::OnEnable() { internal::Registry<RenderSettings>::Add(this, registrySlot_); }
void RenderSettings::OnDisable() { internal::Registry<RenderSettings>::Remove(this, registrySlot_); }

void RenderSettings::DeclareFields(FieldList& f)
{
    f.Add("fogMode", &RenderSettings::fogMode, FieldRange::Between(0, 3));
    f.Add("fogColor", &RenderSettings::fogColor, FieldRange::NonNegative(100));
    f.Add("fogDensity", &RenderSettings::fogDensity, FieldRange::NonNegative(10));
    f.Add("fogStartDistance", &RenderSettings::fogStartDistance, FieldRange::NonNegative(1e8));
    f.Add("fogEndDistance", &RenderSettings::fogEndDistance, FieldRange::NonNegative(1e8));
    f.Add("fogSunGlow", &RenderSettings::fogSunGlow, FieldRange::NonNegative(10));
    f.Add("ambientSkyColor", &RenderSettings::ambientSkyColor, FieldRange::NonNegative(100));
    f.Add("ambientGroundColor", &RenderSettings::ambientGroundColor, FieldRange::NonNegative(100));
    f.Add("ambientIntensity", &RenderSettings::ambientIntensity, FieldRange::NonNegative(100));
    f.Add("sunSize", &RenderSettings::sunSize, FieldRange::NonNegative(1));
}

} // namespace engine
