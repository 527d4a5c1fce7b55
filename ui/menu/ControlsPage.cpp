/*
 * Turns the bindings of the input action sets into a paged table of buttons and applies the
 * changes made there. Build fills slots_ and slotButtons_ side by side, so one index names the
 * same binding in both, and each button passes that index on. A click runs BeginRebind, which
 * starts the capture and mutes the actions; Update polls until a result arrives, unmutes them and
 * hands a captured path to Rebind. Rebind and ResetToDefaults change the overrides in the input
 * system, save them and relabel the buttons from the bindings. Build has to run before any of
 * this.
 */
#include "ui/menu/ControlsPage.h"

#include "ui/menu/MenuLayout.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Text.h"

#include <algorithm>

namespace vyr::menu {

namespace {

constexpr float kTop = 230.0f, kRow = 56.0f;

// Returns a reference, so the cases without a binding or part share one static empty string that
// outlives the call.
const std::string& PathOf(const ControlsPage::Slot& s)
{
    static const std::string none;
    const auto& bindings = s.action->Bindings();
    if (s.binding < 0 || size_t(s.binding) >= bindings.size()) return none;
    const engine::InputBinding& b = bindings[size_t(s.binding)];
    if (s.part.empty()) return b.EffectivePath();
    const engine::InputBinding::Part* p = b.FindPart(engine::InputBinding::RoleOf(b.composite, s.part));
    return p ? p->EffectivePath() : none;
}

BindingCapture::Wants WantsOf(const ControlsPage::Slot& s)
{
    // A composite's part is a single direction, so it takes a button even when the whole action is
    // a 2-D value or an axis.
    if (!s.part.empty()) return BindingCapture::Wants::Button;
    switch (s.action->GetControlType()) {
    case engine::InputAction::ControlType::Vector2: return BindingCapture::Wants::Vector;
    case engine::InputAction::ControlType::Axis:
    case engine::InputAction::ControlType::Analog: return BindingCapture::Wants::Axis;
    default: return BindingCapture::Wants::Button;
    }
}

std::string SetOf(const ControlsPage::Slot& s) { return s.action->Map().Asset().Name(); }

} // namespace

std::string ControlsPage::Describe(const Slot& slot)
{
    // A composite's part by a short sign: "-" and "+" of an axis, the four directions.
    static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
        {"negative", "-"}, {"positive", "+"}, {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"}};
    std::string part;
    for (const auto& [name, sign] : kParts)
        if (slot.part == name) part = std::string(sign) + " ";
    const std::string& path = PathOf(slot);
    if (path.empty()) return part + "none";
    std::string text = path;
    // "<Keyboard>/w" has its '>' at position 9: characters 1 to 8 give "Keyboard" and the text
    // from 11 gives "w", so the label is "Keyboard: w". The min keeps substr from throwing when
    // nothing follows the '>'. Other forms are shown as they are.
    if (const size_t close = path.find('>'); path.front() == '<' && close != std::string::npos)
        text = path.substr(1, close - 1) + ": " + path.substr(std::min(path.size(), close + 2));
    return part + text;
}

// Appends to the lists without clearing them, so call it once per page. Slots keep raw action
// pointers and binding indices, so the sets must outlive the page's use of them and keep their
// bindings in the same order.
void ControlsPage::Build(engine::InputSystem& input, std::vector<engine::InputActionAsset*> sets,
                         std::filesystem::path overridesFile)
{
    input_ = &input;
    sets_ = std::move(sets);
    file_ = std::move(overridesFile);
    engine::Transform& root = GetTransform();
    AddText(root, "Controls: choose a binding, then press the new key or button or move the new axis", 60, 130,
            1800, 50, 30);
    notice_ = AddText(root, "", 60, 180, 1800, 44, 28);
    notice_->color = {1.0f, 0.9f, 0.5f, 1.0f};
    for (engine::InputActionAsset* set : sets_) {
        if (!set) continue;
        for (const auto& map : set->Maps())
            for (const auto& action : map->Actions()) {
                const int row = int(rows_.size());
                engine::SceneObject* rowObject = Place(root, "Row " + action->FullName(), 0, kTop, 1920, kRow);
                rows_.push_back(rowObject);
                AddText(rowObject->GetTransform(), set->Name() + "/" + action->FullName(), 60, 0, 560, kRow - 6, 26);
                float x = 630.0f;
                for (size_t b = 0; b < action->Bindings().size(); ++b) {
                    const engine::InputBinding& binding = action->Bindings()[b];
                    std::vector<std::string> parts;
                    if (binding.IsComposite())
                        for (std::string_view n : engine::InputBinding::PartNames(binding.composite)) parts.emplace_back(n);
                    else
                        parts.emplace_back();
                    for (const std::string& part : parts) {
                        // A composite may leave out some of its parts; these get no slot and no
                        // button, and x does not advance for them.
                        if (!part.empty() && !binding.FindPart(engine::InputBinding::RoleOf(binding.composite, part)))
                            continue;
                        const int index = int(slots_.size());
                        slots_.push_back({action.get(), int(b), part});
                        rowOfSlot_.push_back(row);
                        const float w = part.empty() ? 300.0f : 250.0f;
                        slotButtons_.push_back(AddButton(rowObject->GetTransform(), "", x, 0, w, kRow - 6,
                                                         [this, index] { BeginRebind(index); }));
                        slotButtons_.back()->fontSize = part.empty() ? 22.0f : 19.0f;
                        // Buttons run left to right from 630: a whole binding takes 308 and a part
                        // 258, so four parts start at 630, 888, 1146 and 1404.
                        x += w + 8.0f;
                    }
                }
            }
    }
    AddButton(root, "Previous", 60, 980, 240, 60, [this] { ShowPage(page_ - 1); });
    AddButton(root, "Next", 320, 980, 240, 60, [this] { ShowPage(page_ + 1); });
    pageLabel_ = AddText(root, "", 580, 980, 300, 60, 28);
    AddButton(root, "Reset to defaults", 1200, 980, 420, 60, [this] { ResetToDefaults(); });
    Refresh();
    ShowPage(0);
}

// Rounds up: 27 rows give (27 + 12) / 13 = 3 pages, 26 give 2. No rows still count as one page,
// which keeps the clamp in ShowPage valid.
int ControlsPage::PageCount() const { return std::max(1, (int(rows_.size()) + kRowsPerPage - 1) / kRowsPerPage); }

void ControlsPage::ShowPage(int page)
{
    page_ = std::clamp(page, 0, PageCount() - 1);
    for (size_t r = 0; r < rows_.size(); ++r) {
        // Row index 15 on page index 1 is the third on its page (15 - 13 = 2), so its y becomes
        // -(242 + 112) = -354.
        const int onPage = int(r) - page_ * kRowsPerPage;
        const bool shown = onPage >= 0 && onPage < kRowsPerPage;
        rows_[r]->SetActive(shown);
        if (shown)
            if (auto* rect = rows_[r]->GetComponent<engine::ScreenRect>())
                rect->anchoredPosition.y = -(kTop + 12.0f + float(onPage) * kRow);
    }
    if (pageLabel_) pageLabel_->text = "Page " + std::to_string(page_ + 1) + " of " + std::to_string(PageCount());
}

int ControlsPage::FindSlot(std::string_view set, std::string_view action, int binding, std::string_view part) const
{
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (SetOf(s) == set && s.action->FullName() == action && s.binding == binding && s.part == part) return int(i);
    }
    return -1;
}

// Choosing another slot while one is being listened for moves the capture to it: the start values
// are taken afresh, and Mute adds only actions that are still enabled.
void ControlsPage::BeginRebind(int index)
{
    if (index < 0 || size_t(index) >= slots_.size() || !input_) return;
    capturing_ = index;
    capture_.Begin(input_->Devices(), WantsOf(slots_[size_t(index)]));
    Mute(true);
    const char* what = capture_.Wanted() == BindingCapture::Wants::Button ? "press the new key or button"
                                                                          : "move the new axis or stick";
    message_ = slots_[size_t(index)].action->FullName() + ": " + what + " (Esc cancels)";
    if (notice_) notice_->text = message_;
}

void ControlsPage::Update()
{
    if (!capture_.Active() || !input_) return;
    const auto result = capture_.Poll(input_->Devices());
    if (!result) return;
    const int index = capturing_;
    capturing_ = -1;
    Mute(false);
    if (result->cancelled) message_ = "Rebinding cancelled";
    else Rebind(index, result->path);
    // Rebind writes only message_, so the notice on screen is copied from it afterwards.
    if (notice_) notice_->text = message_;
}

std::string ControlsPage::ClashesOf(int index, const std::string& path) const
{
    std::string names;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (int(i) == index || PathOf(slots_[i]) != path) continue;
        const std::string name = slots_[i].action->FullName();
        if (names.find(name) != std::string::npos) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

bool ControlsPage::Rebind(int index, const std::string& path)
{
    if (index < 0 || size_t(index) >= slots_.size() || !input_) {
        message_ = "no such binding";
        return false;
    }
    const Slot& s = slots_[size_t(index)];
    std::string error;
    if (!input_->SetBindingOverride(*s.action, s.binding, s.part, path, error)) {
        message_ = s.action->FullName() + " cannot take " + path + ": " + error;
        return false;
    }
    // Composed after the override is set, so that Describe names the new control, and before Save,
    // which may append its failure to the message.
    message_ = s.action->FullName() + " is now " + Describe(s);
    if (const std::string clashes = ClashesOf(index, path); !clashes.empty())
        message_ += ". Warning: also used by " + clashes;
    // A failed save does not undo the rebinding, and the function still returns true.
    Save();
    Refresh();
    return true;
}

void ControlsPage::Mute(bool mute)
{
    // The key pressed for a new binding must not also act (Esc resuming the game, P
    // pausing it): the live actions are off while the page listens, and back after.
    if (mute) {
        for (engine::InputActionAsset* set : sets_)
            for (const auto& map : set->Maps())
                for (const auto& action : map->Actions())
                    if (action->Enabled()) {
                        // Only actions that were enabled are remembered, so unmuting does not
                        // switch on one that was already off.
                        muted_.push_back(action.get());
                        action->Disable();
                    }
    } else {
        for (engine::InputAction* action : muted_) action->Enable();
        muted_.clear();
    }
}

// Gives the muted actions back if the page is left in mid-capture; with no capture running the
// list is empty and no action changes. The last notice is kept.
void ControlsPage::OnDisable()
{
    capture_.Cancel();
    capturing_ = -1;
    Mute(false);
}

void ControlsPage::ResetToDefaults()
{
    if (!input_) return;
    input_->RemoveAllBindingOverrides();
    message_ = "Every binding is back to its default";
    if (notice_) notice_->text = message_;
    Save();
    Refresh();
}

void ControlsPage::Save()
{
    if (file_.empty() || !input_) return;
    std::string error;
    if (!input_->SaveBindingOverrides(file_, error)) message_ += " (not saved: " + error + ")";
}

void ControlsPage::Refresh()
{
    // The index after "##" keeps the labels apart when two slots name the same control, as in
    // "Keyboard: w##3" and "Keyboard: w##17".
    for (size_t i = 0; i < slots_.size(); ++i) slotButtons_[i]->label = Describe(slots_[i]) + "##" + std::to_string(i);
}

} // namespace vyr::menu
