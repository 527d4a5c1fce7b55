/*
 * Checks the order in which the content folder is looked for: command line, environment, source
 * tree behind a build tree, then installed data. Each test lays out real folders under a temporary
 * root, describes the machine in a ContentPlaces, and passes that to FindContentFolder. The
 * ContentSearch that comes back is judged by its folder, its origin, and the error text listing
 * what was tried. The last test instead uses the places of the running process, and so has to
 * change the working folder for a while.
 */
#include "engine/assets/ContentFolder.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// A made-up machine: a source tree with its build tree, an install prefix, and a
// folder the player points at.
class ContentFolderTest : public ::testing::Test {
protected:
    // Makes just the three content folders. The build tree and the executables are never created,
    // so the searches work from their paths alone, and `missing` stays absent on purpose.
    ContentFolderTest()
    {
        for (const fs::path& f : {source / "content", prefix / "share/games/vyr/content", own})
            fs::create_directories(f);
    }

    // The common starting point, with neither a command-line nor an environment choice.
    // installedContent is relative to the executable's folder: from prefix/games,
    // "../share/games/vyr/content" leads to prefix/share/games/vyr/content.
    ContentPlaces Places(fs::path executable) const
    {
        ContentPlaces p;
        p.executable = std::move(executable);
        p.buildTree = source / "build";
        p.sourceContent = source / "content";
        p.installedContent = "../share/games/vyr/content";
        return p;
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in declaration order.
    TestFolder folder;
    fs::path source = folder / "src";
    fs::path prefix = folder / "opt/vyr";
    fs::path own = folder / "mine";
    fs::path missing = folder / "nowhere";
};

TEST_F(ContentFolderTest, EachPlaceInTurn)
{
    const fs::path built = source / "build/app/vyr";
    const fs::path installed = prefix / "games/vyr";
    struct Case {
        const char* name;
        ContentPlaces places;
        fs::path folder;
        const char* origin;
    };
    auto with = [](ContentPlaces p, fs::path chosen, std::string environment) {
        p.chosen = std::move(chosen);
        p.environment = std::move(environment);
        return p;
    };
    // The first case also sets the environment, to a folder that exists, so it proves precedence.
    // In the last, "build2" begins with the same letters as "build": a plain text prefix test
    // would wrongly match it. Its installed path, src/share/games/vyr/content, does not exist
    // either, so nothing is found.
    const Case cases[] = {
        {"the command line first", with(Places(installed), own, (source / "content").string()), own, "--content"},
        {"then the environment", with(Places(built), {}, own.string()), own, "VYR_CONTENT"},
        {"the build tree's program uses the source tree", Places(built), source / "content", "build tree"},
        {"a test program deeper in the build tree too", Places(source / "build/tests/app/vyr_app_tests"),
         source / "content", "build tree"},
        {"an installed program its prefix's data", Places(installed), prefix / "share/games/vyr/content", "installed"},
        {"a program beside the build tree is not in it", Places(source / "build2/vyr"), {}, ""},
    };
    for (const Case& c : cases) {
        const ContentSearch s = FindContentFolder(c.places);
        EXPECT_EQ(s.folder, c.folder) << c.name;
        EXPECT_EQ(s.origin, c.origin) << c.name;
    }
}

TEST_F(ContentFolderTest, AMovedInstallFindsItsOwnData)
{
    const fs::path moved = folder / "elsewhere";
    // rename does not create parent folders, so the new parent has to exist first.
    fs::create_directories(moved);
    fs::rename(prefix, moved / "vyr");
    const ContentSearch s = FindContentFolder(Places(moved / "vyr/games/vyr"));
    EXPECT_EQ(s.folder, moved / "vyr/share/games/vyr/content");
}

TEST_F(ContentFolderTest, ABuildTreeWithoutItsSourceFallsBackToTheInstall)
{
    fs::remove_all(source / "content");
    ContentPlaces p = Places(source / "build/app/vyr");
    // The build tree installed into itself: its prefix is inside the tree.
    p.installedContent = "../../../opt/vyr/share/games/vyr/content";
    // The executable's folder is src/build/app, so three steps up reach the temporary root, and
    // the rest leads to the prefix's data.
    const ContentSearch s = FindContentFolder(p);
    EXPECT_EQ(s.origin, "installed");
    EXPECT_EQ(s.folder, prefix / "share/games/vyr/content");
}

TEST_F(ContentFolderTest, AChosenFolderThatIsMissingIsAnErrorNotAFallBack)
{
    // The source content exists here and would match as a build tree, so a single entry in `tried`
    // shows that the search stopped at the chosen folder.
    for (const bool onCommandLine : {true, false}) {
        ContentPlaces p = Places(source / "build/app/vyr");
        if (onCommandLine) p.chosen = missing;
        else p.environment = missing.string();
        const ContentSearch s = FindContentFolder(p);
        EXPECT_FALSE(s.Found());
        ASSERT_EQ(s.tried.size(), 1u);
        EXPECT_NE(s.Error().find(missing.string()), std::string::npos) << s.Error();
        EXPECT_NE(s.Error().find(onCommandLine ? "--content" : "VYR_CONTENT"), std::string::npos) << s.Error();
    }
}

TEST_F(ContentFolderTest, NothingFoundNamesEveryPlaceTried)
{
    fs::remove_all(source / "content");
    fs::remove_all(prefix);
    const ContentSearch s = FindContentFolder(Places(source / "build/app/vyr"));
    EXPECT_FALSE(s.Found());
    EXPECT_EQ(s.Describe(), "none");
    const std::string error = s.Error();
    EXPECT_NE(error.find((source / "content").string()), std::string::npos) << error;
    // The installed place as seen from src/build/app: one step up gives src/build, and the error
    // shows the path with its ".." resolved.
    EXPECT_NE(error.find((source / "build/share/games/vyr/content").string()), std::string::npos) << error;
    EXPECT_NE(error.find("--content DIR"), std::string::npos) << error;
}

TEST(ContentFolder, ThisProcessFindsTheSourceTreeFromAnyWorkingFolder)
{
    // Test programs run from the build tree: the rule gives the source tree's content,
    // which the build names, whatever the working folder is.
    TestFolder elsewhere;
    // The working folder belongs to the whole process, so it is put back before the first ASSERT,
    // which could leave the test early.
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.Path());
    ContentPlaces places = ContentPlaces::OfThisProcess();
    // A VYR_CONTENT set by whoever runs the tests would otherwise win over the build tree.
    places.environment.clear();
    const ContentSearch s = FindContentFolder(places);
    fs::current_path(before);
    ASSERT_TRUE(s.Found()) << s.Error();
    EXPECT_EQ(s.origin, "build tree");
    EXPECT_EQ(s.folder, fs::path(VYR_TEST_SOURCE_CONTENT).lexically_normal());
    // ContentFolder() takes no places, so the variable cannot be cleared for it; the two answers
    // are compared just when it is unset.
    if (!std::getenv("VYR_CONTENT")) {
        EXPECT_EQ(ContentFolder(), s.folder);
    }
}

} // namespace
} // namespace engine
