#pragma once
// Where the game's content folder is, wherever the program is started from. One rule,
// in this order:
//   1. the folder chosen on the command line (--content DIR);
//   2. the VYR_CONTENT environment variable;
//   3. the source tree's content folder, for a program that runs from the build tree
//      it was built in (both paths are set when the build is configured);
//   4. the installed content (share/games/vyr/content under the install prefix), found
//      from the program's own folder, so an install moved elsewhere still finds it.
// A folder chosen by 1 or 2 that does not exist is an error, not a reason to look
// further: the player asked for that one. The working folder plays no part.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Everything the rule looks at, so that it can be tried on made-up places.
struct ContentPlaces {
    std::filesystem::path chosen;           ///< from the command line; empty when not given
    std::string environment;                ///< VYR_CONTENT's value; empty when unset
    std::filesystem::path executable;       ///< the running program's own file
    std::filesystem::path buildTree;        ///< the build tree it was built in; empty for none
    std::filesystem::path sourceContent;    ///< the content folder of that build's source tree
    std::filesystem::path installedContent; ///< the installed content, relative to the program's folder

    /// This process's places: VYR_CONTENT, /proc/self/exe and the paths of its build.
    static ContentPlaces OfThisProcess(std::filesystem::path chosen = {});
};

/// The outcome of the rule.
struct ContentSearch {
    std::filesystem::path folder;   ///< absolute; empty when no content folder was found
    std::string origin;             ///< which place gave it ("--content", "VYR_CONTENT", ...)
    std::vector<std::string> tried; ///< every place looked at, with why it was not used

    bool Found() const { return !folder.empty(); }
    /// "FOLDER (origin)".
    std::string Describe() const;
    /// One message naming every place tried ("" when found).
    std::string Error() const;
};

ContentSearch FindContentFolder(const ContentPlaces& places);

/// The content folder of this process: the one given to UseContentFolder(), else the
/// one the rule finds (with no folder chosen) on first use; empty when there is none.
/// Not thread-safe.
const std::filesystem::path& ContentFolder();
void UseContentFolder(std::filesystem::path folder);

} // namespace engine
