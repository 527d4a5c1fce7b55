#include "weapons/Tracer.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/ProjectilePool.h"

#include "engine/math/Vector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace vyr {

void Tracer::LateUpdate()
{
    if (!pool) return;
    if (lines_.empty()) {
        // Alpha-blended: a glow added to a bright sky would be lost in the white.
        auto material = engine::Material::Create("Tracer", engine::Material::Shader::Unlit);
        material->blend = engine::Material::Blend::Alpha;
        lines_.reserve(maxLines);
        for (int i = 0; i < maxLines; ++i) {
            engine::SceneObject* o = GetScene().CreateObject("Tracer Line", &GetTransform());
            auto* line = o->AddComponent<engine::LineRenderer>();
            line->SetPositionCount(2);
            line->material = material;
            line->SetEnabled(false);
            lines_.push_back(line);
        }
    }
    int n = 0;
    for (const ProjectilePool::Round& r : pool->Rounds()) {
        if (n >= maxLines) break;
        if (r.tracerDir.x == 0.0f && r.tracerDir.y == 0.0f && r.tracerDir.z == 0.0f) continue;
        const TracerProperties& t = r.ammo->tracer;
        engine::LineRenderer& line = *lines_[size_t(n++)];
        // Never longer than the path flown: a fresh round's streak would reach back past
        // the muzzle, towards a chase camera, and show as a bar across the screen.
        const float length = std::clamp(r.initSpeed * r.counter, 0.0f, t.length);
        line.SetPosition(0, r.position - r.tracerDir * length);
        line.SetPosition(1, r.position);
        line.startWidth = t.width * 0.5f;
        line.endWidth = t.width;
        line.endColor = t.color;
        line.startColor = engine::Vector4(t.color.x, t.color.y, t.color.z, 0.0f);
        if (!line.Enabled()) line.SetEnabled(true);
    }
    for (int i = n; i < drawn_; ++i) lines_[size_t(i)]->SetEnabled(false);
    drawn_ = n;
}

} // namespace vyr
