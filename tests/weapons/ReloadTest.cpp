// The crew's hand reload of a drum-fed gun (a MG FF/M with 60-round drums): the
// occupant of a seat takes the empty drum off, drops it at the trash point, takes a full
// one from the storage, puts it on and cocks the gun; a jam is cleared by cocking alone,
// even with no spare drum left.

#include "DamageFixture.h"

#include "crew/CrewComponents.h"
#include "crew/CrewSeat.h"
#include "crew/HandGrip.h"
#include "weapons/Gun.h"
#include "weapons/GunMechanism.h"
#include "weapons/Magazine.h"
#include "weapons/WeaponsLibrary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/TemplateCache.h"

#include "support/TestFolder.h"

namespace vyrtest {
namespace {

using vyr::Gun;

class ReloadTest : public DamageFixture {
protected:
    void SetUp() override
    {
        vyr::RegisterCrewComponents();
        vyr::WeaponsLibrary::SetContentRoot(VYR_CONTENT_DIR);
        engine::test::TestFolder::Write(dir.Path() / "magazines" / "drum.json",
                                        R"({ "name": "Drum", "components": [ { "type": "Magazine", "capacity": 60,
                                             "gunPreset": "guns/mg_ff_m", "emptyMass": 4 }, { "type": "HandGrip" } ] })");
        db = std::make_unique<engine::AssetDatabase>(dir.Path());
        cache = std::make_unique<engine::TemplateCache>(db.get());
        vyr::MagazineStorage::templates = cache.get();
    }
    void TearDown() override { vyr::MagazineStorage::templates = nullptr; }

    /// A gun fed by a drum of `rounds`, with `spares` drums in store, and a seat that reloads it.
    void Build(int rounds, int spares)
    {
        std::string positions = "[";
        for (int i = 0; i < spares; ++i) positions += std::string(i ? "," : "") + "[0,0,0]";
        positions += "]";
        engine::SceneObject* root = DamageFixture::Build(
            R"({ "name": "Aircraft", "components": [ { "type": "StandInAircraft" } ], "children": [
              { "name": "Gun", "position": [0, 0, 1],
                "components": [ { "type": "Gun", "gunPreset": "guns/mg_ff_m", "magStorage": "Spares",
                                  "magazineLocalPos": [0, 0.1, 0] } ],
                "children": [ { "name": "Drum", "components": [ { "type": "Magazine", "capacity": 60,
                                "gunPreset": "guns/mg_ff_m" }, { "type": "HandGrip" } ] } ] },
              { "name": "Spares", "components": [ { "type": "MagazineStorage", "magRef": "magazines/drum",
                "positions": )" + positions + R"(, "localRotations": )" + positions + R"( } ] },
              { "name": "Seat", "position": [0.5, 0, 0], "components": [ { "type": "CrewSeat", "reloadableGuns": ["Gun"],
                                                                           "leftHandGrip": "Seat/Rest" } ],
                "children": [ { "name": "Rest", "components": [ { "type": "HandGrip" } ] } ] }
            ] })",
            {0.0f, 1000.0f, 0.0f});
        gun = root->GetComponentInChildren<Gun>();
        seat = root->GetComponentInChildren<vyr::CrewSeat>();
        auto* drum = root->GetTransform().Find("Gun/Drum")->Object().GetComponent<vyr::Magazine>();
        gun->magazine = nullptr;
        gun->LoadMagazine(*drum);
        Step();
        drum->ammo = rounds;
    }

    /// Frames until the seat's hands are free again (at most `seconds`); the time it took.
    float RunReload(float seconds)
    {
        seat->TryReload();
        float t = 0.0f;
        while (seat->handsBusy && t < seconds) {
            Step();
            t += 1.0f / 60.0f;
        }
        return t;
    }

    engine::test::TestFolder dir;
    std::unique_ptr<engine::AssetDatabase> db;
    std::unique_ptr<engine::TemplateCache> cache;
    Gun* gun = nullptr;
    vyr::CrewSeat* seat = nullptr;
};

TEST_F(ReloadTest, AnEmptyDrumIsChangedForAFullOneAndTheGunCocked)
{
    Build(0, 2);
    ASSERT_TRUE(gun->MustBeReloaded());
    vyr::AmmoContainer* old = gun->magazine;
    const float took = RunReload(10.0f);
    EXPECT_FALSE(seat->handsBusy);
    EXPECT_FALSE(gun->reloading);
    ASSERT_NE(gun->magazine, nullptr);
    EXPECT_NE(gun->magazine, old);
    EXPECT_EQ(gun->magStorage->magsLeft, 1);
    EXPECT_FALSE(gun->MustBeCocked());
    // The MG FF/M fires from an open bolt: cocked, it waits at the rear over the full drum.
    EXPECT_EQ(gun->AmmoCount(), 60);
    EXPECT_FLOAT_EQ(gun->mechanism->cycleState, 0.0f);
    for (int i = 0; i < 30; ++i) {
        gun->Trigger();
        Step();
    }
    EXPECT_LT(gun->AmmoCount(), 60) << "and fires from the new drum";
    // 0.4 s + carrying off (|path| at 1 m/s + 0.5 s), 1 s held, carrying on, 0.2 s, 0.3 s + the pull.
    EXPECT_GT(took, 0.4f + 0.5f + 1.0f + 0.5f + 0.2f + 0.3f + 0.3f);
    EXPECT_LT(took, 6.0f);
}

// The left hand holds each drum it handles — the old one as it comes off, the new one
// as it is held and put on — and goes back to its rest; it never holds a drum that is gone.
TEST_F(ReloadTest, TheLeftHandHoldsEachDrumItHandlesThenGoesBackToRest)
{
    Build(0, 1);
    vyr::HandGrip* rest = seat->CurrentGrip(false);
    ASSERT_NE(rest, nullptr);
    engine::Ref<vyr::HandGrip> oldGrip(gun->magazine->Object().GetComponent<vyr::HandGrip>());
    seat->TryReload();
    Step();
    EXPECT_EQ(seat->CurrentGrip(false), oldGrip.Get()) << "on the old drum";
    bool heldOld = false, heldOther = false;
    for (float t = 0.0f; seat->handsBusy && t < 10.0f; t += 1.0f / 60.0f) {
        Step();
        vyr::HandGrip* held = seat->CurrentGrip(false);
        if (held && oldGrip.Is(held)) {
            heldOld = true;
            EXPECT_TRUE(oldGrip) << "a drum that is gone";
        } else if (held && held != rest) {
            heldOther = true;
        }
    }
    EXPECT_TRUE(heldOld);
    EXPECT_TRUE(heldOther) << "the new drum";
    EXPECT_EQ(seat->CurrentGrip(false), rest);
}

TEST_F(ReloadTest, AJamIsClearedByCockingAloneEvenWithNoSpareDrumLeft)
{
    Build(30, 0);
    gun->temperature = 900.0f;
    for (int i = 0; i < 60; ++i) {
        gun->Trigger();
        Step();
    }
    for (int i = 0; i < 10; ++i) Step();
    ASSERT_TRUE(gun->MustBeCocked());
    gun->temperature = 15.0f;
    RunReload(3.0f);
    EXPECT_FALSE(seat->handsBusy);
    EXPECT_FALSE(gun->MustBeCocked()) << "the jammed case thrown out, a fresh round in";

    // An empty drum with nothing in store: the change ends at once, the hands stay free.
    gun->magazine->ammo = 0;
    seat->TryReload();
    Step();
    EXPECT_FALSE(seat->handsBusy);
}

} // namespace
} // namespace vyrtest
