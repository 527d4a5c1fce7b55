// Propellers: the blade elements, the constant-speed unit under power, idle and
// gliding, windmilling or stopping with the engine off, finite static thrust,
// breaking on contact and in the sea.

#include "PowerplantFixture.h"

#include "core/Aerodynamics.h"
#include "flight/EngineHost.h"
#include "flight/internal/AirData.h"

#include "core/VyrLayers.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Random.h"

#include <cmath>
#include <vector>

namespace {

using vyr::PropellerPreset;
using vyrtest::Powerplant;

/// A blade of `elements` equal elements set at `bladeAngle` (degrees, phiOff included) on a
/// symmetric section with lift slope 0.1 per degree up to ±15° and flat-plate values beyond.
std::shared_ptr<const PropellerPreset> TestBlades(float bladeAngle, int elements = 8)
{
    auto p = std::make_shared<PropellerPreset>();
    p->diameter = 3.0f;
    p->bladesAmount = 3;
    p->phiOff = 10.0f;
    p->propShape.assign(size_t(elements), engine::Vector2(bladeAngle - p->phiOff, 0.25f));
    p->bladeShape.liftCurve = engine::ResponseCurve(
        {{-90, 0, 0, 0}, {-15, -1.5f, 0, 0}, {15, 1.5f, 0, 0}, {90, 0, 0, 0}});
    p->bladeShape.dragCurve = engine::ResponseCurve({{-90, 1.2f, 0, 0}, {0, 0.01f, 0, 0}, {90, 1.2f, 0, 0}});
    return p;
}

// ---- Blade elements ------------------------------------------------------------------

TEST(PropellerPresetForces, BladeElementsPushWhenDrivenAndDriveWhenBlownThrough)
{
    const auto blades = TestBlades(40.0f);
    const float rho = 1.2f;

    const engine::Vector2 still = blades->GetForces(0.0f, 0.0f, blades->phiOff, rho);
    EXPECT_FLOAT_EQ(still.x, 0.0f);
    EXPECT_FLOAT_EQ(still.y, 0.0f);

    const engine::Vector2 driven = blades->GetForces(0.0f, 150.0f, blades->phiOff, rho);
    EXPECT_GT(driven.x, 0.0f) << "a blade above its inflow angle pushes";
    EXPECT_LT(driven.y, 0.0f) << "and absorbs torque";
    EXPECT_TRUE(std::isfinite(driven.x) && std::isfinite(driven.y));

    const engine::Vector2 blown = blades->GetForces(100.0f, 0.0f, blades->phiOff, rho);
    EXPECT_LT(blown.x, 0.0f) << "a standing propeller in the wind drags";
    EXPECT_GT(blown.y, 0.0f) << "and is turned by it";

    const engine::Vector2 thin = blades->GetForces(0.0f, 150.0f, blades->phiOff, 0.5f * rho);
    EXPECT_NEAR(thin.x, 0.5f * driven.x, 1e-3f * std::fabs(driven.x)) << "forces scale with density";

    const engine::Vector2 seaLevel = blades->GetForces(50.0f, 150.0f, blades->phiOff);
    const engine::Vector2 explicitSea =
        blades->GetForces(50.0f, 150.0f, blades->phiOff, vyr::Aerodynamics::seaLvlDensity);
    EXPECT_FLOAT_EQ(seaLevel.x, explicitSea.x);

    EXPECT_EQ(PropellerPreset{}.GetForces(50.0f, 150.0f, 10.0f), engine::Vector2(0.0f)) << "no elements, no force";
}

TEST(PropellerPresetLoad, BrokenFiguresAreReportedByField)
{
    struct Case { const char* json; const char* field; };
    for (const Case c : {Case{R"({"source": "t", "propShape": [[30, 0.2]], "bladeShape": {"source": "t"}, "diameter": 0})", "/diameter"},
                         Case{R"({"source": "t", "propShape": [[30, 0.2]], "bladeShape": {"source": "t"}, "bladesAmount": 0})", "/bladesAmount"},
                         Case{R"({"source": "t", "propShape": [[30, -0.2]], "bladeShape": {"source": "t"}})", "/propShape"},
                         Case{R"({"source": "t", "propShape": [[30, 0.2]]})", "bladeShape"},
                         Case{R"({"source": "t", "bladeShape": {"source": "t"}})", "propShape"},
                         Case{R"({"source": "t", "propShape": [[30, 0.2]], "bladeShape": {"source": "t", "liftCurve": 3}})", "/bladeShape/liftCurve"}}) {
        engine::ErrorReport report;
        const nlohmann::json tree = nlohmann::json::parse(c.json);
        const PropellerPreset p = PropellerPreset::Load(engine::JsonReader(tree, "prop.json", report));
        EXPECT_TRUE(report.Contains(c.field)) << c.json << "\n" << report.ToString();
        EXPECT_GT(p.diameter, 0.0f);
        EXPECT_GE(p.bladesAmount, 1);
    }
}

TEST(PropellerPresetLoad, ShippedPropellersPushAtFullSpeedAndWindmillInTheWind)
{
    engine::AssetDatabase assets(VYR_CONTENT_DIR);
    struct Case { const char* id; float diameter; int blades; float nominalPropRps; };
    for (const Case c : {Case{"propellers/hamilton_standard_24d50", 3.40f, 4, 314.16f * 0.479f},
                         Case{"propellers/dehavilland_constant_speed", 3.28f, 3, 314.16f * 0.477f},
                         Case{"propellers/vdm_bf109e", 3.10f, 3, 251.33f * 0.645f}}) {
        engine::ErrorReport report;
        const engine::JsonReader reader = assets.Reader(c.id, report);
        const PropellerPreset p = PropellerPreset::Load(reader);
        EXPECT_TRUE(report.Empty()) << c.id << ": " << report.ToString();
        EXPECT_TRUE(reader.Has("sources")) << c.id;
        EXPECT_FALSE(p.source.empty()) << c.id;
        EXPECT_FLOAT_EQ(p.diameter, c.diameter) << c.id;
        EXPECT_EQ(p.bladesAmount, c.blades) << c.id;
        EXPECT_GT(p.GetForces(0.0f, c.nominalPropRps, p.phiOff).x, 0.0f) << c.id << ": static thrust";
        EXPECT_GT(p.GetForces(100.0f, 0.0f, p.phiOff).y, 0.0f) << c.id << ": a stopped propeller is turned by the wind";
        EXPECT_GT(p.GetForces(150.0f, 0.6f * c.nominalPropRps, p.phiOff).x, 0.0f)
            << c.id << ": a cruise at part power still pushes";
    }
}

// ---- On an aircraft -------------------------------------------------------------------

TEST_F(Powerplant, AtFullThrottleThrustIsPowerTimesEfficiencyOverSpeedAndTheShaftHoldsItsSpeed)
{
    AddEngine();
    Init(true);
    SetSpeed(120.0f);
    Seconds(10.0f);
    const vyr::EnginePreset& p = engineUnit->Preset();
    ASSERT_TRUE(engineUnit->Working());
    EXPECT_FLOAT_EQ(engineUnit->trueThrottle, 1.0f);
    EXPECT_NEAR(engineUnit->rps, p.nominalRPS, 0.005f * p.nominalRPS) << "a constant-speed unit";
    const float expected = propeller->efficiency * engineUnit->brakePower / propeller->TotalSpeed();
    EXPECT_NEAR(propeller->thrust, expected, 1e-4f * expected);
    EXPECT_NEAR(engineUnit->brakePower, engineUnit->Power(1.0f, false, engineUnit->rps),
                0.01f * engineUnit->brakePower);
    EXPECT_LT(propeller->torque, 0.0f) << "the propeller loads the shaft";

    // The speed asked for holds through a change of airspeed.
    SetSpeed(180.0f);
    Seconds(5.0f);
    EXPECT_NEAR(engineUnit->rps, p.nominalRPS, 0.005f * p.nominalRPS);
}

TEST_F(Powerplant, PartThrottleSettlesOnTheShaftSpeedItAsksFor)
{
    AddEngine();
    Init(true);
    SetSpeed(120.0f);
    const vyr::EnginePreset& p = engineUnit->Preset();
    for (float throttle : {0.8f, 0.5f, 0.3f, 0.9f}) {
        vyr::VyrAircraft::SetThrottle(*aircraft, throttle);
        Seconds(10.0f);
        const float target = p.TargetRPS(throttle, false);
        EXPECT_NEAR(engineUnit->rps, target, 0.02f * target) << "throttle " << throttle;
        EXPECT_TRUE(std::isfinite(propeller->thrust));
    }
}

TEST_F(Powerplant, AtIdleAndGlidingTheBladeElementsTakeOver)
{
    AddEngine();
    Init(true);
    const vyr::PropellerPreset& blades = propeller->Preset();
    const auto bladeThrust = [&] {
        return blades.GetForces(vyr::internal::Tas(*propeller), engineUnit->rps * propeller->reductionGear,
                                blades.phiOff, vyr::internal::Density(*propeller)).x;
    };

    // Idle: the shaft holds idle and the thrust is (all but) the blades'.
    SetSpeed(100.0f);
    vyr::VyrAircraft::SetThrottle(*aircraft, 0.0f);
    Seconds(10.0f);
    ASSERT_TRUE(engineUnit->Working());
    EXPECT_NEAR(engineUnit->rps, engineUnit->Preset().idleRPS, 0.05f * engineUnit->Preset().idleRPS);
    float tb = bladeThrust();
    EXPECT_LT(tb, 0.0f) << "an idling propeller at speed drags";
    EXPECT_NEAR(propeller->thrust, tb, 0.01f * std::fabs(tb));

    // Gliding with the engine off: purely the blades, thrust and torque.
    vyr::VyrAircraft::SetEngines(*aircraft, false, false);
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(engineUnit->trueThrottle, 0.0f);
    tb = bladeThrust();
    EXPECT_FLOAT_EQ(propeller->thrust, tb);
}

// The blades meet the true flow at any height: at the same true airspeed and shaft
// speed their flow angles are the same, so their thrust and torque scale with the air
// density alone (with the indicated speed, the inflow turned and the density counted twice).
TEST_F(Powerplant, AtTheSameTrueSpeedTheBladeForcesScaleWithDensityAlone)
{
    struct Point { float height, thrust, torque, density; };
    std::vector<Point> points;
    for (const float height : {1000.0f, 8000.0f}) {
        for (engine::SceneObject* r : std::vector<engine::SceneObject*>(scene.Roots())) scene.DestroyImmediate(r);
        root = scene.CreateObject("Fighter");
        root->GetTransform().SetPosition({0.0f, height, 0.0f});
        engine::Random::Shared().Seed(7); // the same engine friction at both heights
        AddEngine();
        Init(false); // engine off: the blades alone
        SetSpeed(100.0f);
        engineUnit->rps = 120.0f;
        FixedSteps(1);
        ASSERT_FALSE(engineUnit->Working());
        points.push_back({height, propeller->thrust, propeller->torque, vyr::internal::Density(*propeller)});
    }
    ASSERT_LT(points[1].density, 0.6f * points[0].density);
    ASSERT_GT(std::fabs(points[0].thrust), 10.0f);
    EXPECT_NEAR(points[1].thrust / points[1].density, points[0].thrust / points[0].density,
                0.01f * std::fabs(points[0].thrust / points[0].density));
    EXPECT_NEAR(points[1].torque / points[1].density, points[0].torque / points[0].density,
                0.01f * std::fabs(points[0].torque / points[0].density));
}

TEST_F(Powerplant, WithTheEngineStoppedThePropellerWindmillsOrStopsAsItsBladesDictate)
{
    struct Case { const char* name; std::shared_ptr<const PropellerPreset> blades; bool windmills; };
    for (const Case& c : {Case{"fine pitch", TestBlades(40.0f), true},
                          Case{"feathered", TestBlades(90.0f), false},
                          Case{"shipped", PropellerPresetOf("propellers/dehavilland_constant_speed"), true}}) {
        SCOPED_TRACE(c.name);
        for (engine::SceneObject* r : std::vector<engine::SceneObject*>(scene.Roots())) scene.DestroyImmediate(r);
        root = scene.CreateObject("Fighter");
        root->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
        AddEngine();
        propeller->preset = c.blades;
        Init(false);
        SetSpeed(100.0f);
        Seconds(20.0f);
        EXPECT_FALSE(engineUnit->Working());
        EXPECT_EQ(engineUnit->rps > 0.5f * engineUnit->Preset().idleRPS, c.windmills) << engineUnit->rps;
        if (c.windmills) {
            // Steady: the blades' torque on the shaft balances the engine's friction.
            const float rps = engineUnit->rps;
            Seconds(2.0f);
            EXPECT_NEAR(engineUnit->rps, rps, 0.01f * rps);
            EXPECT_NEAR(propeller->torque, 300.0f * engineUnit->randomFrictionModifier, 15.0f);
        } else {
            EXPECT_FLOAT_EQ(engineUnit->rps, 0.0f);
        }
    }
}

TEST_F(Powerplant, StaticThrustIsFiniteAndAStandingPropellerGivesNone)
{
    AddEngine();
    Init(false);
    SetSpeed(0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(propeller->thrust, 0.0f) << "standing still in still air: no thrust, not NaN";
    EXPECT_FLOAT_EQ(propeller->torque, 0.0f);

    // Full throttle on the ground: the power-based thrust's speed never falls below the tip's share.
    engineUnit->throttleInput = 1.0f;
    engineUnit->Set(true, true);
    Seconds(5.0f);
    ASSERT_TRUE(engineUnit->Working());
    EXPECT_GT(propeller->TotalSpeed(), 10.0f);
    EXPECT_TRUE(std::isfinite(propeller->thrust));
    EXPECT_GT(propeller->thrust, 5000.0f);
    EXPECT_LT(propeller->thrust, 40000.0f) << "about 1 000 hp gives some 20 kN standing";
}

TEST_F(Powerplant, MomentOfInertiaComesFromMassAndDiameter)
{
    AddEngine();
    propeller->preset = vyr::PropellerPreset::Default();
    Init(false);
    EXPECT_NEAR(propeller->MomentOfInertia(), 0.338f * propeller->emptyMass, 1e-3f);
    EXPECT_NEAR(engineUnit->ShaftInertia(), propeller->reductionGear * propeller->MomentOfInertia(), 1e-3f);
    EXPECT_EQ(engineUnit->propeller.Get(), propeller);
    EXPECT_EQ(propeller->engine.Get(), engineUnit);
    EXPECT_EQ(propeller->Object().Layer(), vyr::VyrLayers::kPropeller);
}

// ---- Breaking ------------------------------------------------------------------------

TEST_F(Powerplant, OnlyAForeignColliderBreaksThePropeller)
{
    AddEngine();
    auto* cowling = scene.CreateObject("Cowling", &engineUnit->GetTransform())->AddComponent<engine::BoxCollider>();
    Init(true);
    const auto foreign = [&](const char* name, int layer) {
        engine::SceneObject* o = scene.CreateObject(name);
        o->SetLayer(layer);
        return o->AddComponent<engine::BoxCollider>();
    };
    propeller->OnTriggerEnter(*cowling);
    propeller->OnTriggerEnter(*foreign("Bubble", vyr::VyrLayers::kBubble));
    propeller->OnTriggerEnter(*foreign("Round", vyr::VyrLayers::kProjectile));
    EXPECT_FALSE(propeller->ripped) << "own parts, proximity bubbles and rounds pass";
    EXPECT_FALSE(engineUnit->ripped);

    const float rps = engineUnit->rps;
    propeller->OnTriggerEnter(*foreign("Tree", vyr::VyrLayers::kDefault));
    EXPECT_TRUE(propeller->ripped);
    EXPECT_TRUE(engineUnit->ripped) << "a strike seizes the engine";
    EXPECT_NEAR(engineUnit->rps, rps / 10.0f, 1e-3f);
    EXPECT_FALSE(engineUnit->Working());
}

TEST_F(Powerplant, TheTipInTheSeaBreaksTheEngineOnAnAircraftOrOnDebris)
{
    struct Case { const char* name; bool aircraft; float height; bool breaks; };
    // The de Havilland propeller: 3.28 m across.
    for (const Case& c : {Case{"aircraft ditching", true, 1.0f, true},
                          Case{"aircraft on a sea-level airfield", true, 2.5f, false},
                          Case{"debris afloat", false, 1.0f, true},
                          Case{"debris above the waves", false, 2.5f, false}}) {
        SCOPED_TRACE(c.name);
        for (engine::SceneObject* r : std::vector<engine::SceneObject*>(scene.Roots())) scene.DestroyImmediate(r);
        root = scene.CreateObject("Fighter");
        // The propeller sits 3 m ahead of the root, level with it.
        root->GetTransform().SetPosition({0.0f, c.height, 0.0f});
        AddEngine();
        if (c.aircraft) {
            Init(false);
        } else {
            root->AddComponent<vyr::VyrComplex>();
            Step();
        }
        scene.FixedStep();
        EXPECT_EQ(engineUnit->ripped, c.breaks);
        EXPECT_FLOAT_EQ(propeller->thrust, 0.0f);
    }
}

} // namespace
