#pragma once
// Replacing a file so that no crash can leave it half-written: the new contents go
// to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is renamed over the old one. Readers, and the next run after a crash or a
// power cut, see either the whole old file or the whole new one.
//
// The replaced file keeps its permission bits (a new one gets 0666 less the umask, as
// any file a program creates). A symbolic link is written through: its final target is
// replaced and the link stays.
//
// A writer killed in the middle leaves its temporary file behind, named
// "<file>.tmp-<pid>@<host>-XXXXXX". Each write first removes the ones whose writer is
// gone: the same host and no process of that id; from another host (a shared home
// folder), or without a writer in the name, once older than kForeignTemporaryAge.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// A temporary file whose writer cannot be checked is stale after this long (a write
/// takes milliseconds).
inline constexpr std::chrono::hours kForeignTemporaryAge{1};

/// Writes `contents` to `file` atomically. The folder must exist. On failure the old
/// file is untouched, no temporary file is left behind, and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string& error);

/// The file a write to `file` replaces: `file` itself, or the final target of the
/// symbolic links it names (relative links resolved from their own folder). Empty,
/// with `error` set, for a loop of links.
std::filesystem::path WriteTarget(const std::filesystem::path& file, std::string& error);

/// Removes the temporary files of `file`'s writers that are gone (see above); returns
/// how many.
int RemoveStaleTemporaries(const std::filesystem::path& file);

} // namespace engine
