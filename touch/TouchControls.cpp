#include "touch/TouchControls.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/touch/OnScreenButtons.h"
#include "engine/touch/OnScreenDragger.h"
#include "engine/touch/OnScreenSlider.h"
#include "engine/touch/OnScreenThrottle.h"
#include "engine/touch/TiltInput.h"
#include "engine/touch/TouchOverlay.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ScreenRect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vyr {

namespace {

template <typename T>
T* Place(engine::TouchLayer& layer, engine::VirtualInputDevice& device, const char* path, engine::Rect area)
{
    auto c = std::make_unique<T>();
    c->m_ControlPath = path;
    c->area = area;
    std::string error;
    if (!c->Bind(device, error)) std::fprintf(stderr, "vyr: %s\n", error.c_str());
    return layer.Add(std::move(c));
}

engine::OnScreenButton* Button(engine::TouchLayer& layer, engine::VirtualInputDevice& device, const char* path,
                               engine::Rect area, const char* label)
{
    auto* b = Place<engine::OnScreenButton>(layer, device, path, area);
    b->label = label;
    return b;
}

} // namespace

TouchControls* TouchControls::Create(engine::Scene& scene, engine::InputSystem& input, const engine::SettingsStore* store,
                                     const engine::Vector2& screen)
{
    engine::SceneObject* root = scene.CreateObject("Touch Controls");
    root->AddComponent<engine::Canvas>()->sortingOrder = 10;
    auto* rect = root->AddComponent<engine::ScreenRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* self = root->AddComponent<TouchControls>();
    self->input_ = &input;
    engine::TouchLayer& l = self->layer;
    l.SetScreenSize(screen);
    engine::VirtualInputDevice& v = input.Virtual();

    // Behind everything: the camera pad.
    self->camera = Place<engine::OnScreenDragger>(l, v, "<Mouse>/delta", {{0.25f, 0.22f}, {0.68f, 0.78f}});
    if (store) {
        const float look = store->GetFloat("TouchSensitivity", 1.0f);
        self->camera->coefficient = (std::isfinite(look) ? std::clamp(look, 0.1f, 5.0f) : 1.0f) *
                                    (store->GetInt("InvertTouch", 0) == 1 ? -1.0f : 1.0f);
    }
    self->throttle = Place<engine::OnScreenThrottle>(l, v, "<Gamepad>/leftTrigger", {{0.02f, 0.32f}, {0.07f, 0.88f}});
    self->throttle->noBoostMax = 0.85f;
    Place<engine::OnScreenThrottleBoost>(l, v, "<Keyboard>/m", {})->throttle = self->throttle;
    self->fire = Place<engine::OnScreenGunTrigger>(l, v, "<Gamepad>/rightTrigger", {{0.85f, 0.68f}, {0.97f, 0.88f}});
    self->fire->label = "FIRE";
    self->guns = Button(l, v, "<Gamepad>/buttonWest", {{0.73f, 0.70f}, {0.83f, 0.86f}}, "GUNS");
    self->engines = Button(l, v, "<Gamepad>/buttonEast", {{0.12f, 0.84f}, {0.18f, 0.96f}}, "ENG");
    self->gear = Button(l, v, "<Gamepad>/buttonNorth", {{0.20f, 0.84f}, {0.26f, 0.96f}}, "GEAR");
    self->flapsDown = Button(l, v, "<Keyboard>/v", {{0.28f, 0.84f}, {0.34f, 0.96f}}, "FLAP+");
    self->flapsUp = Button(l, v, "<Keyboard>/f", {{0.36f, 0.84f}, {0.42f, 0.96f}}, "FLAP-");

    const bool tilt = store && store->GetInt("TiltInput", 1) == 1 && input.Devices().HasAccelerometer();
    if (tilt) {
        auto* t = Place<engine::TiltInput>(l, v, "<Gamepad>/rightStick", {});
        std::string problems;
        t->ReadSettings(*store, problems);
        if (!problems.empty()) std::fprintf(stderr, "vyr: %s\n", problems.c_str());
        t->Recalibrate(input.Acceleration());
        l.tilt = t;
    } else {
        self->stick = Place<engine::OnScreenStick>(l, v, "<Gamepad>/rightStick", {{0.74f, 0.24f}, {0.96f, 0.64f}});
        self->stick->rangeFromRect = true;
        self->stick->Layout(screen);
    }
    root->AddComponent<engine::TouchOverlay>()->layer = &l;
    return self;
}

void TouchControls::Update()
{
    layer.Update(GetScene().GetTime().unscaledDeltaTime, input_ ? &input_->Devices() : nullptr);
}

void TouchControls::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

} // namespace vyr
