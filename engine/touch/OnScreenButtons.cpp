#include "engine/touch/OnScreenButtons.h"

#include "engine/widgets/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void OnScreenButton::PointerDown(const Vector2&)
{
    pressed_ = true;
    Write(1.0f);
}

void OnScreenButton::PointerUp(const Vector2&)
{
    pressed_ = false;
    Write(0.0f);
}

void OnScreenButton::Draw(const Painter& painter) const
{
    const float r = std::min(rect.Size().x, rect.Size().y) * 0.5f;
    painter.FilledCircle(rect.Center(), r, pressed_ ? Vector4(1.0f, 1.0f, 1.0f, 0.55f) : Vector4(1.0f, 1.0f, 1.0f, 0.25f));
    if (!label.empty()) painter.CenteredText(rect.Center(), label, std::max(12.0f, r * 0.5f), Vector4(1.0f));
}

void OnScreenGunTrigger::PointerDown(const Vector2&)
{
    pressed_ = true;
    if (toggle) Write(1.0f);
}

void OnScreenDoubleTap::PointerDown(const Vector2&)
{
    pressed_ = true;
    if (lastTap > 0.0f)
        Write(1.0f);
    else
        lastTap = minTapInterval;
}

void OnScreenDoubleTap::Frame(float dt)
{
    if (std::isfinite(dt)) lastTap = std::max(0.0f, lastTap - std::max(dt, 0.0f));
}

} // namespace engine
