#include "engine/touch/OnScreenDragger.h"

#include "engine/widgets/Painter.h"

namespace engine {

void OnScreenDragger::PointerDown(const Vector2& p)
{
    pressed_ = true;
    previousPos = p;
}

void OnScreenDragger::Drag(const Vector2& p)
{
    Write((p - previousPos) * coefficient);
    previousPos = p;
    written_ = true;
}

void OnScreenDragger::PointerUp(const Vector2&)
{
    pressed_ = false;
    Write(Vector2(0.0f));
    written_ = false;
}

void OnScreenDragger::LateFrame()
{
    // The frame's actions have read the motion (the layer updates after the input).
    if (written_) Write(Vector2(0.0f));
    written_ = false;
}

void OnScreenDragger::Draw(const Painter& painter) const
{
    painter.FilledRect(rect, Vector4(1.0f, 1.0f, 1.0f, pressed_ ? 0.12f : 0.05f));
}

} // namespace engine
