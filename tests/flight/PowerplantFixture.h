#pragma once
// A small powered aircraft for engine and propeller tests: a fuel tank, an engine
// with its oil and coolant tanks and a radiator, and a propeller below the engine,
// on an aircraft whose load factor the test sets. There is no physics world, so
// the body keeps the velocity a test gives it: airspeed is an input here.

#include "aircraft/AircraftComponents.h"
#include "core/CoreFixture.h"

#include "aircraft/VyrAircraft.h"
#include "flight/EngineLibrary.h"
#include "weapons/WeaponsLibrary.h"
#include "flight/EnginePreset.h"
#include "flight/FlightComponents.h"
#include "weapons/WeaponsComponents.h"
#include "flight/FuelTank.h"
#include "flight/LiquidTank.h"
#include "flight/PistonEngine.h"
#include "flight/Propeller.h"
#include "flight/PropellerPreset.h"
#include "flight/Radiator.h"

#include "engine/assets/ErrorReport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>

namespace vyrtest {

/// The aircraft with a load factor set by the test instead of measured.
struct TestFighter : vyr::VyrAircraft {
    float g = 1.0f;
    float LoadFactor() const override { return g; }
};

class Powerplant : public CoreFixture {
protected:
    Powerplant()
    {
        vyr::RegisterAircraftComponents();
        vyr::RegisterFlightComponents();
        vyr::RegisterWeaponsComponents();
        vyr::EngineLibrary::SetContentRoot(VYR_CONTENT_DIR);
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        root = scene.CreateObject("Fighter");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
    }
    ~Powerplant() override { vyr::VyrAircraft::player = nullptr; }

    static std::shared_ptr<const vyr::EnginePreset> EnginePresetOf(const std::string& id)
    {
        engine::ErrorReport report;
        auto preset = vyr::EngineLibrary::GetEngine(id, report);
        EXPECT_TRUE(preset && report.Empty()) << report.ToString();
        return preset;
    }
    static std::shared_ptr<const vyr::PropellerPreset> PropellerPresetOf(const std::string& id)
    {
        engine::ErrorReport report;
        auto preset = vyr::EngineLibrary::GetPropeller(id, report);
        EXPECT_TRUE(preset && report.Empty()) << report.ToString();
        return preset;
    }

    template <typename T>
    T* Add(const char* name, engine::SceneObject* parent, const engine::Vector3& position = {0, 0, 0})
    {
        engine::SceneObject* o = scene.CreateObject(name, &parent->GetTransform());
        o->GetTransform().SetLocalPosition(position);
        T* c = o->AddComponent<T>();
        c->material = std::make_shared<vyr::ModuleMaterial>();
        return c;
    }

    /// A Merlin III with a de Havilland propeller by default; a null propeller id leaves it bare.
    vyr::PistonEngine* AddEngine(const std::string& engineId = "engines/merlin_iii",
                                 const char* propellerId = "propellers/dehavilland_constant_speed",
                                 float reductionGear = 0.477f)
    {
        tank = Add<vyr::FuelTank>("Tank", root, {0, 0, -1});
        tank->capacity = 300.0f;
        engineUnit = Add<vyr::PistonEngine>("Engine", root, {0, 0, 2});
        engineUnit->preset = EnginePresetOf(engineId);
        oil = Add<vyr::LiquidTank>("Oil", &engineUnit->Object());
        oil->capacity = 30.0f;
        water = Add<vyr::LiquidTank>("Coolant", &engineUnit->Object());
        water->capacity = 60.0f;
        engineUnit->oil = oil;
        engineUnit->water = water;
        radiator = Add<vyr::Radiator>("Radiator", root, {0, -1, 0});
        radiator->mainTank = water;
        if (propellerId) {
            propeller = Add<vyr::Propeller>("Propeller", &engineUnit->Object(), {0, 0, 1});
            propeller->preset = PropellerPresetOf(propellerId);
            propeller->reductionGear = reductionGear;
            propeller->emptyMass = 160.0f;
        }
        return engineUnit;
    }

    /// Initializes the aircraft at its first frame: an air start (engines on at full
    /// throttle, at the card's starting speed) or a start on an airfield (engines off, at rest).
    TestFighter* Init(bool airStart)
    {
        aircraft = root->AddComponent<TestFighter>();
        if (!airStart) {
            auto squadron = std::make_shared<vyr::VyrAircraft::Squadron>();
            squadron->airfield = 0;
            aircraft->squadron = squadron;
        }
        Step();
        return aircraft;
    }

    /// Airspeed along the aircraft's forward. unit: m/s
    void SetSpeed(float speed) { aircraft->rb->SetVelocity(root->GetTransform().Forward() * speed); }

    void FixedSteps(int n)
    {
        for (int i = 0; i < n; ++i) scene.FixedStep();
    }
    void Seconds(float s) { FixedSteps(int(s * 60.0f + 0.5f)); }

    engine::SceneObject* root = nullptr;
    TestFighter* aircraft = nullptr;
    vyr::FuelTank* tank = nullptr;
    vyr::PistonEngine* engineUnit = nullptr;
    vyr::LiquidTank* oil = nullptr;
    vyr::LiquidTank* water = nullptr;
    vyr::Radiator* radiator = nullptr;
    vyr::Propeller* propeller = nullptr;
};

} // namespace vyrtest
