#include "engine/assets/AssetDatabase.h"
#include "engine/scene/TemplateCache.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

using engine::AssetDatabase;
using engine::ErrorReport;
using engine::TemplateCache;

class TemplateCacheTest : public ::testing::Test {
protected:
    engine::test::TestFolder folder;
    void SetUp() override
    {
        std::filesystem::create_directories(folder / "effects");
        engine::test::TestFolder::Write(folder / "effects" / "fire.json", R"({"name": "Fire"})");
        engine::test::TestFolder::Write(folder / "effects" / "broken.json", R"({"name": "Broken", "components": [{"type": "NoSuchThing"}]})");
        engine::test::TestFolder::Write(folder / "effects" / "torn.json", R"({"name": )");
    }
};

TEST_F(TemplateCacheTest, LoadsOnceAndReportsAFailureOnlyTheFirstTime)
{
    AssetDatabase db(folder.Path());
    TemplateCache cache(&db);

    ErrorReport first;
    const engine::Template* fire = cache.Get("effects/fire", first);
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(cache.Get("effects/fire", first), fire) << "kept, not parsed again";

    for (const char* id : {"effects/torn", "effects/missing"}) {
        ErrorReport once, again;
        EXPECT_EQ(cache.Get(id, once), nullptr) << id;
        EXPECT_FALSE(once.Empty()) << id;
        EXPECT_EQ(cache.Get(id, again), nullptr) << id;
        EXPECT_TRUE(again.Empty()) << id << ": a failure is reported once";
    }

    // An unknown component is left out: the rest of the template still loads.
    ErrorReport broken;
    EXPECT_NE(cache.Get("effects/broken", broken), nullptr);
    EXPECT_FALSE(broken.Empty());
}

TEST_F(TemplateCacheTest, WithoutADatabaseOrAnIdNothingLoads)
{
    TemplateCache unbound;
    ErrorReport report;
    EXPECT_EQ(unbound.Get("effects/fire", report), nullptr);

    AssetDatabase db(folder.Path());
    unbound.SetDatabase(&db);
    EXPECT_EQ(unbound.Get("", report), nullptr);
    EXPECT_NE(unbound.Get("effects/fire", report), nullptr);
    unbound.SetDatabase(nullptr);
    EXPECT_EQ(unbound.Get("effects/fire", report), nullptr) << "unbinding forgets the loaded templates";
    EXPECT_TRUE(report.Empty());
}

} // namespace
