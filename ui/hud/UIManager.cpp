/*
 * Builds the head-up display as one object tree and keeps it in step with the player's seat,
 * aircraft and current screen. Create makes the root and Build fills it; Start collects the
 * display elements, subscribes to seat and pause events and calls ResetInterface, which chooses
 * the visible screen and the indicator list. After that LateUpdate rewrites the text panels and
 * turns the dials. Other elements reach the screen size and scale through static methods that rely
 * on `instance`, set in Awake and cleared in OnDestroy.
 */
#include "ui/hud/UIManager.h"

#include "core/Features.h"
#include "core/ObjectData.h"
#include "core/TimeManager.h"
#include "aircraft/VyrAircraft.h"
#include "crew/CrewMember.h"
#include "game/Game.h"
#include "player/PlayerActions.h"
#include "player/PlayerManager.h"
#include "ui/Log.h"
#include "ui/UnitsConverter.h"
#include "ui/hud/AircraftMarker.h"
#include "ui/hud/CameraEditor.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/HudText.h"
#include "ui/hud/PhotoMode.h"
#include "ui/hud/PostProcessFX.h"
#include "ui/hud/StationElements.h"
#include "ui/hud/TrackingCrosshair.h"
#include "ui/hud/UIGauge.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/MessageList.h"
#include "engine/widgets/ScreenRect.h"
#include "engine/widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace vyr {

namespace {

using engine::Vector2;
using engine::Vector4;

// Reference pixels.
constexpr float kMargin = 28.0f;
constexpr float kReadoutFont = 30.0f;
constexpr float kReadoutWidth = 560.0f; // the title line of the longest type name fits
constexpr float kSystemsFont = 26.0f;
constexpr float kLogFont = 30.0f;
constexpr float kGaugeSize = 250.0f;
constexpr float kPanelPadding = 12.0f;
// m/s: the airspeed dial covers at least this much.
constexpr float kSpeedRange = 250.0f;

const Vector4 kTitleColor{1.0f, 0.9f, 0.55f, 1.0f};
const Vector4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kPanelColor{0.0f, 0.0f, 0.0f, 0.35f};

// Both anchors sit on one point, so `size` is the element's real size; where the anchors span the
// parent, sizeDelta is instead added to the parent's size.
engine::ScreenRect* Place(engine::SceneObject* o, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size)
{
    auto* r = o->AddComponent<engine::ScreenRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// A dark panel at the bottom-left corner `position` whose text child fills it less
// the padding.
engine::MessageList* Panel(engine::Scene& scene, engine::Transform* parent, const char* name, Vector2 position,
                           float width, float fontSize)
{
    engine::SceneObject* panel = scene.CreateObject(name, parent);
    Place(panel, {0.0f, 0.0f}, {0.0f, 0.0f}, position, {width, fontSize * 2.0f});
    panel->AddComponent<engine::Image>()->color = kPanelColor;
    engine::SceneObject* text = scene.CreateObject("Text", &panel->GetTransform());
    auto* r = text->AddComponent<engine::ScreenRect>();
    r->anchorMin = {0.0f, 0.0f};
    r->anchorMax = {1.0f, 1.0f};
    r->sizeDelta = {-2.0f * kPanelPadding, -2.0f * kPanelPadding};
    auto* lines = text->AddComponent<engine::MessageList>();
    lines->fontSize = fontSize;
    lines->color = kTextColor;
    return lines;
}

// The panel holding a text list follows the number of lines.
void FitPanel(engine::MessageList* lines)
{
    if (!lines) return;
    engine::Transform* panel = lines->GetTransform().Parent();
    auto* rect = panel ? panel->Object().GetComponent<engine::ScreenRect>() : nullptr;
    if (!rect) return;
    const int n = lines->LineCount();
    // An empty list hides its dark background. UpdateTexts keeps writing through its own pointer
    // to the list, so the panel comes back with the next line.
    panel->Object().SetActive(n > 0);
    // Three lines at size 30 give 3 × 30 × 1.15 + 24 = 127.5 reference pixels.
    rect->sizeDelta.y = float(n) * lines->fontSize * 1.15f + 2.0f * kPanelPadding;
}

// A round upper bound of a dial: five label steps of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or
// 8 × a power of ten.
float NiceMax(float value)
{
    if (!(value > 0.0f) || !std::isfinite(value)) return 100.0f;
    const float step = value / 5.0f;
    const float decade = std::pow(10.0f, std::floor(std::log10(step)));
    // 900 gives step 180 and decade 100; 2 is the first multiplier that reaches it, so the dial
    // ends at 1000. The 0.9999 lets a value that is already round, such as 250, keep its own bound
    // despite rounding errors.
    for (const float m : {1.0f, 1.2f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 10.0f})
        if (m * decade >= step * 0.9999f) return m * decade * 5.0f;
    return decade * 50.0f;
}

// Splits at line feeds; a trailing one adds no empty line, but two in a row do. The caller lends
// `scratch` so that its capacity is reused from line to line and frame to frame.
void AddLines(engine::MessageList& list, const std::string& block, std::string& scratch, const Vector4& color)
{
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        scratch.assign(block, start, end - start);
        list.AddLine(scratch, color);
        start = end + 1;
    }
}

// Every DynamicUI below `t`, inactive objects included.
void Collect(engine::Transform& t, std::vector<engine::Ref<DynamicUI>>& out)
{
    // Markers made before Start are in the list already through CreateMarker, so each element is
    // checked first; a duplicate would be reset twice.
    for (const auto& c : t.Object().Components())
        if (auto* d = dynamic_cast<DynamicUI*>(c.get()))
            if (std::none_of(out.begin(), out.end(), [d](const engine::Ref<DynamicUI>& r) { return r.Is(d); }))
                out.emplace_back(d);
    for (engine::Transform* child : t.Children()) Collect(*child, out);
}

} // namespace

UIManager* UIManager::Create(engine::Scene& scene)
{
    engine::SceneObject* root = scene.CreateObject("HUD");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {kReferenceWidth, kReferenceHeight};
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = 10;
    auto* rect = root->AddComponent<engine::ScreenRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* ui = root->AddComponent<UIManager>();
    ui->canvas_ = canvas;
    ui->screenRect_ = rect;
    ui->Build();
    return ui;
}

// Creates all the screens up front and keeps pointers to the parts that change; ResetInterface
// later activates the screen that belongs to Game::gameUI.
void UIManager::Build()
{
    engine::Scene& scene = GetScene();
    engine::Transform* root = &GetTransform();

    // What the pilot's body feels, under everything else on the screen.
    engine::SceneObject* effects = scene.CreateObject("Vision Effects", root);
    auto* fill = effects->AddComponent<engine::ScreenRect>();
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {1.0f, 1.0f};
    fill->sizeDelta = {0.0f, 0.0f};
    visionEffects = effects->AddComponent<PostProcessFX>();

    // The message log: always on, at the top in the middle.
    log = Object().AddComponent<Log>();
    log->newToBottom = true;
    engine::SceneObject* logObject = scene.CreateObject("Message Log", root);
    Place(logObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kMargin}, {900.0f, 300.0f});
    logLines = logObject->AddComponent<engine::MessageList>();
    logLines->fontSize = kLogFont;
    logLines->color = {1.0f, 1.0f, 0.85f, 1.0f};

    gameMenu = scene.CreateObject("Game", root);
    pauseMenu = scene.CreateObject("Pause Menu", root);
    camerasEditor = scene.CreateObject("Cameras Editor", root);
    photoMode = scene.CreateObject("Photo Mode", root);

    // Game screen: read-outs at the bottom left, the pilot's systems beside them and his
    // dials at the bottom right; sights and markers over the whole screen.
    engine::Transform* game = &gameMenu->GetTransform();
    indicators = Panel(scene, game, "Read-outs", {kMargin, kMargin}, kReadoutWidth, kReadoutFont);
    engine::SceneObject* pilot = scene.CreateObject("Pilot Instruments", game);
    pilot->AddComponent<StationSpecific>()->station = SeatInterface::Pilot;
    // x is 2 × 28 + 560 = 616, one margin right of the read-outs. The bombsight panel takes the
    // same place, which works because each hangs below a StationSpecific for a different seat.
    systems = Panel(scene, &pilot->GetTransform(), "Systems", {2.0f * kMargin + kReadoutWidth, kMargin}, 330.0f, kSystemsFont);
    engine::SceneObject* bombardier = scene.CreateObject("Bombardier Instruments", game);
    bombardier->AddComponent<StationSpecific>()->station = SeatInterface::Bombardier;
    bombsight = Panel(scene, &bombardier->GetTransform(), "Bombsight", {2.0f * kMargin + kReadoutWidth, kMargin}, 520.0f,
                      kSystemsFont);
    auto gauge = [&](const char* name, float x) {
        engine::SceneObject* o = scene.CreateObject(name, &pilot->GetTransform());
        // Anchored to the bottom-right corner, hence the negative x: the altimeter's right edge is
        // at −28 and the airspeed dial's at −306, leaving one margin between them.
        Place(o, {1.0f, 0.0f}, {1.0f, 0.0f}, {x, kMargin}, {kGaugeSize, kGaugeSize});
        return o->AddComponent<UIGauge>();
    };
    speedGauge = gauge("Airspeed", -2.0f * kMargin - kGaugeSize);
    altitudeGauge = gauge("Altimeter", -kMargin);
    scene.CreateObject("Crosshair", game)->AddComponent<Crosshair>();
    scene.CreateObject("Tracking Crosshair", game)->AddComponent<TrackingCrosshair>();
    // CreateMarker finds this object by its name; a rename must be made there too.
    scene.CreateObject("Markers", game);

    // Pause screen.
    engine::SceneObject* paused = scene.CreateObject("Paused", &pauseMenu->GetTransform());
    Place(paused, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 200.0f});
    auto* pausedText = paused->AddComponent<engine::Text>();
    pausedText->text = "PAUSED\nEsc: back to the game    Q: quit";
    pausedText->fontSize = 44.0f;
    pausedText->alignment = engine::Text::Alignment::MiddleCenter;

    // Cameras editor: every aircraft's marker with its squadron and place, and the panel.
    scene.CreateObject("Markers", &camerasEditor->GetTransform());
    for (engine::SceneObject* screen : {camerasEditor, photoMode}) {
        auto* whole = screen->AddComponent<engine::ScreenRect>();
        whole->anchorMin = {0.0f, 0.0f};
        whole->anchorMax = {1.0f, 1.0f};
        whole->sizeDelta = {0.0f, 0.0f};
    }
    cameraEditor = camerasEditor->AddComponent<CameraEditor>();
    cameraEditor->Build();
    photo = photoMode->AddComponent<PhotoMode>();
    photo->Build();

    // The gunner's list starts with these entries off, and the bombardier's is a copy with `ias`
    // back on. Start later runs ReadSettings on all three lists.
    gunnerIndicators = IndicatorsList();
    gunnerIndicators.ias = gunnerIndicators.roc = gunnerIndicators.thr = gunnerIndicators.ammo = false;
    gunnerIndicators.gfr = gunnerIndicators.temp = false;
    bomberIndicators = gunnerIndicators;
    bomberIndicators.ias = true;
}

// Reached through the VyrAircraft::createMarker hook set in Awake. An aircraft gets one marker on
// the game screen and one in the cameras editor, told apart by Init's second argument.
void UIManager::CreateMarker(VyrAircraft& aircraft)
{
    for (engine::SceneObject* screen : {gameMenu, camerasEditor}) {
        if (!screen) continue;
        engine::Transform* markers = nullptr;
        for (engine::Transform* child : screen->GetTransform().Children())
            if (child->Object().Name() == "Markers") markers = child;
        engine::SceneObject* o = GetScene().CreateObject("Marker", markers ? markers : &screen->GetTransform());
        auto* marker = o->AddComponent<AircraftMarker>();
        marker->Init(aircraft, screen == camerasEditor);
        dynamicUis.emplace_back(marker);
        // Before Start has subscribed, its own ResetInterface call will reset this marker with the
        // rest; afterwards a late one must be reset here.
        if (subscribed_) marker->ResetProperties();
    }
}

void UIManager::SetPause(bool pause)
{
    TimeManager::SetPause(pause, Game::gameUI);
}

// Brings the whole display in line with the player's seat and the current screen. It runs at Start
// and on seat change and pause events, so whatever depends on those belongs here.
void UIManager::ResetInterface()
{
    seatInterface = PlayerManager::seatInterface;
    crew = PlayerManager::Crew();
    std::erase_if(dynamicUis, [](const engine::Ref<DynamicUI>& r) { return !r; });
    // ResetProperties must not create markers: adding to dynamicUis here could invalidate the
    // loop's iterators.
    for (const auto& ref : dynamicUis)
        if (DynamicUI* d = ref.Get()) d->ResetProperties();
    switch (seatInterface) {
    case SeatInterface::Bombardier: currentIndicator = &bomberIndicators; break;
    case SeatInterface::Gunner: currentIndicator = &gunnerIndicators; break;
    case SeatInterface::Pilot: currentIndicator = &pilotIndicators; break;
    // With no list, UpdateTexts shows only the title lines.
    default: currentIndicator = nullptr; break;
    }
    const std::pair<engine::SceneObject*, Game::GameUI> screens[] = {{gameMenu, Game::GameUI::Game},
                                                                      {pauseMenu, Game::GameUI::PauseMenu},
                                                                      {camerasEditor, Game::GameUI::CamerasEditor},
                                                                      {photoMode, Game::GameUI::PhotoMode}};
    for (const auto& [screen, which] : screens)
        if (screen) screen->SetActive(Game::gameUI == which);
    ConfigureGauges();
}

void UIManager::ToggleHidden()
{
    const engine::SettingsStore* store = Features::Store();
    // Hiding needs a nonzero HideUI setting; when it is zero or there is no store, the call brings
    // a hidden display back.
    hidden = store && store->GetInt("HideUI", 0) != 0 ? !hidden : false;
    if (canvas_) canvas_->SetEnabled(!hidden);
}

Vector2 UIManager::ScreenSize()
{
    if (instance && instance->screenRect_) {
        const Vector2 s = instance->screenRect_->LastRect().Size();
        // Until the rectangle has been laid out to at least a pixel each way, the general screen
        // size is used.
        if (s.x >= 1.0f && s.y >= 1.0f) return s;
    }
    return Features::ScreenSize();
}

// A point at x = 960 on a 1920-pixel screen moves to 640 when drawn at 1280. The floor of 1 keeps
// the division from meeting zero.
Vector2 UIManager::OnDrawnScreen(const Vector2& point, const engine::WidgetDrawContext& context)
{
    // Elements measure against the display's screen in their late update; the drawing
    // may be on another size for one frame (a resize): the point keeps its fraction.
    return point * (context.rect.Size() / glm::max(ScreenSize(), Vector2(1.0f)));
}

float UIManager::Scale()
{
    const Vector2 s = ScreenSize();
    return instance && instance->canvas_ ? instance->canvas_->ScaleFor(s) : s.y / kReferenceHeight;
}

engine::Camera* UIManager::ViewCamera(const engine::Scene& scene)
{
    return engine::Camera::Main(scene);
}

std::string UIManager::Title(const VyrAircraft* aircraft, const CrewMember* member)
{
    // Tested first: without a crew member the aircraft doesn't matter.
    if (!member) return "No aircraft to fly";
    if (!aircraft) return "Under the parachute";
    std::string out = aircraft->card.completeName;
    hud::AppendPlace(out, aircraft->squadronId, aircraft->placeInSquad, "  -  Squadron ", ", leader", ", wing ");
    // Parked, flying, landed … and, once lost, why: "destroyed (ground impact)".
    out += '\n';
    out += VyrAircraft::StateName(aircraft->State());
    if (aircraft->destroyed && !aircraft->lossCause.empty()) {
        out += " (";
        out += aircraft->lossCause;
        out += ')';
    }
    return out;
}

void UIManager::Awake()
{
    // The static pointer and hooks refer to this object from here on, so OnDestroy has to clear
    // them. A second manager would take them over, which OnDestroy checks for.
    instance = this;
    VyrAircraft::createMarker = [this](VyrAircraft& a) { CreateMarker(a); };
    PlayerActions::toggleHideUI = [this] { ToggleHidden(); };
}

void UIManager::Start()
{
    const engine::SettingsStore* store = Features::Store();
    // A missing store counts as TiltInput switched on. The pause comes before Subscribe, so it
    // doesn't reach ResetInterface through the event; the direct call at the end covers it.
    if (tiltSteering && (!store || store->GetInt("TiltInput", 1) == 1)) TimeManager::SetPause(true, Game::GameUI::Game);
    Collect(GetTransform(), dynamicUis);
    for (IndicatorsList* list : {&pilotIndicators, &gunnerIndicators, &bomberIndicators}) list->ReadSettings(store);
    Subscribe();
    ResetInterface();
}

void UIManager::Subscribe()
{
    // A second subscription would overwrite the handles, and the first pair could no longer be
    // removed while its lambdas still pointed at this object.
    if (subscribed_) return;
    seatHandle_ = PlayerManager::OnSeatChangeEvent.Subscribe([this] { ResetInterface(); });
    pauseHandle_ = TimeManager::OnPauseEvent.Subscribe([this] { ResetInterface(); });
    subscribed_ = true;
}

void UIManager::Unsubscribe()
{
    if (!subscribed_) return;
    PlayerManager::OnSeatChangeEvent.Unsubscribe(seatHandle_);
    TimeManager::OnPauseEvent.Unsubscribe(pauseHandle_);
    subscribed_ = false;
}

void UIManager::ConfigureGauges()
{
    const int speedOption = UnitsConverter::speed.currentOption, altitudeOption = UnitsConverter::altitude.currentOption;
    // Markings are rebuilt only when the unit option differs from the one last built for, as
    // ResetInterface calls this on every reset.
    if (speedGauge && speedOption != gaugeSpeedOption_) {
        gaugeSpeedOption_ = speedOption;
        // NiceMax rounds to five label steps, which fits the gauge's defaults: 50 markings with
        // every tenth labelled. With a multiplier of 3.6, 250 m/s becomes 900 and the dial ends at
        // 1000.
        speedGauge->maxValue = NiceMax(kSpeedRange * UnitsConverter::speed.Multiplier());
        speedGauge->title = "IAS " + UnitsConverter::speed.Symbol();
        speedGauge->BuildMarkings();
    }
    if (altitudeGauge && altitudeOption != gaugeAltitudeOption_) {
        gaugeAltitudeOption_ = altitudeOption;
        // One turn of the needle is 1,000 units; the labels count hundreds.
        altitudeGauge->maxValue = 10.0f;
        // Each marking is worth 20 units, and every fifth one carries a label: 0, 1, … 10.
        altitudeGauge->markings = 50;
        altitudeGauge->labeledMarkingsRate = 5;
        altitudeGauge->title = "ALT x100 " + UnitsConverter::altitude.Symbol();
        altitudeGauge->BuildMarkings();
    }
}

void UIManager::UpdateGauges(const VyrAircraft& aircraft)
{
    ObjectData* data = aircraft.data;
    // Without data the needles keep their last angle.
    if (!data) return;
    if (speedGauge) speedGauge->SetIndicatorValue(data->ias.Get() * UnitsConverter::speed.Multiplier());
    if (altitudeGauge) {
        const float shown = data->altitude.Get() * UnitsConverter::altitude.Multiplier();
        // Converted first, then wrapped: 3450 leaves 450 and reads 4.5. Heights below zero, and
        // ones that aren't finite, read 0.
        altitudeGauge->SetIndicatorValue(std::isfinite(shown) ? std::fmod(std::max(0.0f, shown), 1000.0f) / 100.0f : 0.0f);
    }
}

// Refills each text block from scratch. A panel that doesn't apply to the seat is cleared and left
// empty, and FitPanel then hides it.
void UIManager::UpdateTexts()
{
    const VyrAircraft* aircraft = PlayerManager::Aircraft();
    const CrewMember* member = PlayerManager::Crew();
    if (indicators) {
        indicators->Clear();
        AddLines(*indicators, Title(aircraft, member), line_, kTitleColor);
        if (currentIndicator && aircraft)
            AddLines(*indicators, currentIndicator->Text(*aircraft), line_, kTextColor);
        FitPanel(indicators);
    }
    if (systems) {
        systems->Clear();
        // `seatInterface` is the copy taken by ResetInterface, where currentIndicator is chosen
        // too, so the panels change seat together.
        if (aircraft && seatInterface == SeatInterface::Pilot) AddLines(*systems, systemsReadout.Text(*aircraft), line_, kTextColor);
        FitPanel(systems);
    }
    if (bombsight) {
        bombsight->Clear();
        if (aircraft && seatInterface == SeatInterface::Bombardier)
            AddLines(*bombsight, bombsightReadout.Text(*aircraft), line_, kTextColor);
        FitPanel(bombsight);
    }
    if (logLines && log) {
        logLines->SetFromBlock(log->Text());
        logLines->alpha = log->Alpha();
    }
}

void UIManager::LateUpdate()
{
    UpdateTexts();
    // Without an aircraft the dials aren't updated; StationSpecific is inactive in that case.
    if (const VyrAircraft* aircraft = PlayerManager::Aircraft()) UpdateGauges(*aircraft);
}

void UIManager::OnDestroy()
{
    // The event handlers belong to this object and go in any case; the static hooks go only if no
    // newer manager has replaced them, or its display would lose them.
    Unsubscribe();
    if (instance != this) return;
    instance = nullptr;
    VyrAircraft::createMarker = nullptr;
    PlayerActions::toggleHideUI = nullptr;
}

} // namespace vyr
