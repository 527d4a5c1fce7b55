#include "engine/touch/OnScreenThrottle.h"

#include "engine/widgets/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void OnScreenThrottle::Drag(const Vector2& p)
{
    const float h = rect.Size().y;
    if (!(h > 0.0f)) return;
    scrollbar = std::clamp((p.y - rect.min.y) / h, 0.0f, 1.0f);
}

void OnScreenThrottle::LateFrame()
{
    const float top = std::isfinite(noBoostMax) ? std::clamp(noBoostMax, 0.01f, 1.0f) : 0.8f;
    boosting = scrollbar >= 1.0f;
    if (!boosting) scrollbar = std::clamp(scrollbar, 0.0f, top);
    Write(std::clamp(scrollbar / top, 0.0f, 1.0f));
}

void OnScreenThrottle::Draw(const Painter& painter) const
{
    painter.FilledRect(rect, Vector4(1.0f, 1.0f, 1.0f, 0.15f));
    Rect fill = rect;
    fill.max.y = rect.min.y + rect.Size().y * scrollbar;
    painter.FilledRect(fill, boosting ? Vector4(1.0f, 0.4f, 0.2f, 0.5f) : Vector4(1.0f, 1.0f, 1.0f, 0.4f));
    const float y = rect.min.y + rect.Size().y * noBoostMax;
    painter.Line({rect.min.x, y}, {rect.max.x, y}, Vector4(1.0f, 1.0f, 1.0f, 0.7f), 2.0f);
}

} // namespace engine
