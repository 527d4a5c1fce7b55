#pragma once
// The settings page's "Paint files" tab: each aircraft type's paints and the picture
// board's picture, kept in the player's data folder (TextureTool), with the one chosen
// for each; a PNG file the player names is imported into the folder (its own file
// name), and the chosen file can be deleted.

#include "ui/menu/TextureTool.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

namespace engine {
class Dropdown;
class SettingsStore;
class Text;
class TextField;
} // namespace engine

namespace vyr {
class AircraftCard;
class AircraftsList;
} // namespace vyr

namespace vyr::menu {

class TexturesDropdown;

class PaintFiles : public engine::Component {
public:
    void Build(engine::SettingsStore& store, const AircraftsList& list, const TextureTool& tool);

    engine::Dropdown* aircraft = nullptr;
    TexturesDropdown* paints = nullptr;
    TexturesDropdown* picture = nullptr;
    engine::TextField* file = nullptr;
    engine::Text* message = nullptr;

    /// Imports the named file into the paints (or the picture board's folder).
    void Import(bool asPaint);

    static void DeclareFields(engine::FieldList&) {}

private:
    std::vector<const AircraftCard*> cards_;
};

} // namespace vyr::menu
