// Magazines show their rounds left through their markers; a storage holds as many
// spares as it has whole poses and hands them out until none are left.

#include "GunFixture.h"

#include "weapons/Magazine.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateCache.h"
#include "support/TestFolder.h"

namespace vyrtest {
namespace {

class MagazineTest : public GunFixture {};

TEST_F(MagazineTest, MarkersStepDownOneAtATimeAsRoundsAreTakenAndStopAtTheEmptiest)
{
    engine::SceneObject* root = Build(R"({ "name": "Aircraft", "components": [ { "type": "StandInAircraft" } ],
        "children": [ { "name": "Drum", "components": [ { "type": "Magazine", "capacity": 30, "markerAmmo": [0, 10, 20] } ] } ] })",
                                      {0.0f, 1000.0f, 0.0f});
    auto* drum = root->GetComponentInChildren<vyr::Magazine>();
    auto* look = drum->Object().AddComponent<engine::MeshRenderer>();
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    // The meshes are empty because they are told apart by pointer alone.
    for (int i = 0; i < 3; ++i) meshes.push_back(std::make_shared<engine::Mesh>());
    // Pairs the thresholds from the JSON with meshes, before the first step.
    drum->markers = {{0, meshes[0]}, {10, meshes[1]}, {20, meshes[2]}};
    Step();
    ASSERT_TRUE(drum->useMarkers);
    EXPECT_EQ(drum->ammo, 30);
    EXPECT_EQ(look->mesh, meshes[2]) << "full";
    for (int taken = 1; taken <= 30; ++taken) {
        ASSERT_TRUE(drum->EjectRound());
        // A marker holds while the rounds left are at or above its threshold. After 10 taken, 20
        // are left and marker 2 still shows; the 11th leaves 19 and marker 1 takes over until the
        // 21st leaves 9.
        const int expected = taken <= 10 ? 2 : (taken <= 20 ? 1 : 0);
        EXPECT_EQ(drum->currentMarker, expected) << "after round " << taken;
        EXPECT_EQ(look->mesh, meshes[size_t(expected)]);
    }
    EXPECT_FALSE(drum->EjectRound()) << "empty";
    EXPECT_EQ(drum->currentMarker, 0) << "never below the emptiest marker";
    drum->Rearm();
    EXPECT_EQ(drum->ammo, 30);
    EXPECT_EQ(look->mesh, meshes[2]);
}

TEST_F(MagazineTest, AStorageHoldsAsManySparesAsWholePosesAndHandsThemOut)
{
    engine::test::TestFolder dir;
    engine::test::TestFolder::Write(dir.Path() / "magazines" / "drum.json",
                                    R"({ "name": "Drum", "components": [ { "type": "Magazine", "capacity": 60,
                                         "emptyMass": 4 } ] })");
    engine::AssetDatabase db(dir.Path());
    engine::TemplateCache cache(&db);
    // The storage finds its template through this static, so it must be set before the aircraft is
    // built and stepped.
    vyr::MagazineStorage::templates = &cache;
    engine::SceneObject* root = Build(R"({ "name": "Aircraft", "components": [ { "type": "StandInAircraft" } ],
        "children": [ { "name": "Spares", "components": [ { "type": "MagazineStorage", "magRef": "magazines/drum",
          "positions": [[0,0,0],[0,0.2,0],[0,0.4,0],[0,0.6,0],[0,0.8,0]],
          "localRotations": [[0,0,0],[0,0,0],[0,0,0],[0,0,0]] } ] } ] })",
                                      {0.0f, 1000.0f, 0.0f});
    Step();
    auto* spares = root->GetComponentInChildren<vyr::MagazineStorage>();
    // A pose needs both a position and a rotation, so the shorter list sets the count and the
    // fifth position is left unused.
    EXPECT_EQ(spares->magsCount, 4) << "five positions but four rotations";
    EXPECT_FLOAT_EQ(spares->Mass(), 4 * 4.0f);
    const float total = root->GetComponent<vyr::VyrComplex>()->GetMass();
    for (int i = 0; i < 4; ++i) {
        vyr::Magazine* m = spares->GetMag();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->ammo, 60) << "full";
        // The magazine handed out stays under the same aircraft, which is why the total mass below
        // does not change when the storage's share falls from 16 to 0.
        EXPECT_EQ(m->GetTransform().Root(), &root->GetTransform());
    }
    EXPECT_EQ(spares->GetMag(), nullptr) << "none left";
    EXPECT_FLOAT_EQ(spares->Mass(), 0.0f);
    EXPECT_FLOAT_EQ(root->GetComponent<vyr::VyrComplex>()->GetMass(), total) << "the mass moved, it did not vanish";
    vyr::MagazineStorage::templates = nullptr;
}

} // namespace
} // namespace vyrtest
