#include "engine/render/DirectionalLight.h"

#include "engine/render/internal/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Vector3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

DirectionalLight* DirectionalLight::Sun(const Scene& scene)
{
    DirectionalLight* best = nullptr;
    for (DirectionalLight* l : internal::Registry<DirectionalLight>::All())
        if (&l->GetScene() == &scene && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void DirectionalLight::OnEnable() { internal::Registry<DirectionalLight>::Add(this, registrySlot_); }
void DirectionalLight::OnDisable() { internal::Registry<DirectionalLight>::Remove(this, registrySlot_); }

void DirectionalLight::DeclareFields(FieldList& f)
{
    f.Add("color", &DirectionalLight::color, FieldRange::NonNegative(100));
    f.Add("intensity", &DirectionalLight::intensity, FieldRange::NonNegative(1000));
}

} // namespace engine
