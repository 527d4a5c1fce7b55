#pragma once
// TexturesDropdown: a drop-down of the player's paint or picture files (TextureTool):
// `defaultOption` first ("Default" for paints, "Disabled" for the picture board), then
// the files of `subFolder`. The choice is stored under subFolder + "LastSelected"; a
// stored file name that is gone or that is no bare name is reported and the default
// option is chosen (StoredPreferences::FileChoice). Following an aircraft drop-down,
// the sub-folder is the selected card's file name.

#include "ui/menu/TextureTool.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <filesystem>
#include <string>

namespace engine {
class Dropdown;
class SettingsStore;
} // namespace engine

namespace vyr::menu {

class TexturesDropdown : public engine::Component {
public:
    std::string subFolder = "custom_picture";
    std::string defaultOption = "Default";
    engine::Dropdown* dropdown = nullptr;

    /// Binds the store and the files, then Reset to the stored choice.
    void Bind(engine::SettingsStore& store, TextureTool tool);
    /// Options = the default then the folder's files; selects `selection` (or the default)
    /// and stores the caption.
    void Reset(const std::string& selection);
    /// Follows another folder (an aircraft type's paints) and resets to its stored choice.
    void SetSubFolder(const std::string& folder);
    /// The chosen file's name, "" for the default option (a squadron's textureName).
    std::string SelectedName() const;
    /// Copies the picture `file` (a PNG of at most kMaxImportSize pixels a side, which the
    /// player names) into the sub-folder under its own file name and selects it; false with
    /// `error` when it cannot be read, is too large, or its name is no bare file name.
    bool Import(const std::filesystem::path& file, std::string& error);
    static constexpr int kMaxImportSize = 4096;
    /// Deletes the chosen file (nothing for the default) and selects the next one, or the
    /// one before when it was the last.
    void DeleteCurrent();

    static void DeclareFields(engine::FieldList&) {}

private:
    std::string Key() const { return subFolder + "LastSelected"; }
    engine::SettingsStore* store_ = nullptr;
    TextureTool tool_;
    bool subscribed_ = false;
};

} // namespace vyr::menu
