#pragma once
// The shipped fighters on the shipped map: the channel map's terrain and height
// look-up, and an aircraft spawned from its template as the spawner does it —
// on an airfield's parking place at the terrain height plus the template's own
// root pose (its wheel height and ground angle), or in the air. The scripted pilot
// (flight/ScriptedPilot: pitch, bank and heading holds, nothing of the game's own
// assists) flies the scenarios.

#include "AirframeFixture.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "crew/CrewComponents.h"
#include "weapons/WeaponsComponents.h"
#include "flight/EngineLibrary.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/HydraulicSystem.h"
#include "flight/ScriptedPilot.h"
#include "flight/Wheel.h"
#include "game/MapData.h"
#include "game/MapTool.h"
#include "game/Terrain.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vyrtest {

class AirfieldFixture : public AirframeFixture {
public:
    static void SetUpTestSuite()
    {
        map = new vyr::MapData();
        mapLoaded = map->Load(std::string(VYR_CONTENT_DIR) + "/maps/channel/map.json", mapReport);
    }
    static void TearDownTestSuite()
    {
        delete map;
        map = nullptr;
    }

    AirfieldFixture()
    {
        vyr::RegisterCrewComponents();
        vyr::RegisterWeaponsComponents();
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        tool = scene.CreateObject("GameManager")->AddComponent<vyr::MapTool>();
        tool->SetMapData(map);
        vyr::CreateTerrain(scene, *map);
    }
    ~AirfieldFixture() override { vyr::VyrAircraft::player = nullptr; }

    void SetUp() override { ASSERT_TRUE(mapLoaded) << mapReport.ToString(); }

    static nlohmann::json ReadContent(const std::string& id)
    {
        std::ifstream in(std::string(VYR_CONTENT_DIR) + "/" + id + ".json");
        EXPECT_TRUE(in.good()) << id;
        return nlohmann::json::parse(in);
    }

    /// The template of a shipped fighter; fails the test on any load error.
    static engine::Template FighterTemplate(const std::string& id)
    {
        engine::ErrorReport report;
        engine::Template t = engine::Template::Load(ReadContent("aircraft/" + id), id + ".json", report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        return t;
    }

    /// A fighter at a world pose, initialized for an airfield start (gear down, engines off)
    /// or an air start at `velocity` (gear up, engines on).
    vyr::VyrAircraft* SpawnAt(const std::string& id, const engine::Vector3& position, const engine::Quaternion& rotation,
                              bool onAirfield, const engine::Vector3& velocity = engine::Vector3(0.0f))
    {
        const engine::Template t = FighterTemplate(id);
        engine::ErrorReport report;
        const vyr::AircraftCard card = vyr::AircraftCard::FromJson(ReadContent("aircraft/cards/" + id), id, report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        engine::SceneObject* o = t.Instantiate(scene, position, rotation);
        auto* a = o ? o->GetComponent<vyr::VyrAircraft>() : nullptr;
        if (!a) return nullptr;
        a->card = card;
        if (onAirfield) {
            auto squadron = std::make_shared<vyr::VyrAircraft::Squadron>();
            squadron->airfield = 0;
            a->squadron = squadron;
        }
        a->Initialize();
        if (!onAirfield && a->rb) a->rb->SetVelocity(velocity);
        return a;
    }

    /// On parking place `place` of airfield `airfield`: the terrain height there plus the
    /// template's root position, facing the place's heading turned by the root's rotation.
    vyr::VyrAircraft* SpawnOnAirfield(const std::string& id, int airfield = 0, int place = 0)
    {
        const vyr::MapData::AirfieldSite& site = map->airfields.at(size_t(airfield));
        const vyr::MapData::SpawnPlace& spot = site.spawnLocations.at(size_t(place));
        const engine::Template t = FighterTemplate(id);
        const engine::Vector3 local = t.RootPosition();
        const engine::Vector3 at{spot.position.x + local.x, tool->HeightAtPoint(spot.position) + local.y,
                                 spot.position.z + local.z};
        return SpawnAt(id, at, engine::Euler(0.0f, spot.heading, 0.0f) * t.RootRotation(), true);
    }

    void Fly(float seconds)
    {
        for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    /// Frames of 1/60 s, `each` before every one; stops early when `each` returns false.
    template <typename F>
    float FlyWhile(float seconds, F each)
    {
        int i = 0;
        for (const int n = int(seconds * 60.0f + 0.5f); i < n; ++i) {
            if (!each()) break;
            scene.Frame(1.0f / 60.0f);
        }
        return float(i) / 60.0f;
    }

    // Attitude of an aircraft's root, degrees (vyr::Attitude).
    static vyr::Attitude AttitudeOf(const vyr::VyrAircraft& a) { return vyr::Attitude::Of(a.GetTransform(), engine::Vector3(0.0f)); }
    static float Pitch(const vyr::VyrAircraft& a) { return AttitudeOf(a).pitch; }
    /// Positive banked right (right wing down).
    static float Bank(const vyr::VyrAircraft& a) { return AttitudeOf(a).bank; }
    /// 0 along +z, 90 along +x.
    static float Heading(const vyr::VyrAircraft& a) { return AttitudeOf(a).heading; }
    static float Speed(const vyr::VyrAircraft& a) { return engine::Magnitude(a.rb->Velocity()); }
    /// One frame of 1/60 s.
    void FlyFrame() { scene.Frame(1.0f / 60.0f); }
    float Height(const vyr::VyrAircraft& a) const
    {
        const engine::Vector3 p = a.GetTransform().Position();
        return p.y - tool->HeightAtPoint(p);
    }

    /// The undercarriage of a fighter: main wheels left and right, then the tail wheel.
    static std::vector<vyr::Wheel*> Wheels(const vyr::VyrAircraft& a)
    {
        std::vector<vyr::Wheel*> out;
        for (const char* path : {"Wheel L Strut/Wheel L", "Wheel R Strut/Wheel R", "Tail Wheel Strut/Tail Wheel"}) {
            engine::Transform* t = a.GetTransform().Find(path);
            EXPECT_NE(t, nullptr) << path;
            out.push_back(t ? t->Object().GetComponent<vyr::Wheel>() : nullptr);
        }
        return out;
    }
    static vyr::HydraulicSystem* System(const vyr::VyrAircraft& a, const char* name)
    {
        engine::Transform* t = a.GetTransform().Find(name);
        return t ? t->Object().GetComponent<vyr::HydraulicSystem>() : nullptr;
    }

    static inline vyr::MapData* map = nullptr;
    static inline engine::ErrorReport mapReport;
    static inline bool mapLoaded = false;
    vyr::MapTool* tool = nullptr;
};

/// Degrees in [−180, 180].
inline float WrapAngle(float a) { return vyr::ScriptedPilot::WrapDegrees(a); }

/// One frame of the scripted pilot on `a`'s controls; returns the commands sent, as
/// VyrAircraft::SetControls takes them (pitch, yaw with the nose going left, roll).
inline engine::Vector3 FlyControls(vyr::ScriptedPilot& pilot, vyr::VyrAircraft& a, float dt = 1.0f / 60.0f)
{
    const engine::Vector3 c = pilot.Fly(vyr::Attitude::Of(a.GetTransform(), a.rb->AngularVelocity()), dt);
    const engine::Vector3 controls{c.x, -c.y, c.z};
    a.SetControls(controls, false, false);
    return controls;
}

} // namespace vyrtest
