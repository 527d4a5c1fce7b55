/*
 * Finds the content folder and keeps it for the process. OfThisProcess gathers the candidates from
 * the environment, the running program and the build; FindContentFolder takes them in order
 * through Try, which either fills in folder and origin or adds a line to tried. It draws its
 * candidates from its argument alone, while Current holds the one folder that ContentFolder and
 * UseContentFolder share.
 */
#include "engine/assets/ContentFolder.h"

#include <cstdlib>
#include <system_error>

// The build defines these for this file; without them a program knows no build tree
// and assumes the usual install layout.
#ifndef VYR_BUILD_TREE
#define VYR_BUILD_TREE ""
#endif
#ifndef VYR_SOURCE_CONTENT
#define VYR_SOURCE_CONTENT ""
#endif
#ifndef VYR_INSTALLED_CONTENT
#define VYR_INSTALLED_CONTENT "../share/games/vyr/content"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path Absolute(const fs::path& path)
{
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return (ec ? path : full).lexically_normal();
}

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// True when `path` lies inside `folder` (both absolute and normal).
bool IsInside(const fs::path& path, const fs::path& folder)
{
    // Seen from /build, /build/bin/x is bin/x and lies inside; /build2/x is ../build2/x, and the
    // leading ".." puts it outside. A plain text prefix would let the second one in.
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// Takes `folder` when it exists; otherwise notes why not. True when taken.
bool Try(ContentSearch& search, const char* origin, const fs::path& folder)
{
    const fs::path full = Absolute(folder);
    if (IsFolder(full)) {
        search.folder = full;
        search.origin = origin;
        return true;
    }
    search.tried.push_back(std::string(origin) + ": " + full.string() + " (no such folder)");
    return false;
}

} // namespace

ContentPlaces ContentPlaces::OfThisProcess(fs::path chosen)
{
    ContentPlaces places;
    places.chosen = std::move(chosen);
    if (const char* value = std::getenv("VYR_CONTENT")) places.environment = value;
    std::error_code ec;
    places.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) places.executable.clear();
    const fs::path buildTree = VYR_BUILD_TREE;
    if (!buildTree.empty()) {
        // The same spelling as /proc/self/exe gives, links resolved.
        places.buildTree = fs::weakly_canonical(buildTree, ec);
        if (ec) places.buildTree = buildTree;
    }
    places.sourceContent = VYR_SOURCE_CONTENT;
    places.installedContent = VYR_INSTALLED_CONTENT;
    return places;
}

std::string ContentSearch::Describe() const
{
    return Found() ? folder.string() + " (" + origin + ")" : "none";
}

std::string ContentSearch::Error() const
{
    if (Found()) return {};
    std::string message = "no content folder found; looked at:";
    for (const std::string& t : tried) message += "\n  " + t;
    message += "\nChoose one with --content DIR or the VYR_CONTENT environment variable.";
    return message;
}

ContentSearch FindContentFolder(const ContentPlaces& places)
{
    ContentSearch search;
    if (!places.chosen.empty()) {
        // The search ends here whether or not the folder was taken; a bad choice leaves its reason
        // in tried.
        Try(search, "--content", places.chosen);
        return search;
    }
    if (!places.environment.empty()) {
        Try(search, "VYR_CONTENT", places.environment);
        return search;
    }
    const fs::path program = Absolute(places.executable);
    if (places.executable.empty()) {
        search.tried.push_back("the program's own folder: unknown (/proc/self/exe unreadable)");
        return search;
    }
    if (!places.buildTree.empty() && !places.sourceContent.empty()) {
        if (IsInside(program, Absolute(places.buildTree))) {
            // When the source content is missing, the search goes on to the installed one and
            // tried keeps the note.
            if (Try(search, "build tree", places.sourceContent)) return search;
        }
    }
    // With the default path, a program in /opt/x/bin looks in
    // /opt/x/bin/../share/games/vyr/content, which Absolute folds to
    // /opt/x/share/games/vyr/content.
    Try(search, "installed", program.parent_path() / places.installedContent);
    return search;
}

namespace {

fs::path& Current()
{
    // Runs on the first call, even when that comes from UseContentFolder and the result is
    // replaced at once. The reasons in tried are dropped.
    static fs::path folder = FindContentFolder(ContentPlaces::OfThisProcess()).folder;
    return folder;
}

} // namespace

// The reference is to the shared folder itself, so a later UseContentFolder changes what its
// holder sees.
const fs::path& ContentFolder() { return Current(); }

void UseContentFolder(fs::path folder) { Current() = std::move(folder); }

} // namespace engine
