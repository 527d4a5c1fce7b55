#include "weapons/RocketsLoad.h"

#include "weapons/AmmunitionPreset.h"
#include "weapons/Ballistics.h"
#include "weapons/OrdnanceMeshes.h"
#include "weapons/ProjectilePool.h"
#include "weapons/WeaponsLibrary.h"

#include "core/VyrComplex.h"
#include "engine/assets/ErrorReport.h"
#include "engine/math/Rotation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

float RocketsLoad::SingleMass() const
{
    return ammunition && !ammunition->bullets.empty() ? ammunition->bullets.front().mass : 0.0f;
}

void RocketsLoad::InitializeFirstTime(VyrObject* vyrObj)
{
    if (!ammunition && !rocket.empty()) {
        engine::ErrorReport report;
        ammunition = WeaponsLibrary::GetAmmunition(rocket, report);
        for (const engine::ContentError& e : report.Errors()) engine::Debug::LogError(e.ToString(), Name());
    }
    if (!ammunition) engine::Debug::LogError("RocketsLoad has no rocket (\"rocket\"); it carries nothing", Name());
    OrdnanceLoad::InitializeFirstTime(vyrObj);
}

void RocketsLoad::Rearm()
{
    for (engine::SceneObject* o : rails)
        if (o) GetScene().DestroyImmediate(o);
    rails.assign(launchPositions.size(), nullptr);
    OrdnanceLoad::Rearm();
    if (!ammunition) {
        OrdnanceLoad::Clear();
        return;
    }
    const float diameter = ammunition->caliber / 1000.0f;
    for (size_t i = 0; i < launchPositions.size(); ++i) {
        engine::SceneObject* o = GetScene().CreateObject("Rocket " + std::to_string(i), &GetTransform());
        o->GetTransform().SetLocalPosition(launchPositions[i]);
        OrdnanceMeshes::AddLook(*o, OrdnanceMeshes::Rocket(lookLength, diameter));
        rails[i] = o;
    }
    ProjectilePool& pool = ProjectilePool::Of(GetScene());
    pool.Retain(ammunition);
    if (data) pool.SetTerrainSource(data);
}

void RocketsLoad::Clear()
{
    OrdnanceLoad::Clear();
    for (engine::SceneObject*& o : rails) {
        if (o) GetScene().DestroyImmediate(o);
        o = nullptr;
    }
}

bool RocketsLoad::ReleaseItem(float)
{
    if (!ammunition || !complex || size_t(fireIndex) >= rails.size()) return false;
    engine::Transform& t = GetTransform();
    const engine::Vector3 at = t.TransformPoint(launchPositions[size_t(fireIndex)]);
    const engine::Quaternion aim = Ballistics::Spread(t.Rotation(), dispersion);
    const ProjectileProperties& p = ammunition->bullets.front();
    ProjectilePool::Of(GetScene())
        .Launch(*ammunition, 0, at, engine::Vector3(0.0f), engine::Forward(aim) * p.baseVelocity, 0.0f,
                complex->bubble, 0.0f);
    if (engine::SceneObject*& look = rails[size_t(fireIndex)]) {
        GetScene().Destroy(look);
        look = nullptr;
    }
    complex->ShiftMass(-SingleMass());
    return true;
}

void RocketsLoad::DeclareFields(engine::FieldList& f)
{
    OrdnanceLoad::DeclareFields(f);
    f.Add("dispersion", &RocketsLoad::dispersion, engine::FieldRange::NonNegative(45));
    f.Add("rocket", &RocketsLoad::rocket);
}

} // namespace vyr
