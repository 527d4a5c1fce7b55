// The part walk on a single plate: a part of no armour and no thickness costs a round
// nothing and does not turn it; a plate it cannot pierce stops it at 40° from the
// normal and always throws it off at 85°, at 0.4 × speed × sin 85°.

#include "ShootingFixture.h"

#include "engine/scene/Template.h"

#include <cmath>

namespace vyrtest {
namespace {

class PartWalk : public ShootingFixture {
protected:
    /// A still aircraft whose only part is a 4 m × 4 m plate facing −z at the origin height.
    vyr::VyrModule* Plate(float armor, float thickness)
    {
        nlohmann::json t = nlohmann::json::parse(R"({ "name": "Target", "layer": 9,
            "components": [ { "type": "VyrAircraft" } ],
            "children": [ { "name": "Plate",
              "components": [ { "type": "VyrModule", "emptyMass": 100, "material": { "hp": 1000 } },
                              { "type": "BoxCollider", "size": [4, 4, 0.1] } ] } ] })");
        t["children"][0]["components"][0]["material"]["armor"] = armor;
        t["children"][0]["components"][0]["material"]["totalThickness"] = thickness;
        engine::ErrorReport report;
        const engine::Template tpl = engine::Template::Load(t, "plate.json", report);
        EXPECT_TRUE(report.Empty()) << report.ToString();
        engine::SceneObject* o = tpl.Instantiate(scene, {0.0f, 2000.0f, 0.0f}, engine::kIdentityRotation);
        auto* a = o->GetComponent<vyr::VyrAircraft>();
        a->Initialize();
        a->rb->SetKinematic(true);
        Run(0.1f);
        return o->GetComponentInChildren<vyr::VyrModule>();
    }

    /// One AP .50 round at `angle` degrees from the plate's normal, from 50 m; runs until it
    /// reached the plate. The round's speed just before it got there.
    float Shoot(float angle)
    {
        ammo = Ammunition("ammunition/50_browning");
        const float a = angle * 3.1415927f / 180.0f;
        dir = engine::Vector3(std::sin(a), 0.0f, std::cos(a));
        const engine::Vector3 at(0.0f, 2000.0f, 0.0f);
        Fire(*ammo, 0, at - dir * 50.0f, at);
        const vyr::ProjectileProperties& p = ammo->bullets[0];
        Run(0.2f);
        return p.baseVelocity * std::exp(-p.DragCoeff() * 50.0f);
    }

    std::shared_ptr<const vyr::AmmunitionPreset> ammo;
    engine::Vector3 dir{0.0f};
};

TEST_F(PartWalk, APartWithoutArmourOrThicknessCostsNothingAndTurnsNothing)
{
    vyr::VyrModule* plate = Plate(0.0f, 0.0f);
    const float speed = Shoot(30.0f);
    const auto& s = Pool().GetStats();
    EXPECT_EQ(s.partsPenetrated, 1);
    EXPECT_LT(plate->Integrity(), 1.0f) << "holed all the same";
    ASSERT_EQ(Pool().Rounds().size(), 1u) << "it flies on";
    const vyr::ProjectilePool::Round& r = Pool().Rounds()[0];
    EXPECT_NEAR(engine::Dot(r.initDir, dir), 1.0f, 1e-5f) << "undeflected";
    EXPECT_NEAR(r.initSpeed, speed, 0.01f * speed) << "at full speed";
    EXPECT_TRUE(r.tracerDir == engine::Vector3(0.0f)) << "its tracer no longer drawn";
}

TEST_F(PartWalk, ARoundThatCannotPierceStopsAt40DegreesAndGlancesOffAt85)
{
    vyr::VyrModule* plate = Plate(1000.0f, 2.0f);
    Shoot(40.0f);
    EXPECT_EQ(Pool().GetStats().ricochets, 0);
    EXPECT_TRUE(Pool().Rounds().empty()) << "stopped on the plate";
    EXPECT_FLOAT_EQ(plate->Integrity(), 1.0f);

    for (int i = 0; i < 5; ++i) {
        const long before = Pool().GetStats().ricochets;
        const float speed = Shoot(85.0f);
        EXPECT_EQ(Pool().GetStats().ricochets, before + 1) << "every time";
        ASSERT_EQ(Pool().Rounds().size(), 1u);
        const vyr::ProjectilePool::Round& r = Pool().Rounds()[0];
        const float expected = 0.4f * speed * std::sin(85.0f * 3.1415927f / 180.0f);
        EXPECT_NEAR(r.initSpeed, expected, 0.03f * expected);
        EXPECT_LT(r.initDir.z, 0.1f) << "thrown off the plate's face, not through it";
        Pool().Clear();
    }
    EXPECT_FLOAT_EQ(plate->Integrity(), 1.0f);
}

} // namespace
} // namespace vyrtest
