/*
 * Hangs, releases and removes the bombs of one load. InitializeFirstTime fetches the shared
 * preset, Rearm creates one Bomb per launch position, and ReleaseItem hands the one at fireIndex
 * over to its own fall. The bombs list is the link between them: a null slot means there is
 * nothing left to drop or clear there.
 */
#include "weapons/BombsLoad.h"

#include "weapons/Bomb.h"
#include "weapons/BombPreset.h"
#include "weapons/OrdnanceMeshes.h"
#include "weapons/WeaponsLibrary.h"

#include "core/AircraftSystem.h"
#include "core/VyrObject.h"
#include "engine/assets/ErrorReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace vyr {

void BombsLoad::LoadPreset()
{
    // Does nothing once a preset is held, so repeated calls neither reload it nor report its
    // errors again.
    if (preset || bomb.empty()) return;
    engine::ErrorReport report;
    preset = WeaponsLibrary::GetBomb(bomb, report);
    for (const engine::ContentError& e : report.Errors()) engine::Debug::LogError(e.ToString(), Name());
}

float BombsLoad::SingleMass() const { return preset ? preset->mass : 0.0f; }

void BombsLoad::InitializeFirstTime(VyrObject* vyrObj)
{
    // Comes before the base set-up, so that SingleMass already gives the real mass during it.
    LoadPreset();
    if (!preset) engine::Debug::LogError("BombsLoad has no bomb type (\"bomb\"); it carries nothing", Name());
    OrdnanceLoad::InitializeFirstTime(vyrObj);
}

void BombsLoad::Rearm()
{
    OrdnanceLoad::Rearm();
    bombs.assign(launchPositions.size(), nullptr);
    if (!preset) {
        // Names the base version on purpose: the slots were just set to null, so there are no
        // bombs to take away.
        OrdnanceLoad::Clear();
        return;
    }
    engine::Scene& scene = GetScene();
    for (size_t i = 0; i < launchPositions.size(); ++i) {
        engine::SceneObject* o = scene.CreateObject(preset->designation + " " + std::to_string(i), &GetTransform());
        o->GetTransform().SetLocalPosition(launchPositions[i]);
        OrdnanceMeshes::AddLook(*o, OrdnanceMeshes::Bomb(preset->length, preset->diameter));
        auto* b = o->AddComponent<Bomb>();
        b->preset = preset;
        b->filler = preset->filler;
        // The mass and charge are set before Initialize, so the part already has its weight when
        // it joins the aircraft.
        b->emptyMass = preset->mass;
        if (vyrObject) b->Initialize(vyrObject);
        bombs[i] = b;
    }
}

void BombsLoad::Clear()
{
    OrdnanceLoad::Clear();
    for (Bomb*& b : bombs) {
        // A dropped bomb is left alone, since it ends its own piece.
        if (b && !b->dropped) GetScene().DestroyImmediate(&b->Object());
        b = nullptr;
    }
}

bool BombsLoad::ReleaseItem(float)
{
    // A bay without known doors refuses too, and so do doors at 0.99.
    if (bombBay && !(bayDoors && bayDoors->State() >= 1.0f)) return false;
    // A negative fireIndex turns into a huge unsigned value, so this one comparison rejects both
    // ends of the range.
    Bomb* b = size_t(fireIndex) < bombs.size() ? bombs[size_t(fireIndex)] : nullptr;
    if (!b) return false;
    // Every bomb carries its own delay, whatever the release asks.
    b->Drop(bombFuze, bombBay);
    // From here the load no longer refers to the bomb, so Clear cannot reach it and the same slot
    // cannot release twice.
    bombs[size_t(fireIndex)] = nullptr;
    return true;
}

void BombsLoad::DeclareFields(engine::FieldList& f)
{
    OrdnanceLoad::DeclareFields(f);
    f.Add("bombBay", &BombsLoad::bombBay);
    f.Add("bomb", &BombsLoad::bomb);
}

} // namespace vyr
