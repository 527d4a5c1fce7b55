#pragma once
// TextureTool: the player's paint and picture files in the persistent data folder,
// one sub-folder per use ("custom_picture", or an aircraft type's card file name for
// its paints). Every folder and file name comes from outside (a stored choice, a
// picked file's name) and must be a bare name inside its folder: no separator, no
// "..", not absolute (see StoredPreferences::IsBareFileName); a refused name is
// reported and nothing is read, written or removed.

#include "engine/render/Bitmap.h"
#include "engine/store/DataFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyr::menu {

class TextureTool {
public:
    explicit TextureTool(engine::DataFolder folder = engine::DataFolder()) : folder_(std::move(folder)) {}

    /// The data folder's sub-folder, or nothing for a refused name.
    std::optional<std::filesystem::path> FolderPath(const std::string& subFolder) const;
    /// The files of the sub-folder, sorted; none when it does not exist yet (it is made by
    /// the first Save, not by looking).
    std::vector<std::string> ListNames(const std::string& subFolder) const;
    /// Writes `picture` as PNG under `name` (a picked file's own name, bare) in the sub-folder.
    bool Save(const engine::Bitmap& picture, const std::string& subFolder, const std::string& name,
              std::string& error) const;
    /// Reads the file `name` of the sub-folder; nothing (with `error`) when refused or unreadable.
    std::optional<engine::Bitmap> Load(const std::string& subFolder, const std::string& name, std::string& error) const;
    /// Deletes the file `name` of the sub-folder; false (with `error`) when refused or missing.
    bool Remove(const std::string& subFolder, const std::string& name, std::string& error) const;

private:
    std::optional<std::filesystem::path> FileOf(const std::string& subFolder, const std::string& name,
                                                std::string& error) const;
    engine::DataFolder folder_;
};

} // namespace vyr::menu
