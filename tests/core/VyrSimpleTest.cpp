#include "CoreFixture.h"

#include "core/VyrObject.h"
#include "core/VyrSimple.h"
#include "engine/scene/Debug.h"

namespace {

using vyr::VyrSimple;

class SimpleObject : public vyrtest::CoreFixture {
protected:
    /// A building at the origin: radius 5, 20 kg of TNT of hit points, intact and ruined models.
    engine::SceneObject* BuildBuilding(bool withVyrObject, const std::string& extra = "")
    {
        return Build(std::string(R"({ "name": "Depot", "components": [ )") +
                     (withVyrObject ? R"({ "type": "VyrObject" }, )" : "") +
                     R"({ "type": "VyrSimple", "radius": 5, "tntHp": 20, "intactVersion": "Intact",
                         "destroyedVersion": "Ruin" )" + extra + R"( } ],
            "children": [ { "name": "Intact" }, { "name": "Ruin", "active": false } ] })");
    }
};

TEST_F(SimpleObject, ABlastTakesItsChargeWithinTheFullRangeAndHalfWithinTheHalfRange)
{
    // 4 kg: full range √4 = 2 m, half range 4 m, both beyond the 5 m radius.
    struct Case {
        const char* name;
        float distance, hpAfter;
    };
    const Case cases[] = {
        {"at the centre", 0.0f, 16.0f},
        {"just inside the full range", 6.99f, 16.0f},
        {"at the full range", 7.0f, 18.0f},
        {"inside the half range", 8.5f, 18.0f},
        {"at the half range", 9.0f, 20.0f},
        {"out of range", 30.0f, 20.0f},
    };
    for (const Case& c : cases) {
        engine::SceneObject* depot = BuildBuilding(true);
        Step();
        auto* simple = depot->GetComponent<VyrSimple>();
        depot->GetComponent<vyr::VyrObject>()->Explosion({0, 0, c.distance}, 4.0f);
        EXPECT_FLOAT_EQ(simple->Hp(), c.hpAfter) << c.name;
        EXPECT_FALSE(simple->IsDestroyed()) << c.name;
    }
}

TEST_F(SimpleObject, DestroyingSwapsTheModelsOnceWithOrWithoutAnObjectBeside)
{
    for (const bool withVyrObject : {true, false}) {
        vyr::GameState::Reset();
        engine::SceneObject* depot = BuildBuilding(withVyrObject);
        Step();
        auto* simple = depot->GetComponent<VyrSimple>();
        auto* owner = depot->GetComponent<vyr::VyrObject>();
        engine::SceneObject& intact = depot->GetTransform().Find("Intact")->Object();
        engine::SceneObject& ruin = depot->GetTransform().Find("Ruin")->Object();
        ASSERT_EQ(vyr::GameState::vyrObjects.size(), withVyrObject ? 1u : 0u);

        simple->Explosion({0, 0, 0}, 25.0f);
        EXPECT_TRUE(simple->IsDestroyed());
        EXPECT_FALSE(intact.ActiveSelf());
        EXPECT_TRUE(ruin.ActiveSelf());
        EXPECT_TRUE(vyr::GameState::vyrObjects.empty());
        if (owner) {
            EXPECT_TRUE(owner->destroyed);
        }

        // Later hits do not run the swap again.
        ruin.SetActive(false);
        simple->Explosion({0, 0, 0}, 25.0f);
        simple->BulletDamage(1e6f);
        simple->VyrDestroy();
        EXPECT_FALSE(ruin.ActiveSelf()) << (withVyrObject ? "with" : "without") << " a VyrObject";
    }
}

TEST_F(SimpleObject, AnObjectAlreadyCountedDestroyedIsNotDestroyedAgain)
{
    engine::SceneObject* depot = BuildBuilding(true);
    Step();
    depot->GetComponent<vyr::VyrObject>()->destroyed = true;
    depot->GetComponent<VyrSimple>()->VyrDestroy();
    EXPECT_TRUE(depot->GetTransform().Find("Intact")->Object().ActiveSelf());
    EXPECT_EQ(vyr::GameState::vyrObjects.size(), 1u);
}

TEST_F(SimpleObject, BulletsWearItDownByTheirEnergy)
{
    engine::SceneObject* depot = BuildBuilding(true, R"(, "bulletAffected": true, "bulletHp": 200)");
    Step();
    auto* simple = depot->GetComponent<VyrSimple>();
    simple->BulletDamage(100000.0f); // 100 kJ of 200 kJ: half of tntHp
    EXPECT_FLOAT_EQ(simple->Hp(), 10.0f);
    simple->BulletDamage(100000.0f);
    EXPECT_TRUE(simple->IsDestroyed());
}

TEST_F(SimpleObject, ANonPositiveBulletHpIsReportedAndReplaced)
{
    allowLoadErrors = true;
    engine::SceneObject* depot = BuildBuilding(true, R"(, "bulletHp": 0)");
    Step();
    EXPECT_TRUE(loadErrors.Contains("/components/1/bulletHp")) << loadErrors.ToString();
    auto* simple = depot->GetComponent<VyrSimple>();
    simple->BulletDamage(100000.0f);
    EXPECT_FLOAT_EQ(simple->Hp(), 10.0f);
}

TEST_F(SimpleObject, TheWholeObjectGoesAfterItsLifeTime)
{
    engine::SceneObject* depot = BuildBuilding(true, R"(, "destroyAnim": true, "lifeTime": 2)");
    const engine::Ref<engine::SceneObject> ref(depot);
    Step();
    depot->GetComponent<VyrSimple>()->VyrDestroy();
    scene.RunHeadless(1.5);
    EXPECT_TRUE(ref);
    scene.RunHeadless(1.0);
    EXPECT_FALSE(ref);
}

} // namespace
