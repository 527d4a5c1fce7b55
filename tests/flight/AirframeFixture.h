#pragma once
// A scene with physics for airframe tests, and TestAircraft: the smallest complex
// that is an aircraft to its airframe (an AirframeHost). It does per step what the
// aircraft does for the airframe: measures its load factor as the air data does
// (acceleration along its up axis over a 0.3 s window), checks the structure of
// every section and floats them on water; its body gets the template's mass,
// centre of mass, inertia and starting speed once initialized.
//
// The glider template (glider.json beside this file) is a sailplane of 15.8 m span:
// two-section wings (NACA 2412, 4° dihedral, tapered tips with ailerons), a
// tailplane with elevator and a fin with rudder (NACA 0012), a fuselage core.

#include "flight/AirfoilLibrary.h"
#include "flight/AirframeHost.h"
#include "flight/FlightComponents.h"
#include "weapons/WeaponsComponents.h"
#include "flight/VyrAirframe.h"

#include "aircraft/AircraftComponents.h"
#include "core/CoreComponents.h"
#include "core/VyrComplex.h"
#include "engine/assets/ErrorReport.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vyrtest {

class TestAircraft : public vyr::VyrComplex, public vyr::AirframeHost {
public:
    // Template settings.
    float mass = 300.0f;                        ///< kg
    engine::Vector3 inertia{800.0f, 2800.0f, 2000.0f}; ///< kg·m², about x, y, z
    engine::Vector3 centerOfMass{0.0f};         ///< m, local
    float startSpeed = 0.0f;                    ///< m/s along the forward axis
    float maxG = 8.0f;
    float maxSpeed = 194.44444f;
    float wingSpan = 1.0f;
    float flaps = 0.0f;
    /// Measure the load factor from the motion; when false, gForce is whatever the test sets.
    bool measureG = true;

    // State the tests set or read.
    engine::Vector3 controlInput{0.0f};
    float gForce = 1.0f;

    engine::Vector3 ControlInput() const override { return controlInput; }
    float FlapsState() const override { return flaps; }
    float WingSpan() const override { return wingSpan; }
    void WidenWingSpan(float span) override { wingSpan = std::max(wingSpan, span); }
    float MaxG() const override { return maxG; }
    float MaxSpeed() const override { return maxSpeed; }
    float LoadFactor() const override { return gForce; }

    void Initialize() override
    {
        vyr::VyrComplex::Initialize();
        if (!rb) return;
        rb->SetMass(mass);
        rb->SetCenterOfMass(centerOfMass);
        rb->SetInertiaTensor(inertia);
        rb->SetVelocity(GetTransform().Forward() * startSpeed);
        prevVel_ = rb->Velocity();
    }

    void FixedUpdate() override
    {
        if (!rb) return;
        const float dt = GetScene().GetTime().fixedDeltaTime;
        if (measureG) {
            const engine::Vector3 v = rb->Velocity();
            const engine::Vector3 up = GetTransform().Up();
            totalG_ += dt * (engine::Dot((v - prevVel_) / dt, up) / 9.81f + up.y);
            windowTime_ += dt;
            prevVel_ = v;
            if (windowTime_ > 0.3f) {
                gForce = totalG_ / windowTime_;
                totalG_ = windowTime_ = 0.0f;
            }
        }
        // Sections may leave as debris during the loop.
        snapshot_.assign(airframes.begin(), airframes.end());
        for (vyr::VyrAirframe* a : snapshot_) a->ForcesStress();
        if (GetTransform().Position().y < 5.0f)
            for (vyr::VyrAirframe* a : snapshot_)
                if (a->complex == this) a->Floating();
    }

    static void DeclareFields(engine::FieldList& f)
    {
        vyr::VyrComplex::DeclareFields(f);
        f.Add("mass", &TestAircraft::mass);
        f.Add("inertia", &TestAircraft::inertia);
        f.Add("centerOfMass", &TestAircraft::centerOfMass);
        f.Add("startSpeed", &TestAircraft::startSpeed);
        f.Add("maxG", &TestAircraft::maxG);
        f.Add("maxSpeed", &TestAircraft::maxSpeed);
        f.Add("wingSpan", &TestAircraft::wingSpan);
        f.Add("flaps", &TestAircraft::flaps);
        f.Add("measureG", &TestAircraft::measureG);
    }

private:
    engine::Vector3 prevVel_{0.0f};
    float totalG_ = 0.0f;
    float windowTime_ = 0.0f;
    std::vector<vyr::VyrAirframe*> snapshot_;
};

/// The hidden outline node of part `name`: origin mid-span on the quarter-chord line, scale x
/// the span, z the root chord.
inline nlohmann::json Shape(const std::string& name, const engine::Vector3& position, const engine::Vector3& scale,
                            const engine::Vector3& rotation = engine::kZero)
{
    return {{"name", name + " Shape"},
            {"position", {position.x, position.y, position.z}},
            {"rotation", {rotation.x, rotation.y, rotation.z}},
            {"scale", {scale.x, scale.y, scale.z}}};
}

/// A part node named `name` carrying one component of `type` (10 kg, a material, plus `extra` fields),
/// its shape first among `children`.
inline nlohmann::json Part(const std::string& name, const std::string& type, const engine::Vector3& shapePosition,
                           const engine::Vector3& shapeScale, nlohmann::json children = nlohmann::json::array(),
                           const nlohmann::json& extra = nlohmann::json::object())
{
    nlohmann::json component = {{"type", type}, {"emptyMass", 10}, {"material", {{"hpPerSq", 5}}}};
    component.update(extra);
    // `{Part(...)}` is an array of one with g++ but the part itself with clang: both work.
    if (children.is_object()) children = nlohmann::json::array({children});
    children.insert(children.begin(), Shape(name, shapePosition, shapeScale));
    return {{"name", name}, {"components", {component}}, {"children", children}};
}

class AirframeFixture : public ::testing::Test {
protected:
    AirframeFixture()
    {
        vyr::RegisterCoreComponents();
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        vyr::RegisterWeaponsComponents();
        engine::RegisterPhysicsComponents();
        engine::ComponentRegistry::Instance().Register<TestAircraft>("TestAircraft");
        vyr::Game::Reset();
        engine::Random::Shared().Seed(7);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        vyr::AirfoilLibrary::SetContentRoot(VYR_CONTENT_DIR);
    }
    ~AirframeFixture() override { vyr::Game::Reset(); }

    static nlohmann::json ReadJson(const std::string& file)
    {
        std::ifstream in(std::string(VYR_FLIGHT_TEST_DIR) + "/" + file);
        EXPECT_TRUE(in.good()) << file;
        return nlohmann::json::parse(in);
    }

    /// Instantiates a template; fails the test on any load error.
    engine::SceneObject* Build(const nlohmann::json& json, const engine::Vector3& position = {0.0f, 0.0f, 0.0f},
                               const engine::Quaternion& rotation = engine::kIdentityRotation)
    {
        engine::ErrorReport report;
        const engine::Template t = engine::Template::Load(json, "test.json", report);
        if (allowLoadErrors)
            loadErrors.Append(report);
        else
            EXPECT_TRUE(report.Empty()) << report.ToString();
        return t.Instantiate(scene, position, rotation);
    }

    /// A test aircraft (an AirframeHost) named "Aircraft" carrying `parts` (one part or an array) under
    /// its root, with `settings` for its TestAircraft fields; initialized.
    TestAircraft* Aircraft(const nlohmann::json& parts, const engine::Vector3& position = {0.0f, 1000.0f, 0.0f},
                           const nlohmann::json& settings = nlohmann::json::object())
    {
        nlohmann::json root = {{"type", "TestAircraft"}};
        root.update(settings);
        const nlohmann::json children = parts.is_array() ? parts : nlohmann::json::array({parts});
        const nlohmann::json json = {{"name", "Aircraft"}, {"components", {root}}, {"children", children}};
        auto* aircraft = Build(json, position)->GetComponent<TestAircraft>();
        aircraft->Initialize();
        return aircraft;
    }

    static nlohmann::json GliderJson() { return ReadJson("glider.json"); }

    /// An aircraft template (TestAircraft on its root) initialized at a pose, flying at startSpeed.
    TestAircraft* Spawn(nlohmann::json json, const engine::Vector3& position, float startSpeed,
                        const engine::Quaternion& rotation = engine::kIdentityRotation)
    {
        json["components"][0]["startSpeed"] = startSpeed;
        auto* aircraft = Build(json, position, rotation)->GetComponent<TestAircraft>();
        aircraft->Initialize();
        return aircraft;
    }
    TestAircraft* SpawnGlider(const engine::Vector3& position, float startSpeed,
                              const engine::Quaternion& rotation = engine::kIdentityRotation)
    {
        return Spawn(GliderJson(), position, startSpeed, rotation);
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) scene.FixedStep();
    }
    void Seconds(float s) { Steps(int(s * 60.0f + 0.5f)); }

    template <typename T>
    T* Find(const std::string& name) const
    {
        engine::SceneObject* o = scene.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<T>() : nullptr;
    }

    engine::Scene scene;
    /// Set to collect Build's load errors in loadErrors instead of failing on them.
    bool allowLoadErrors = false;
    engine::ErrorReport loadErrors;
    engine::PhysicsWorld world{scene};
};

} // namespace vyrtest
