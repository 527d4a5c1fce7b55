#pragma once
// The shipped fighters on the shipped map: the channel map's terrain and height
// look-up, and an aircraft spawned from its template as the spawner does it —
// on an airfield's parking place at the terrain height plus the template's own
// root pose (its wheel height and ground angle), or in the air. A small scripted
// pilot (pitch, bank and heading holds, nothing of the game's own assists) flies
// the scenarios.

#include "AirframeFixture.h"

#include "aircraft/AircraftCard.h"
#include "aircraft/VyrAircraft.h"
#include "core/ObjectData.h"
#include "crew/CrewComponents.h"
#include "flight/EngineLibrary.h"
#include "flight/HydraulicSystem.h"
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
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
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

    // Attitude of an aircraft's root, degrees.
    static float Pitch(const vyr::VyrAircraft& a) { return std::asin(engine::Clamp(a.GetTransform().Forward().y, -1.0f, 1.0f)) * engine::Rad2Deg; }
    /// Positive banked right (right wing down).
    static float Bank(const vyr::VyrAircraft& a) { return -std::asin(engine::Clamp(a.GetTransform().Right().y, -1.0f, 1.0f)) * engine::Rad2Deg; }
    /// 0 along +z, 90 along +x.
    static float Heading(const vyr::VyrAircraft& a)
    {
        const engine::Vector3 f = a.GetTransform().Forward();
        return std::atan2(f.x, f.z) * engine::Rad2Deg;
    }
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

/// Degrees in (−180, 180].
inline float WrapAngle(float a)
{
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

/// The test's own pilot: proportional-integral-derivative holds of pitch angle and bank
/// on the stick, and of heading on the pedals (on the ground only). Targets in degrees;
/// Fly once per frame.
struct ScriptedPilot {
    float pitchTarget = 0.0f;
    float bankTarget = 0.0f;
    float headingTarget = 0.0f;
    bool holdHeadingWithRudder = true; ///< on the ground; in the air the rudder stays centred
    float pitchGain = 0.1f, pitchDamping = 0.05f, pitchIntegral = 0.1f;
    float bankGain = 0.03f, bankDamping = 0.01f;
    float yawGain = 0.15f, yawDamping = 0.1f;
    float pitchSum = 0.0f; ///< integral of the pitch error, clamped. unit: degrees × s

    /// This frame's commands (pitch, yaw, roll), sent to the aircraft.
    engine::Vector3 Fly(vyr::VyrAircraft& a, float dt = 1.0f / 60.0f)
    {
        const engine::Transform& t = a.GetTransform();
        const engine::Vector3 w = a.rb->AngularVelocity() * engine::Rad2Deg;
        // Rates in this frame: nose up is a negative turn about right, right wing down a
        // negative turn about forward, nose right a positive turn about up.
        const float pitchRate = -engine::Dot(w, t.Right());
        const float bankRate = -engine::Dot(w, t.Forward());
        const float yawRate = engine::Dot(w, t.Up());
        const float pitch = std::asin(engine::Clamp(t.Forward().y, -1.0f, 1.0f)) * engine::Rad2Deg;
        const float bank = -std::asin(engine::Clamp(t.Right().y, -1.0f, 1.0f)) * engine::Rad2Deg;
        const float heading = std::atan2(t.Forward().x, t.Forward().z) * engine::Rad2Deg;
        const float error = pitchTarget - pitch;
        pitchSum = engine::Clamp(pitchSum + error * dt, -5.0f / pitchIntegral, 5.0f / pitchIntegral);
        const float elevator =
            engine::Clamp(pitchGain * error - pitchDamping * pitchRate + pitchIntegral * pitchSum * 0.2f, -1.0f, 1.0f);
        const float aileron = engine::Clamp(bankGain * (bankTarget - bank) - bankDamping * bankRate, -1.0f, 1.0f);
        // Positive yaw turns the nose left.
        const float rudder = holdHeadingWithRudder
                                 ? engine::Clamp(-(yawGain * WrapAngle(headingTarget - heading) - yawDamping * yawRate), -1.0f, 1.0f)
                                 : 0.0f;
        const engine::Vector3 controls{elevator, rudder, aileron};
        a.SetControls(controls, false, false);
        return controls;
    }
};

} // namespace vyrtest
