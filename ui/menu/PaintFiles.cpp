/*
 * Lets the player choose, import and delete image files for aircraft and for the picture board.
 * Build makes two file lists: one follows the aircraft drop-down by switching its subfolder, the
 * other stays on a fixed folder. The buttons act on whichever list they belong to, and Import
 * reports its outcome in the message line.
 */
#include "ui/menu/PaintFiles.h"

#include "aircraft/AircraftsList.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MissionChoices.h"
#include "ui/menu/TexturesDropdown.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"

namespace vyr::menu {

namespace {

TexturesDropdown* AddTextures(engine::Transform& parent, float x, float y, const std::string& folder,
                              const std::string& defaultOption, engine::SettingsStore& store, const TextureTool& tool)
{
    engine::Dropdown* d = AddDropdown(parent, {}, x, y, 500, 48);
    auto* t = d->Object().AddComponent<TexturesDropdown>();
    t->dropdown = d;
    t->subFolder = folder;
    t->defaultOption = defaultOption;
    t->Bind(store, tool);
    return t;
}

} // namespace

void PaintFiles::Build(engine::SettingsStore& store, const AircraftsList& list, const TextureTool& tool)
{
    // The drop-down's names are made from this same vector, so option i stands for cards_[i]; the
    // two must keep the same order.
    cards_ = PickableCards(list);
    engine::Transform& root = GetTransform();
    AddText(root, "Aircraft", 60, 230, 440, 48);
    aircraft = AddDropdown(root, CardNames(cards_), 510, 230, 500, 48);
    AddText(root, "Its paint", 60, 290, 440, 48);
    // Starts on the first card's folder, matching the drop-down's first entry; with no cards there
    // is no fileName to read, so a fixed folder name is used.
    paints = AddTextures(root, 510, 290, cards_.empty() ? std::string("custom_paint") : cards_[0]->fileName, "Default",
                         store, tool);
    aircraft->onValueChanged.Subscribe([this](int i) {
        // The range check covers an empty card list and a negative index.
        if (i >= 0 && size_t(i) < cards_.size()) paints->SetSubFolder(cards_[size_t(i)]->fileName);
    });
    AddButton(root, "Delete this paint", 1030, 290, 360, 48, [this] { paints->DeleteCurrent(); });
    AddText(root, "Picture board", 60, 350, 440, 48);
    picture = AddTextures(root, 510, 350, "custom_picture", "Disabled", store, tool);
    AddButton(root, "Delete this picture", 1030, 350, 360, 48, [this] { picture->DeleteCurrent(); });
    AddText(root, "PNG file to import", 60, 450, 440, 48);
    file = AddTextField(root, 510, 450, 880, 48);
    AddButton(root, "Import as its paint", 510, 510, 420, 56, [this] { Import(true); });
    AddButton(root, "Import as the picture", 970, 510, 420, 56, [this] { Import(false); });
    message = AddText(root, "", 60, 590, 1400, 48, 26);
    // The line is added only when a folder path is available. It shows the parent because each
    // list has its own subfolder below it.
    if (const auto folder = tool.FolderPath("custom_picture"))
        AddText(root, "The files live in " + folder->parent_path().string(), 60, 660, 1400, 48, 24);
}

// Both import buttons share the one file field; the flag only selects the list that receives the
// file. The error text is filled by the target's Import and shown only on failure.
void PaintFiles::Import(bool asPaint)
{
    TexturesDropdown* target = asPaint ? paints : picture;
    std::string error;
    if (target->Import(file->Value(), error)) message->text = "Imported " + target->SelectedName();
    else message->text = "Not imported: " + error;
}

} // namespace vyr::menu
