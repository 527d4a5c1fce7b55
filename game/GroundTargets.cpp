#include "game/GroundTargets.h"

#include "game/Airfield.h"
#include "game/GroundTargetMeshes.h"
#include "game/MapData.h"

#include "core/HeightLookup.h"
#include "core/VyrObject.h"
#include "core/VyrSimple.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateCache.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vyr {

namespace {

struct Kind {
    std::string label = "Building";
    std::string shape = "box";
    engine::Vector3 size{10.0f, 5.0f, 10.0f}; // m: width, height, length
    engine::Vector4 color{0.45f, 0.42f, 0.36f, 1.0f};
    float tntHp = 20.0f, bulletHp = 200.0f, radius = 5.0f;
    std::string gun; // content id of an anti-aircraft gun's template, or empty
    engine::Vector3 barrel{0.12f, 0.12f, 2.0f}; // m: the gun's barrel and breech, drawn on its cradle
};

Kind ReadKind(const engine::JsonReader& r)
{
    Kind k;
    r.Read("label", k.label);
    r.Read("shape", k.shape);
    r.Read("size", k.size, engine::FieldRange::Positive(500));
    r.Read("color", k.color, engine::FieldRange::Fraction());
    r.Read("tntHp", k.tntHp, engine::FieldRange::Positive(1e5));
    r.Read("bulletHp", k.bulletHp, engine::FieldRange::Positive(1e7));
    k.radius = 0.5f * std::max(k.size.x, k.size.z);
    r.Read("radius", k.radius, engine::FieldRange::NonNegative(500));
    r.Read("gun", k.gun);
    r.Read("barrel", k.barrel, engine::FieldRange::Positive(20));
    r.ReportUnknownFields(
        {"label", "shape", "size", "color", "tntHp", "bulletHp", "radius", "gun", "barrel", "source", "notes"});
    return k;
}

std::shared_ptr<engine::Material> Paint()
{
    static const std::shared_ptr<engine::Material> paint =
        engine::Material::Create("Ground Targets", engine::Material::Shader::SimpleLit);
    return paint;
}

engine::SceneObject* Look(engine::Scene& scene, const char* name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh)
{
    engine::SceneObject* o = scene.CreateObject(name, &parent);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(Paint());
    return o;
}

// An anti-aircraft gun from its template, with its looks: the pit's under the mount (the
// whole gun goes when it is wrecked), and the moving nodes' (the carriage turns, the
// barrel elevates). No collider: its own shells would meet it as they leave; bombs and
// rockets still reach it by their blast. Null when the template is missing or has no
// mount; `intact` is the mount.
engine::SceneObject* PlaceGun(engine::Scene& scene, const Kind& kind, engine::TemplateCache& templates,
                              engine::Transform* parent, engine::ErrorReport& report, engine::SceneObject*& intact)
{
    const engine::Template* t = templates.Get(kind.gun, report);
    if (!t) return nullptr;
    engine::SceneObject* o = t->Instantiate(scene, engine::Vector3(0.0f), engine::kIdentityRotation, parent);
    if (!o) return nullptr;
    engine::Transform* mount = o->GetTransform().Find("Mount");
    if (!mount) {
        report.Add(t->File(), "", "an anti-aircraft gun needs a node \"Mount\"; skipped");
        scene.DestroyImmediate(o);
        return nullptr;
    }
    intact = &mount->Object();
    Look(scene, "Pit", *mount, GroundTargetMeshes::Intact(kind.shape, kind.size, kind.color))
        ->GetTransform()
        .SetLocalPosition(-mount->LocalPosition());
    const auto mesh = [](const engine::Vector3& size, const engine::Vector4& color) {
        return std::make_shared<engine::Mesh>(engine::MeshBuilder::Box(size, color));
    };
    if (engine::Transform* carriage = o->GetTransform().Find("Mount/Carriage"))
        Look(scene, "Carriage Look", *carriage, mesh({0.9f, 0.5f, 0.9f}, kind.color))
            ->GetTransform()
            .SetLocalPosition({0.0f, 0.05f, 0.0f});
    if (engine::Transform* cradle = o->GetTransform().Find("Mount/Carriage/Cradle"))
        Look(scene, "Barrel Look", *cradle, mesh(kind.barrel, {0.2f, 0.21f, 0.2f, 1.0f}))
            ->GetTransform()
            .SetLocalPosition({0.0f, 0.0f, 0.5f * kind.barrel.z - 0.3f});
    return o;
}

void Place(engine::Scene& scene, const Kind& kind, const std::string& key, const Airfield& field, Game::Team team,
           const engine::Vector2& at, float heading, const HeightLookup* height, engine::Transform* parent, int index,
           engine::TemplateCache& templates, engine::ErrorReport& report)
{
    const engine::Transform& ft = field.GetTransform();
    engine::Vector3 p = ft.TransformPoint(engine::Vector3(at.x, 0.0f, at.y));
    p.y = height ? height->HeightAtPoint(p) : ft.Position().y;
    const std::string name = kind.label + " " + std::to_string(index) + " (" + field.airfieldName + ")";
    engine::SceneObject* intact = nullptr;
    engine::SceneObject* o =
        kind.gun.empty() ? scene.CreateObject(name, parent) : PlaceGun(scene, kind, templates, parent, report, intact);
    if (!o) return;
    o->SetName(name);
    o->GetTransform().SetPositionAndRotation(p, ft.Rotation() * engine::Euler(0.0f, heading, 0.0f));
    if (kind.gun.empty()) {
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(kind.size);
        box->SetCenter(engine::Vector3(0.0f, 0.5f * kind.size.y, 0.0f));
    } else {
        o->SetTag(Game::TeamTag(team));
    }
    if (!intact) intact = Look(scene, "Intact", o->GetTransform(), GroundTargetMeshes::Intact(kind.shape, kind.size, kind.color));
    engine::SceneObject* wreck = Look(scene, "Destroyed", o->GetTransform(), GroundTargetMeshes::Wreck(kind.size));
    wreck->SetActive(false);
    auto* simple = o->AddComponent<VyrSimple>();
    simple->radius = kind.radius;
    simple->tntHp = kind.tntHp;
    simple->bulletAffected = kind.gun.empty();
    simple->bulletHp = kind.bulletHp;
    simple->intactVersion = intact;
    simple->destroyedVersion = wreck;
    VyrObject* object = o->GetComponent<VyrObject>();
    if (!object) object = o->AddComponent<VyrObject>();
    GroundTargets::Placed().push_back({key, kind.label, field.airfieldName, team, simple,
                                     kind.gun.empty() ? nullptr : object, !kind.gun.empty()});
}

} // namespace

bool GroundTargets::Target::Destroyed() const
{
    const VyrSimple* s = simple.Get();
    return !s || s->IsDestroyed();
}

std::vector<GroundTargets::Target>& GroundTargets::Placed()
{
    static std::vector<Target> placed;
    return placed;
}

int GroundTargets::Create(engine::Scene& scene, const std::filesystem::path& contentRoot, const std::string& mapName,
                          const MapData& map, const std::vector<Airfield*>& airfields, const HeightLookup* height,
                          engine::Transform* parent, engine::ErrorReport& report)
{
    Placed().clear();
    const std::filesystem::path file = contentRoot / "targets" / (mapName + ".json");
    if (mapName.empty() || !std::filesystem::exists(file)) return 0;
    engine::AssetDatabase assets(contentRoot);
    engine::TemplateCache templates(&assets);
    const nlohmann::json* tree = assets.Load("targets/" + mapName, report);
    if (!tree) return 0;
    const engine::JsonReader r(*tree, assets.FileOf("targets/" + mapName), report);
    r.ReportUnknownFields({"source", "notes", "kinds", "layouts", "airfields"});

    std::map<std::string, Kind> kinds;
    if (const engine::JsonReader k = r.RequiredChild("kinds"); k.Node() && k.Node()->is_object())
        for (const auto& [name, value] : k.Node()->items()) kinds[name] = ReadKind(k.Child(name));

    const engine::JsonReader layouts = r.RequiredChild("layouts");
    int placed = 0;
    for (const engine::JsonReader& a : r.RequiredElements("airfields")) {
        std::string fieldName, layoutName;
        a.Required("airfield", fieldName);
        a.Required("layout", layoutName);
        a.ReportUnknownFields({"airfield", "layout"});
        const auto field = std::find_if(airfields.begin(), airfields.end(),
                                        [&](const Airfield* f) { return f && f->airfieldName == fieldName; });
        if (field == airfields.end()) {
            a.Error("airfield", "\"" + fieldName + "\" is no airfield of the map; skipped");
            continue;
        }
        if (!layouts.Has(layoutName)) {
            a.Error("layout", "\"" + layoutName + "\" is no layout of the file; skipped");
            continue;
        }
        const int id = (*field)->id;
        const Game::Team team =
            id >= 0 && id < int(map.airfields.size()) ? Game::Team(map.airfields[size_t(id)].team) : Game::Team::Neutral;
        for (const engine::JsonReader& o : layouts.Elements(layoutName)) {
            std::string kindName;
            engine::Vector2 at{0.0f};
            float heading = 0.0f;
            o.Required("kind", kindName);
            o.Required("at", at, engine::FieldRange::Signed(5000));
            o.Read("heading", heading, engine::FieldRange::Signed(360));
            o.ReportUnknownFields({"kind", "at", "heading"});
            const auto kind = kinds.find(kindName);
            if (kind == kinds.end()) {
                o.Error("kind", "\"" + kindName + "\" is no kind of the file; skipped");
                continue;
            }
            Place(scene, kind->second, kindName, **field, team, at, heading, height, parent, placed++, templates, report);
        }
    }
    return placed;
}

std::vector<GroundTargets::TallyLine> GroundTargets::Tally()
{
    std::vector<TallyLine> lines;
    for (const Target& t : Placed()) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const TallyLine& l) { return l.team == t.team && l.label == t.label; });
        if (it == lines.end()) it = lines.insert(lines.end(), TallyLine{t.team, t.label});
        ++it->placed;
        if (t.Destroyed()) ++it->destroyed;
        it->gun = it->gun || t.isGun;
        if (const VyrObject* g = t.gun.Get()) {
            it->roundsFired += g->combat.roundsFired;
            it->hitsGiven += g->combat.hitsGiven;
            it->friendlyHits += g->combat.friendlyHits;
            it->kills += g->combat.kills;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const TallyLine& a, const TallyLine& b) { return a.team < b.team; });
    return lines;
}

int GroundTargets::DestroyedOf(Game::Team team)
{
    int n = 0;
    for (const Target& t : Placed())
        if (t.team == team && t.Destroyed()) ++n;
    return n;
}

} // namespace vyr
