#pragma once
// Content files by id. An id is a '/'-separated name under the content root without
// its extension: "aircraft/p51d" is <root>/aircraft/p51d.json. Ids come from content
// and the command line, so one that could leave the root (absolute, "..", "." or
// empty parts, backslashes) is refused with an error and never opened.
//
// Each file is parsed once and kept: Load() returns the same tree until Clear().
// Failures are kept too (the disk is not read again for a broken id) and each
// Load() of a failed id reports its errors again, so every caller learns why it got
// nothing. Reload() reads the disk again. Not thread-safe.

#include "engine/assets/ErrorReport.h"
#include "engine/assets/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase {
public:
    /// Content under `root` (e.g. "content"); nothing is read yet.
    explicit AssetDatabase(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    /// bytes: the largest content file read. The shipped ones are some tens of kilobytes;
    /// a bigger one is refused unread rather than parsed into a tree of its size.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    /// Why `id` is refused, or "" when it is a valid id.
    static std::string CheckId(std::string_view id);

    /// The file of a valid id, as reports name it ("content/aircraft/p51d.json"); ""
    /// for a refused id.
    std::string FileOf(std::string_view id) const;

    /// The parsed file, or null with the reasons added to `report` (refused id,
    /// missing or unreadable file, parse error with line and column). The tree stays
    /// valid, at the same address, until Clear() or the database's end.
    const nlohmann::json* Load(std::string_view id, ErrorReport& report);

    /// Reads and parses the file again. On success the cached tree is replaced in
    /// place (pointers from Load() stay valid and see the new content); on failure the
    /// previous tree, if any, is kept and null is returned with the errors.
    const nlohmann::json* Reload(std::string_view id, ErrorReport& report);

    /// A reader of the file's root object, reporting under its file name; a reader of
    /// nothing when the load failed (the failure is in `report`).
    JsonReader Reader(std::string_view id, ErrorReport& report);

    /// True when `id` was loaded successfully and is cached.
    bool IsCached(std::string_view id) const;

    /// Forgets every cached tree and failure; pointers from Load() become invalid.
    void Clear();

    /// Every id under `folder` ("" = the whole root), searching sub-folders, sorted
    /// by id. Hidden files and folders (".name") and names that are no valid id are
    /// left out. Empty for a refused or missing folder.
    std::vector<std::string> ListIds(std::string_view folder = {}) const;

private:
    struct Entry {
        std::unique_ptr<nlohmann::json> tree; ///< null while the file has failed
        ErrorReport errors;                   ///< why the last read failed
    };

    /// Reads and parses the file of a valid id into `entry`.
    void Read(const std::string& id, Entry& entry) const;

    std::filesystem::path root_;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace engine
