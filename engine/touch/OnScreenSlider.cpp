#include "engine/touch/OnScreenSlider.h"

#include "engine/widgets/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const Vector4 kRing(1.0f, 1.0f, 1.0f, 0.35f);
const Vector4 kKnob(1.0f, 1.0f, 1.0f, 0.6f);
} // namespace

void OnScreenSlider::Layout(const Vector2& screen)
{
    const Vector2 oldStart = m_StartPos;
    OnScreenControl::Layout(screen);
    m_StartPos = rect.Center();
    if (!placed_) {
        knob = m_StartPos + Axis() * std::clamp(startValue, -1.0f, 1.0f) * m_MovementRange;
        placed_ = true;
    } else {
        knob += m_StartPos - oldStart;
    }
}

void OnScreenSlider::Drag(const Vector2& p)
{
    if (!(m_MovementRange > 0.0f)) return;
    const float d = std::clamp(glm::dot(p - m_StartPos, Axis()), -m_MovementRange, m_MovementRange);
    knob = m_StartPos + Axis() * d;
    Write(d / m_MovementRange);
}

void OnScreenSlider::PointerUp(const Vector2&)
{
    pressed_ = false;
    if (!reset) return;
    knob = m_StartPos;
    Write(0.0f);
}

void OnScreenSlider::Draw(const Painter& painter) const
{
    const Vector2 a = m_StartPos - Axis() * m_MovementRange, b = m_StartPos + Axis() * m_MovementRange;
    painter.Line(a, b, kRing, 6.0f);
    painter.FilledCircle(knob, 18.0f, kKnob);
}

void OnScreenStick::Layout(const Vector2& screen)
{
    OnScreenControl::Layout(screen);
    m_StartPos = rect.Center();
    if (rangeFromRect) m_MovementRange = std::max(1.0f, 0.5f * std::min(rect.Size().x, rect.Size().y));
    if (!pressed_) knob = m_StartPos;
}

void OnScreenStick::Drag(const Vector2& p)
{
    if (!(m_MovementRange > 0.0f)) return;
    Vector2 d = p - m_StartPos;
    const float len = glm::length(d);
    if (len > m_MovementRange) d *= m_MovementRange / len;
    knob = m_StartPos + d;
    Write(d / m_MovementRange);
}

void OnScreenStick::PointerUp(const Vector2&)
{
    pressed_ = false;
    knob = m_StartPos;
    Write(Vector2(0.0f));
}

void OnScreenStick::Draw(const Painter& painter) const
{
    painter.Circle(m_StartPos, m_MovementRange, kRing, 3.0f);
    painter.FilledCircle(knob, m_MovementRange * 0.3f, kKnob);
}

} // namespace engine
