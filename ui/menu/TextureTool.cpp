/*
 * Saves, loads, lists and deletes pictures in subfolders of the data folder. Save, Load and Remove
 * first pass through FileOf, which turns a subfolder and a name into a path or an error text.
 * Failures come back as false or an empty optional, with the reason in error; listing gives an
 * empty list instead.
 */
#include "ui/menu/TextureTool.h"

#include "ui/menu/StoredPreferences.h"

namespace vyr::menu {

std::optional<std::filesystem::path> TextureTool::FolderPath(const std::string& subFolder) const
{
    if (!StoredPreferences::IsBareFileName(subFolder)) return std::nullopt;
    return folder_.Resolve(subFolder);
}

std::vector<std::string> TextureTool::ListNames(const std::string& subFolder) const
{
    // Looking is no reason to make the folder: only a saved file does.
    const auto path = FolderPath(subFolder);
    std::error_code ec;
    // A refused name, a missing folder and one that cannot be examined look the same to the
    // caller: no files.
    if (!path || !std::filesystem::is_directory(*path, ec)) return {};
    return folder_.ListFiles(subFolder);
}

std::optional<std::filesystem::path> TextureTool::FileOf(const std::string& subFolder, const std::string& name,
                                                         std::string& error) const
{
    // The two parts are checked apart, since the joined path contains a slash and would fail the
    // test itself.
    if (!StoredPreferences::IsBareFileName(subFolder) || !StoredPreferences::IsBareFileName(name)) {
        error = "\"" + subFolder + "/" + name + "\" is not a file name inside the data folder";
        return std::nullopt;
    }
    // The data folder has the last word and may still refuse the joined path.
    auto path = folder_.Resolve(subFolder + "/" + name);
    if (!path) error = "\"" + subFolder + "/" + name + "\" is refused";
    return path;
}

bool TextureTool::Save(const engine::Bitmap& picture, const std::string& subFolder, const std::string& name,
                       std::string& error) const
{
    const auto path = FileOf(subFolder, name, error);
    if (!path) return false;
    // The folder is made after the name is accepted, so a refused save leaves no empty folder
    // behind.
    if (!folder_.EnsureFolder(subFolder)) {
        error = "cannot make the folder " + subFolder;
        return false;
    }
    return picture.SavePng(*path, error);
}

std::optional<engine::Bitmap> TextureTool::Load(const std::string& subFolder, const std::string& name,
                                                std::string& error) const
{
    const auto path = FileOf(subFolder, name, error);
    if (!path) return std::nullopt;
    engine::Bitmap picture;
    if (!engine::Bitmap::LoadPng(*path, picture, error)) return std::nullopt;
    return picture;
}

bool TextureTool::Remove(const std::string& subFolder, const std::string& name, std::string& error) const
{
    const auto path = FileOf(subFolder, name, error);
    if (!path) return false;
    std::error_code ec;
    // remove also returns false without an error when the file was not there; ec tells the two
    // cases apart for the message.
    if (!std::filesystem::remove(*path, ec)) {
        error = "cannot remove " + path->string() + (ec ? ": " + ec.message() : ": no such file");
        return false;
    }
    return true;
}

} // namespace vyr::menu
