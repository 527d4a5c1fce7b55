/*
 * Lets the player place squadrons on a minimap, edit them in a side panel and store the result as
 * the mission to fly. A double click goes from Update through DoubleTap and PlaceAt to Add, which
 * creates the squadron and its icon, and then to Edit, which opens the panel. Panel values reach
 * the squadron in Confirm, and StartMission writes the squadrons to the store. Squadrons, icons
 * and callbacks are linked by hiddenId rather than by pointer. playerId_ names the player's
 * squadron, or is -1 for none, which is also its state while that squadron is being edited; Gate
 * brings the widgets in line with it.
 */
#include "ui/menu/MissionCreator.h"

#include "aircraft/AircraftsList.h"
#include "aircraft/Squadron.h"
#include "game/GameManager.h"
#include "game/MapData.h"
#include "ui/UnitsConverter.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuRequest.h"
#include "ui/menu/MissionChoices.h"
#include "ui/menu/ModsDropdown.h"
#include "ui/menu/TexturesDropdown.h"

#include "engine/input/InputSystem.h"
#include "engine/math/Scalar.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/Toggle.h"

#include "core/Features.h"

#include <SDL_timer.h>

#include <algorithm>
#include <cmath>

namespace vyr::menu {

namespace {

// In canvas pixels, like minimapSize_; Add uses half of each to centre an icon on its spot.
constexpr float kIconWidth = 320.0f, kIconHeight = 44.0f;
constexpr double kDoubleClickSeconds = 0.4;

// The minimap: the height grid seen from above over the minimap's extent, sea blue,
// land from green to brown with height.
engine::Bitmap MinimapPicture(const MapData& map, int size)
{
    engine::Bitmap b(size, size, 0xFF5A3C1Cu);
    const int columns = int(map.heightMap.size());
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Samples the middle of the pixel. Row 0 is the top of the picture while the relative
            // y is 0 at the bottom, hence the flip: with 512 rows, row 0 gives y = 0.999.
            const engine::Vector2 r{(float(px) + 0.5f) / float(size), 1.0f - (float(py) + 0.5f) / float(size)};
            const engine::Vector2 world = map.RealMapPosition(r);
            // Floor, not a plain cast: a cast would turn -0.3 into cell 0, whereas floor gives -1,
            // which the bounds check below rejects.
            const int i = int(std::floor((world.x - map.origin.x) / map.spaceBetweenPoints));
            const int k = int(std::floor((world.y - map.origin.y) / map.spaceBetweenPoints));
            // Points outside the grid keep height 0 and so are drawn as sea.
            float h = 0.0f;
            if (i >= 0 && i < columns && k >= 0 && k < int(map.heightMap[size_t(i)].array.size()))
                h = MapData::DecodeHeight(map.heightMap[size_t(i)].array[size_t(k)], map.maxHeight);
            if (h <= 0.5f) {
                b.Set(px, py, {28, 62, 96, 255});
            } else {
                // The colour reaches full brown at 60% of maxHeight. With maxHeight 1000, a height
                // of 300 gives t = 0.5 and the colour (110, 116, 78). The lower bound of 1 avoids
                // dividing by zero on a flat map.
                const float t = std::clamp(h / std::max(1.0f, map.maxHeight * 0.6f), 0.0f, 1.0f);
                b.Set(px, py, {uint8_t(70 + 80 * t), uint8_t(112 + 8 * t), uint8_t(58 + 40 * t), 255});
            }
        }
    return b;
}

// Rounds to the nearest whole number, with halves going away from zero.
std::string Whole(float v) { return std::to_string(int(std::lround(v))); }

} // namespace

// ------------------------------------------------------------------ the icon

void SquadronOnMap::StopEdit(const Game::Squadron& squad, bool isPlayers)
{
    // The id at the end keeps the labels of two otherwise equal squadrons different.
    if (button)
        button->label = std::string(squad.team == Game::Team::Ally ? "Ally " : "Axis ") + squad.aircraftCard.completeName +
                        " x " + std::to_string(squad.amount) + (isPlayers ? " (you)" : "") + "##" +
                        std::to_string(hiddenId);
    if (button) button->color = squad.team == Game::Team::Ally ? engine::Vector4(0.6f, 0.8f, 1.0f, 1.0f)
                                                               : engine::Vector4(1.0f, 0.6f, 0.5f, 1.0f);
    if (!details) return;
    const UnitsConverter::Usage& alt = UnitsConverter::altitude;
    // airfield counts from 0 and is negative for a start in the air; the text counts from 1.
    // Altitude is converted to the unit chosen for display, unlike the edit panel, which works in
    // metres.
    std::string where = squad.airfield >= 0 ? "On airfield " + std::to_string(squad.airfield + 1)
                                            : "Alt : " + Whole(squad.startPosition.y * alt.Multiplier()) + " " + alt.Symbol() +
                                                  "  Hdg " + Whole(CompassHeading(squad.startHeading));
    details->text = where + "  Difficulty : " + Whole(squad.difficulty * 100.0f);
}

// ------------------------------------------------------------- the edit panel

void SquadronPositionner::Build(MissionCreator& creator, const std::vector<std::string>& aircraftNames,
                                const std::vector<std::string>& airfieldNames, engine::SettingsStore& store,
                                TextureTool paints)
{
    // paintFolder and chosenCard should be set before this call: paintFolder is read during it,
    // after the aircraft list exists, because the creator's callback looks up the selected
    // aircraft there.
    creator_ = &creator;
    engine::Transform& p = GetTransform();
    constexpr float kRow = 56.0f;
    AddPanel(p, {0.10f, 0.14f, 0.20f, 0.95f}, 0, 0, 880, 900);
    AddText(p, "Aircraft", 20, 20, 260, 50);
    aircraft = AddDropdown(p, aircraftNames, 290, 20, 560, 50);
    ally = AddToggle(p, "Ally", 290, 20 + kRow, 200, 50);
    axis = AddToggle(p, "Axis", 520, 20 + kRow, 200, 50);
    // The two sides are one choice.
    ally->onValueChanged.Subscribe([this](bool on) { axis->SetIsOnWithoutNotify(!on); });
    axis->onValueChanged.Subscribe([this](bool on) { ally->SetIsOnWithoutNotify(!on); });
    AddText(p, "Aircraft in it", 20, 20 + 2 * kRow, 260, 50);
    amount = AddTextField(p, 290, 20 + 2 * kRow, 120, 50);
    amountRange = AddText(p, "", 430, 20 + 2 * kRow, 400, 50, 26);
    player = AddToggle(p, "You fly in this squadron", 20, 20 + 3 * kRow, 700, 50);
    AddText(p, "Start", 20, 20 + 4 * kRow, 260, 50);
    // Option 0 is the air and option n + 1 is airfield n; EditSquad and Confirm convert with the
    // same offset of one.
    std::vector<std::string> starts{"In the air"};
    for (const std::string& n : airfieldNames) starts.push_back("On " + n);
    start = AddDropdown(p, starts, 290, 20 + 4 * kRow, 560, 50);
    AddText(p, "Heading (compass)", 20, 20 + 5 * kRow, 260, 50);
    headingInput = AddTextField(p, 290, 20 + 5 * kRow, 120, 50);
    // Ends at 359 because 360 is the same heading as 0.
    headingSlider = AddSlider(p, 430, 20 + 5 * kRow, 420, 50, 0.0f, 359.0f, true);
    AddText(p, "Altitude (m)", 20, 20 + 6 * kRow, 260, 50);
    altitudeInput = AddTextField(p, 290, 20 + 6 * kRow, 120, 50);
    altitudeSlider = AddSlider(p, 430, 20 + 6 * kRow, 420, 50, 100.0f, 8000.0f, true);
    AddText(p, "Skill (%)", 20, 20 + 7 * kRow, 260, 50);
    difficultyInput = AddTextField(p, 290, 20 + 7 * kRow, 120, 50);
    difficultySlider = AddSlider(p, 430, 20 + 7 * kRow, 420, 50, 0.0f, 100.0f, true);
    AddText(p, "Paint", 20, 20 + 8 * kRow, 260, 50);
    engine::Dropdown* paintList = AddDropdown(p, {}, 290, 20 + 8 * kRow, 560, 50);
    texture = paintList->Object().AddComponent<TexturesDropdown>();
    texture->dropdown = paintList;
    texture->subFolder = paintFolder ? paintFolder() : "custom_picture";
    texture->Bind(store, std::move(paints));
    mods = Place(p, "Load-out", 0, 0, 880, 900)->AddComponent<ModsDropdown>();
    // Row 9 starts at y = 20 + 9 * 56 = 524; the buttons follow 10 pixels below the load-out's
    // height.
    mods->Build(20, 20 + 9 * kRow, 830);
    // Runs when the player picks another type. The load-out starts from an empty selection, since
    // the old stations belong to the previous type. EditSquad sets the list without notifying and
    // refreshes paint and load-out itself.
    aircraft->onValueChanged.Subscribe([this](int) {
        if (paintFolder) texture->SetSubFolder(paintFolder());
        if (const AircraftCard* card = chosenCard ? chosenCard() : nullptr) mods->Show(*card, {});
    });
    // Each slider and its field show one value.
    auto pair = [](engine::TextField* field, engine::Slider* slider) {
        slider->onValueChanged.Subscribe([field](float v) { field->SetTextWithoutNotify(Whole(v)); });
        // The slider follows when the typing ends, and text that is no whole number leaves it
        // where it was. Confirm reads the field, not the slider.
        field->onEndEdit.Subscribe([slider](const std::string& text) {
            if (const auto v = ParseWhole(text)) slider->SetValueWithoutNotify(float(*v));
        });
    };
    pair(headingInput, headingSlider);
    pair(altitudeInput, altitudeSlider);
    pair(difficultyInput, difficultySlider);
    const float buttons = 20 + 9 * kRow + ModsDropdown::Height() + 10;
    confirm = AddButton(p, "Confirm", 20, buttons, 400, 64, [this] { creator_->Confirm(); });
    AddButton(p, "Remove", 460, buttons, 400, 64, [this] { creator_->Remove(); });
    // The panel starts closed, and EditSquad opens it.
    Hide();
}

void SquadronPositionner::EditSquad(const Game::Squadron& squad, int aircraftIndex, bool isPlayers)
{
    // The aircraft must be set first, because paintFolder below asks for the card selected in this
    // list. All widgets are filled without notifying, so that no handler overwrites another value
    // on the way.
    aircraft->SetValueWithoutNotify(aircraftIndex);
    ally->SetIsOnWithoutNotify(squad.team == Game::Team::Ally);
    axis->SetIsOnWithoutNotify(squad.team != Game::Team::Ally);
    amount->SetTextWithoutNotify(std::to_string(squad.amount));
    player->SetIsOnWithoutNotify(isPlayers);
    start->SetValueWithoutNotify(squad.airfield + 1);
    const float heading = std::round(CompassHeading(squad.startHeading));
    headingInput->SetTextWithoutNotify(Whole(heading));
    // Rounding can turn 359.7 into 360, which is past the slider's end, so the slider goes to 0,
    // the same direction.
    headingSlider->SetValueWithoutNotify(heading >= 360.0f ? 0.0f : heading);
    altitudeInput->SetTextWithoutNotify(Whole(squad.startPosition.y));
    altitudeSlider->SetValueWithoutNotify(squad.startPosition.y);
    difficultyInput->SetTextWithoutNotify(Whole(squad.difficulty * 100.0f));
    difficultySlider->SetValueWithoutNotify(squad.difficulty * 100.0f);
    if (paintFolder) texture->SetSubFolder(paintFolder());
    if (!squad.textureName.empty()) texture->Reset(squad.textureName);
    mods->Show(squad.aircraftCard, squad.stations);
    confirm->interactable = true;
    Object().SetActive(true);
}

bool SquadronPositionner::Open() const { return Object().ActiveSelf(); }
void SquadronPositionner::Hide() { Object().SetActive(false); }

// ------------------------------------------------------------------ the page

void MissionCreator::Build(engine::SettingsStore& store, const AircraftsList& list, const MapData* mapData,
                           engine::DataFolder dataFolder)
{
    store_ = &store;
    mapData_ = mapData;
    cards_ = PickableCards(list);
    engine::Transform& root = GetTransform();
    AddText(root, "Mission creator", 60, 40, 800, 80, 56);

    // The minimap keeps the map's proportions inside 900 x 900.
    if (mapData) {
        // Absolute lengths, since the references may run either way. A map 40000 across and 20000
        // up gives a minimap of 900 x 450. Without a usable extent, minimapSize_ keeps its initial
        // value.
        const float across = std::abs(mapData->rightRef - mapData->leftRef), up = std::abs(mapData->upRef - mapData->downRef);
        if (across > 0.0f && up > 0.0f)
            minimapSize_ = across >= up ? engine::Vector2(900.0f, 900.0f * up / across)
                                        : engine::Vector2(900.0f * across / up, 900.0f);
    }
    minimap_ = Place(root, "Minimap", 60, 140, minimapSize_.x, minimapSize_.y);
    minimapRect_ = minimap_->GetComponent<engine::ScreenRect>();
    auto* picture = minimap_->AddComponent<engine::Image>();
    if (mapData && !mapData->heightMap.empty()) {
        // The picture is square whatever the map's shape. Its pixels cover the extent in relative
        // coordinates, so stretching it over the minimap's rectangle restores the proportions.
        minimapTexture_ = std::make_shared<engine::Texture>(MinimapPicture(*mapData, 512), "Minimap");
        minimapTexture_->wrap = engine::Texture::Wrap::Clamp;
        picture->texture = minimapTexture_;
    } else {
        picture->color = {0.11f, 0.24f, 0.38f, 1.0f};
    }

    // The airfields, where a squadron can start on the ground.
    if (mapData)
        for (const auto& a : mapData->airfields) {
            // Signed lengths here: dividing by them gives the right fraction whichever way the
            // references run.
            const float across = mapData->rightRef - mapData->leftRef, up = mapData->upRef - mapData->downRef;
            if (across == 0.0f || up == 0.0f) break;
            const float x = (a.position.x - mapData->leftRef) / across * minimapSize_.x;
            // Widgets count y downwards, so the fraction is flipped. On a 900 x 900 minimap an
            // airfield a quarter across and three quarters up lands at (225, 225), and its
            // 12-pixel marker starts at 219.
            const float y = (1.0f - (a.position.z - mapData->downRef) / up) * minimapSize_.y;
            AddPanel(minimap_->GetTransform(), {1.0f, 1.0f, 1.0f, 0.9f}, x - 6.0f, y - 6.0f, 12.0f, 12.0f);
            AddText(minimap_->GetTransform(), a.airfieldName, x + 10.0f, y - 14.0f, 300.0f, 28.0f, 22.0f);
        }

    war = AddToggle(root, "War", 1000, 140, 260, 50);
    war->SetIsOnWithoutNotify(true);
    winter = AddToggle(root, "Winter", 1300, 140, 260, 50);
    AddText(root, "Hour", 1000, 200, 200, 50);
    hour = AddSlider(root, 1200, 200, 500, 50, 0.0f, 23.75f, false);
    hour->SetValueWithoutNotify(12.0f);
    AddText(root, "Double-click on the map to place a squadron; click one to change it.", 1000, 260, 900, 40, 24);
    playerLabel = AddText(root, "Mark the squadron you fly in to start.", 1000, 300, 900, 40, 26);
    playerLabel->color = {1.0f, 0.9f, 0.5f, 1.0f};
    startGame = AddButton(root, "Start", 1480, 980, 400, 70, [this] { StartMission(); });

    std::vector<std::string> airfields;
    if (mapData)
        for (const auto& a : mapData->airfields) airfields.push_back(a.airfieldName);
    engine::SceneObject* panel = Place(root, "Squadron panel", 1000, 120, 880, 900);
    positionner = panel->AddComponent<SquadronPositionner>();
    // Both callbacks go through SelectedCard, which reads the panel's aircraft list, so
    // positionner has to be assigned before they run.
    positionner->paintFolder = [this] {
        const AircraftCard* card = SelectedCard();
        return card ? card->fileName : std::string("custom_picture");
    };
    positionner->chosenCard = [this] { return SelectedCard(); };
    positionner->Build(*this, CardNames(cards_), airfields, store, TextureTool(std::move(dataFolder)));
    // Comes after the minimap, the toggles and the panel, as it adds icons and sets values on
    // them. It returns early when nothing is stored, so Gate is called again afterwards.
    LoadStored(list);
    Gate();
}

const AircraftCard* MissionCreator::SelectedCard() const
{
    if (cards_.empty()) return nullptr;
    // The clamp covers a list value outside the cards, such as -1; null is returned when no type
    // can be picked.
    const int i = positionner ? positionner->aircraft->Value() : 0;
    return cards_[size_t(std::clamp(i, 0, int(cards_.size()) - 1))];
}

int MissionCreator::IndexOfCard(const AircraftCard& card) const
{
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i]->id == card.id) return int(i);
    // A type that is not among the cards falls back to the first one, so the panel has a valid
    // selection whenever there are cards.
    return 0;
}

// The pointer refers into squadrons_ and is good only until a squadron is added or removed, so
// keep the id and look it up again.
Game::Squadron* MissionCreator::Find(int hiddenId)
{
    for (Game::Squadron& s : squadrons_)
        if (s.hiddenId == hiddenId) return &s;
    return nullptr;
}

SquadronOnMap* MissionCreator::IconOf(int hiddenId)
{
    for (SquadronOnMap* icon : icons_)
        if (icon->hiddenId == hiddenId) return icon;
    return nullptr;
}

bool MissionCreator::CanStart() const { return playerId_ >= 0; }

// Allows one player squadron at most: the toggle works only while nobody holds the role, and Start
// only once somebody does. It can be called at any time, and should follow each change of
// playerId_.
void MissionCreator::Gate()
{
    const bool none = playerId_ < 0;
    if (positionner && positionner->player) {
        positionner->player->interactable = none;
        if (!none) positionner->player->SetIsOnWithoutNotify(false);
    }
    if (playerLabel) playerLabel->Object().SetActive(none);
    if (startGame) startGame->interactable = !none;
}

bool MissionCreator::DoubleTap(engine::Vector2 pointer, float screenWidth)
{
    // Ignores the right third of the screen, and the whole map while the panel is open, so that
    // clicks meant for other widgets place nothing.
    if (pointer.x > screenWidth * 2.0f / 3.0f || (positionner && positionner->Open()) || !minimapRect_) return false;
    const engine::Rect& rect = minimapRect_->LastRect();
    // The rectangle is the one last laid out; an empty one is refused, as the next line divides by
    // its size.
    if (!rect.Contains(pointer) || !(rect.Size().x > 0.0f) || !(rect.Size().y > 0.0f)) return false;
    PlaceAt((pointer - rect.min) / rect.Size());
    return true;
}

void MissionCreator::PlaceAt(engine::Vector2 r)
{
    const AircraftCard* card = SelectedCard();
    if (!card) return;
    r = glm::clamp(r, engine::Vector2(0.0f), engine::Vector2(1.0f));
    // Without a map the minimap stands for a square of 20000 centred on the origin: (0.75, 0.5)
    // becomes (5000, 0).
    squadPos_ = mapData_ ? mapData_->RealMapPosition(r) : (r - 0.5f) * 20000.0f;
    const bool allySide = !positionner || positionner->ally->IsOn() || !positionner->axis->IsOn();
    // Starts as a single aircraft of the type last selected in the panel, with the altitude,
    // heading and skill last confirmed.
    Game::Squadron squad(*card, allySide ? Game::Team::Ally : Game::Team::Axis, 1, lastDifficulty_, false);
    // squadPos_ is a ground position, so its y is the world's z.
    squad.startPosition = {squadPos_.x, lastAltitude_, squadPos_.y};
    squad.startHeading = lastHeading_;
    // The squadron joins the list before it is confirmed; the panel's Remove takes it out again.
    Edit(Add(squad, r));
}

int MissionCreator::Add(const Game::Squadron& squad, engine::Vector2 r)
{
    squadrons_.push_back(squad);
    // Centres the icon on the spot: in the middle of a 900 x 900 minimap its corner is at (290,
    // 428).
    engine::SceneObject* object = Place(minimap_->GetTransform(), "Squadron", r.x * minimapSize_.x - kIconWidth * 0.5f,
                                        (1.0f - r.y) * minimapSize_.y - kIconHeight * 0.5f, kIconWidth, kIconHeight);
    auto* icon = object->AddComponent<SquadronOnMap>();
    icon->creator = this;
    icon->hiddenId = squad.hiddenId;
    icon->button = object->AddComponent<engine::Button>();
    icon->button->fontSize = 20.0f;
    const int id = squad.hiddenId;
    // Captures the id, not a pointer, because entries of squadrons_ can move when the list grows
    // or shrinks.
    icon->button->onClick.Subscribe([this, id] { Edit(id); });
    icon->details = AddText(object->GetTransform(), "", 0, kIconHeight, 420, 30, 20);
    icon->StopEdit(squad, squad.player);
    icons_.push_back(icon);
    return id;
}

engine::Vector2 MissionCreator::RelativeOf(const Game::Squadron& squad) const
{
    if (!mapData_) return {0.5f, 0.5f};
    engine::Vector2 world{squad.startPosition.x, squad.startPosition.z};
    // A squadron on a known airfield is shown there, whatever its stored position; an index
    // outside the map's list falls back to that position.
    if (squad.airfield >= 0 && size_t(squad.airfield) < mapData_->airfields.size())
        world = {mapData_->airfields[size_t(squad.airfield)].position.x,
                 mapData_->airfields[size_t(squad.airfield)].position.z};
    const float across = mapData_->rightRef - mapData_->leftRef, up = mapData_->upRef - mapData_->downRef;
    if (across == 0.0f || up == 0.0f) return {0.5f, 0.5f};
    // Clamped, so a squadron stored beyond the map's extent still gets an icon at the edge.
    return glm::clamp(engine::Vector2((world.x - mapData_->leftRef) / across, (world.y - mapData_->downRef) / up),
                      engine::Vector2(0.0f), engine::Vector2(1.0f));
}

void MissionCreator::LoadStored(const AircraftsList& list)
{
    if (!store_ || !store_->HasKey("SquadronsAmount")) return;
    // The count comes from the store, so it is held between 0 and the game's limit before it
    // drives the loop.
    const int count = std::clamp(store_->GetInt("SquadronsAmount", 0), 0, GameManager::kMaxSquadrons);
    const int player = store_->GetInt("PlayerSquadron", 0);
    for (int id = 0; id < count; ++id) {
        std::string unflyable;
        Game::Squadron squad = Game::Squadron::LoadSquadron(id, *store_, list, &unflyable);
        if (!unflyable.empty()) continue; // the game reports it when it flies the mission
        // The stored player number is a position in the list, while playerId_ holds a hiddenId. If
        // the player's squadron is skipped above, nobody has the role and Start waits for a new
        // choice.
        squad.player = id == player && playerId_ < 0;
        if (squad.player) playerId_ = squad.hiddenId;
        Add(squad, RelativeOf(squad));
    }
    war->SetIsOnWithoutNotify(store_->GetInt("War", 1) == 1);
    winter->SetIsOnWithoutNotify(store_->GetInt("Winter", 0) == 1);
    hour->SetValueWithoutNotify(engine::Repeat(store_->GetFloat("Hour", 12.0f), 24.0f));
    Gate();
}

void MissionCreator::Edit(int hiddenId)
{
    Game::Squadron* s = Find(hiddenId);
    if (!s || !positionner) return;
    // Leaving the player's squadron unconfirmed for another keeps it the player's.
    if (editing_ >= 0 && editingPlayers_) playerId_ = editing_;
    editing_ = hiddenId;
    // Keeps the squadron's ground position for Confirm, which writes squadPos_ back.
    squadPos_ = {s->startPosition.x, s->startPosition.z};
    const bool isPlayers = playerId_ == hiddenId;
    editingPlayers_ = isPlayers;
    // Must come before Gate, which would otherwise switch the toggle off and lock it. Start is
    // disabled meanwhile.
    if (isPlayers) playerId_ = -1; // its toggle can change while it is edited
    Gate();
    positionner->EditSquad(*s, IndexOfCard(s->aircraftCard), isPlayers);
    const int places = FormationPlaces(s->aircraftCard);
    positionner->amountRange->text = "1 to " + std::to_string(places);
}

void MissionCreator::Confirm()
{
    Game::Squadron* s = Find(editing_);
    const AircraftCard* card = SelectedCard();
    if (!s || !card || !positionner) return;
    SquadronPositionner& p = *positionner;
    // A field without a whole number keeps the old value. The heading has no clamp, because
    // StartHeadingOf wraps it: 450 is stored as 270, which is compass 90.
    const float heading = float(ParseWhole(p.headingInput->Value()).value_or(int(std::lround(CompassHeading(s->startHeading)))));
    const float altitude =
        float(std::clamp(ParseWhole(p.altitudeInput->Value()).value_or(int(s->startPosition.y)), 100, 8000));
    const float difficulty =
        float(std::clamp(ParseWhole(p.difficultyInput->Value()).value_or(int(std::lround(s->difficulty * 100.0f))), 0, 100)) /
        100.0f;
    // Stations and paint belong to a type, so a new type starts with its own number of stations,
    // all 0. The paint and, where there is a load-out panel, the stations are then taken from the
    // panel below.
    if (card->id != s->aircraftCard.id) {
        s->aircraftCard = *card;
        s->stations.assign(size_t(StationCount(*card)), 0);
        s->textureName.clear();
    }
    s->startPosition = {squadPos_.x, altitude, squadPos_.y};
    s->startHeading = StartHeadingOf(heading);
    s->difficulty = difficulty;
    // Uses the newly selected card, so a switch to a type with a smaller formation also cuts the
    // old amount.
    s->amount = ClampedAmount(p.amount->Value(), s->amount, *card);
    s->team = p.axis->IsOn() ? Game::Team::Axis : Game::Team::Ally;
    // The reverse of EditSquad's offset: option 0 gives -1, the air, and option 2 gives airfield
    // 1.
    s->airfield = std::max(0, p.start->Value()) - 1;
    s->textureName = p.texture ? p.texture->SelectedName() : std::string();
    if (p.mods) s->stations = p.mods->Selection();
    // Edit cleared playerId_ if this was the player's squadron, so switching the toggle off really
    // gives up the role. The second test keeps a second squadron from taking it.
    s->player = p.player->IsOn() && playerId_ < 0;
    if (s->player) playerId_ = s->hiddenId;
    // Remembered for the next squadron placed; the heading is kept in its stored form, as PlaceAt
    // copies it straight into startHeading.
    lastAltitude_ = altitude;
    lastHeading_ = s->startHeading;
    lastDifficulty_ = difficulty;
    if (SquadronOnMap* icon = IconOf(s->hiddenId)) icon->StopEdit(*s, s->player);
    // Ends the edit. If these stayed set, the next Edit would hand the role back to this squadron
    // even after its toggle was switched off.
    editing_ = -1;
    editingPlayers_ = false;
    p.Hide();
    Gate();
}

void MissionCreator::Remove()
{
    // Copied first, because editing_ is cleared before the squadron and its icon are looked up.
    const int id = editing_;
    editing_ = -1;
    editingPlayers_ = false;
    if (positionner) positionner->Hide();
    if (id == playerId_) playerId_ = -1;
    std::erase_if(squadrons_, [id](const Game::Squadron& s) { return s.hiddenId == id; });
    if (SquadronOnMap* icon = IconOf(id)) {
        // The pointer leaves icons_ before its object is destroyed, so that IconOf cannot come
        // across a dead icon.
        std::erase(icons_, icon);
        GetScene().Destroy(&icon->Object());
    }
    Gate();
}

void MissionCreator::StartMission()
{
    if (!CanStart() || !store_) return;
    store_->SetInt("Winter", winter && winter->IsOn() ? 1 : 0);
    store_->SetInt("War", war && war->IsOn() ? 1 : 0);
    store_->SetFloat("Hour", engine::Repeat(hour ? hour->Value() : 12.0f, 24.0f));
    store_->SetInt("SquadronsAmount", int(squadrons_.size()));
    for (size_t i = 0; i < squadrons_.size(); ++i) {
        // playerId_ decides, so the flag is set afresh on each squadron before it is saved. Values
        // still in an open panel are not included, as they reach the squadron through Confirm.
        squadrons_[i].player = squadrons_[i].hiddenId == playerId_;
        squadrons_[i].SaveSquadron(int(i), *store_);
    }
    store_->SetInt("FirstGame", 1);
    store_->Save();
    // Set after the save, so the mission is written before the window acts on the request.
    MenuRequest::pending = SceneRequest::Fly;
}

void MissionCreator::Update()
{
    Gate();
    // A double click: two presses of the left button within 0.4 s, a few pixels apart.
    const engine::MouseState& mouse = engine::InputSystem::Shared().Devices().mouse;
    const bool down = mouse.buttons[0].Read() > 0.5f;
    // Counts the moment the button goes down, so holding it is one press.
    if (down && !wasDown_) {
        const double now = double(SDL_GetTicks64()) / 1000.0;
        const engine::Vector2 screen = Features::ScreenSize();
        // The mouse counts y from the top and the widget rectangles from the bottom, hence the
        // flip.
        const engine::Vector2 at{mouse.position.x, screen.y - mouse.position.y};
        if (now - lastPress_ < kDoubleClickSeconds && glm::distance(at, lastPressAt_) < 8.0f) {
            DoubleTap(at, screen.x);
            // Forgets the press, so a third quick one starts a new pair: with presses at 1.0, 1.3
            // and 1.5 s, the second places a squadron and the third does not.
            lastPress_ = -10.0;
        } else {
            lastPress_ = now;
            lastPressAt_ = at;
        }
    }
    wasDown_ = down;
}

} // namespace vyr::menu
