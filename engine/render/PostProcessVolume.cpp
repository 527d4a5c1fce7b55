#include "engine/render/PostProcessVolume.h"

#include "engine/render/internal/Registry.h"

namespace engine {

PostProcessVolume* PostProcessVolume::Of(const Scene& scene)
{
    for (PostProcessVolume* v : internal::Registry<PostProcessVolume>::All())
        if (&v->GetScene() == &scene) return v;
    return nullptr;
}

void PostProcessVolume::OnEnable() { internal::Registry<PostProcessVolume>::Add(this, registrySlot_); }
void PostProcessVolume::OnDisable() { internal::Registry<PostProcessVolume>::Remove(this, registrySlot_); }

void PostProcessVolume::DeclareFields(FieldList& f) { f.Add("weight", &PostProcessVolume::weight, FieldRange::Fraction()); }

} // namespace engine
