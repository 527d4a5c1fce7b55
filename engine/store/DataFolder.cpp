#include "engine/store/DataFolder.h"

#include "engine/store/UserFolders.h"

#include <algorithm>
#include <climits>
#include <set>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A backslash is a plain character on Linux, but a separator where a name may have
// been written; refusing it keeps a name meaning the same everywhere.
bool IsSafeRelative(std::string_view name)
{
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// A prefix or extension must stay inside one file name.
bool IsPlainNamePart(std::string_view part)
{
    return part.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           part != "." && part != "..";
}

} // namespace

fs::path DataFolder::DefaultRoot()
{
    return DataHome() / "vyr";
}

DataFolder::DataFolder() : root_(DefaultRoot()) {}

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

std::optional<fs::path> DataFolder::Resolve(std::string_view relative) const
{
    if (!IsSafeRelative(relative)) return std::nullopt;
    return (root_ / fs::path(relative)).lexically_normal();
}

std::optional<fs::path> DataFolder::ResolveFolder(std::string_view relative) const
{
    if (relative.empty()) return root_;
    return Resolve(relative);
}

bool DataFolder::EnsureFolder(std::string_view relative) const
{
    auto folder = ResolveFolder(relative);
    if (!folder) return false;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    return !ec && fs::is_directory(*folder, ec);
}

std::vector<std::string> DataFolder::ListFiles(std::string_view folder) const
{
    std::vector<std::string> names;
    auto path = ResolveFolder(folder);
    if (!path || !EnsureFolder(folder)) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    // Directory order is whatever the file system gives: sort for a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<DataFolder::NumberedName> DataFolder::NextFreeName(std::string_view folder,
                                                                 std::string_view prefix,
                                                                 std::string_view extension,
                                                                 int first) const
{
    if (!IsPlainNamePart(prefix) || !IsPlainNamePart(extension)) return std::nullopt;
    auto path = ResolveFolder(folder);
    if (!path || !EnsureFolder(folder)) return std::nullopt;

    // push_back rather than assigning "." : g++ 12 gives a false -Wrestrict on that under the sanitizers.
    std::string dotExtension;
    if (!extension.empty() && extension.front() != '.') dotExtension.push_back('.');
    dotExtension.append(extension);

    // Any entry counts as taken, folders and dangling links too: writing there
    // would fail or clobber something.
    std::set<std::string> taken;
    std::error_code ec;
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec))
        taken.insert(it->path().filename().string());

    for (long long n = std::max(first, 0); n <= INT_MAX; ++n) {
        std::string name(prefix);
        name.append(std::to_string(n)).append(dotExtension);
        if (!taken.count(name)) return NumberedName{*path / name, static_cast<int>(n)};
    }
    return std::nullopt;
}

} // namespace engine
