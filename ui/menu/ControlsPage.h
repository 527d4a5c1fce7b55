#pragma once
// The controls page: every action of the player's input sets, one row each, with a
// button per binding (a composite's parts one by one) naming its device and control.
// Pressing a binding's button waits for the new control (BindingCapture: press the
// key or button, or move the axis; Esc cancels) and rebinds it through the input
// service's binding overrides; a control that another action uses too is named in a
// warning (the rebinding stands: several actions on one key is sometimes meant, as the
// pilot's and the camera's W). "Reset to defaults" drops every override. The overrides
// are saved to bindings.json beside the settings file after each change. While the page
// listens, the sets' live actions are off, so the key pressed does only the rebinding.

#include "ui/menu/BindingCapture.h"

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class InputAction;
class InputActionAsset;
class InputSystem;
class SceneObject;
class Text;
} // namespace engine

namespace vyr::menu {

class ControlsPage : public engine::Component {
public:
    /// One rebindable control: binding `binding` of `action`, or its composite part `part`.
    struct Slot {
        engine::InputAction* action = nullptr;
        int binding = 0;
        std::string part;
    };

    static constexpr int kRowsPerPage = 13;

    /// Builds the page for `sets`; overrides are saved to `overridesFile` ("" : not saved).
    void Build(engine::InputSystem& input, std::vector<engine::InputActionAsset*> sets,
               std::filesystem::path overridesFile);
    /// Shows rows page × kRowsPerPage onwards.
    void ShowPage(int page);
    int PageCount() const;

    /// Every slot of the sets, in row order.
    const std::vector<Slot>& Slots() const { return slots_; }
    /// The index of the slot of action "Map/Action" of the set named `set` with `binding`
    /// and `part`, or −1.
    int FindSlot(std::string_view set, std::string_view action, int binding, std::string_view part = {}) const;
    /// The device and control a slot names now ("Keyboard: w", "Joystick: axis2", "none").
    static std::string Describe(const Slot& slot);

    /// Starts waiting for the new control of slot `index`.
    void BeginRebind(int index);
    bool Capturing() const { return capture_.Active(); }
    /// Rebinds slot `index` to `path` and saves; false with the reason in Message().
    bool Rebind(int index, const std::string& path);
    /// Drops every override and saves.
    void ResetToDefaults();
    /// The page's last notice (done, refused, clash warning).
    const std::string& Message() const { return message_; }

    /// Polls the capture.
    void Update() override;
    /// Leaving the page stops listening.
    void OnDisable() override;
    static void DeclareFields(engine::FieldList&) {}

private:
    void Save();
    void Refresh();
    /// Switches the live actions of the sets off while listening (true), back on (false).
    void Mute(bool mute);
    /// The other slots whose control is `path`.
    std::string ClashesOf(int index, const std::string& path) const;

    engine::InputSystem* input_ = nullptr;
    std::vector<engine::InputActionAsset*> sets_;
    std::filesystem::path file_;
    std::vector<Slot> slots_;
    std::vector<engine::Button*> slotButtons_; ///< one per slot
    std::vector<engine::SceneObject*> rows_;   ///< one per action
    std::vector<int> rowOfSlot_;
    engine::Text* notice_ = nullptr;
    engine::Text* pageLabel_ = nullptr;
    BindingCapture capture_;
    std::vector<engine::InputAction*> muted_;
    int capturing_ = -1;
    int page_ = 0;
    std::string message_;
};

} // namespace vyr::menu
