#include "ui/menu/TexturesDropdown.h"

#include "ui/menu/StoredPreferences.h"

#include "engine/scene/Debug.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Dropdown.h"

#include <algorithm>

namespace vyr::menu {

void TexturesDropdown::Bind(engine::SettingsStore& store, TextureTool tool)
{
    store_ = &store;
    tool_ = std::move(tool);
    if (dropdown && !subscribed_) {
        subscribed_ = true;
        dropdown->onValueChanged.Subscribe([this](int) {
            if (store_) store_->SetString(Key(), dropdown->Selected());
        });
    }
    SetSubFolder(subFolder);
}

void TexturesDropdown::SetSubFolder(const std::string& folder)
{
    subFolder = folder;
    if (!store_) return;
    const auto path = tool_.FolderPath(subFolder);
    const std::string stored =
        path ? StoredPreferences::FileChoice(*store_, Key(), defaultOption, path->string()) : defaultOption;
    Reset(stored);
}

void TexturesDropdown::Reset(const std::string& selection)
{
    if (!dropdown) return;
    std::vector<std::string> options{defaultOption};
    for (std::string& name : tool_.ListNames(subFolder))
        if (name != defaultOption) options.push_back(std::move(name));
    dropdown->options = std::move(options);
    const auto it = std::find(dropdown->options.begin(), dropdown->options.end(), selection);
    dropdown->SetValueWithoutNotify(it == dropdown->options.end() ? 0 : int(it - dropdown->options.begin()));
    if (store_) store_->SetString(Key(), dropdown->Selected());
}

std::string TexturesDropdown::SelectedName() const
{
    if (!dropdown || dropdown->Selected() == defaultOption) return {};
    return dropdown->Selected();
}

bool TexturesDropdown::Import(const std::filesystem::path& file, std::string& error)
{
    const std::string name = file.filename().string();
    if (!StoredPreferences::IsBareFileName(name) || name == defaultOption) {
        error = file.string();
        error.append(" names no file to import");
        return false;
    }
    engine::Bitmap picture;
    if (!engine::Bitmap::LoadPng(file, picture, error)) return false;
    if (picture.Width() > kMaxImportSize || picture.Height() > kMaxImportSize) {
        error = file.string() + " is " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()) +
                " pixels; at most " + std::to_string(kMaxImportSize) + " a side";
        return false;
    }
    if (!tool_.Save(picture, subFolder, name, error)) return false;
    Reset(name);
    return true;
}

void TexturesDropdown::DeleteCurrent()
{
    if (!dropdown || SelectedName().empty()) return;
    const int index = dropdown->Value();
    std::string error;
    if (!tool_.Remove(subFolder, dropdown->Selected(), error)) {
        engine::Debug::LogWarning(error, "TexturesDropdown");
        return;
    }
    const std::vector<std::string> before = dropdown->options;
    // The next option, or the one before when the deleted one was the last.
    const int next = index + 1 < int(before.size()) ? index + 1 : index - 1;
    Reset(next >= 0 ? before[size_t(next)] : defaultOption);
}

} // namespace vyr::menu
