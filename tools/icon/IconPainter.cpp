#include "tools/icon/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace vyr::tools {
namespace {

// A colour with straight (not premultiplied) alpha, components 0…1.
struct Colour {
    float r, g, b, a;
};

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kSkyTop{0.55f, 0.74f, 0.92f, 1};
constexpr Colour kSkyLow{0.16f, 0.33f, 0.58f, 1};
constexpr Colour kRim{0.09f, 0.17f, 0.30f, 1};
constexpr Colour kAirframe{0.27f, 0.31f, 0.24f, 1};
constexpr Colour kCanopy{0.72f, 0.80f, 0.84f, 1};
constexpr Colour kRoundelBlue{0.12f, 0.20f, 0.45f, 1};
constexpr Colour kRoundelWhite{0.95f, 0.95f, 0.93f, 1};
constexpr Colour kRoundelRed{0.70f, 0.12f, 0.10f, 1};
constexpr Colour kPropeller{0.10f, 0.10f, 0.10f, 1};

constexpr float kPi = 3.14159265f;
constexpr float kHeading = 40.0f * kPi / 180.0f; // nose towards the upper right

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// An elliptical wing of half span `span` whose chord `chord` at the root shrinks like
// an ellipse towards the tips, its quarter-chord line straight at y = `y` (x across, y
// forward, in the aircraft's frame).
bool InWing(float x, float y, float span, float chord, float yQuarter)
{
    if (std::abs(x) >= span) return false;
    const float c = chord * std::sqrt(1.0f - (x / span) * (x / span));
    return y < yQuarter + 0.25f * c && y > yQuarter - 0.75f * c;
}

// The colour of the aircraft at (x, y) in its own frame, or clear.
Colour Aircraft(float x, float y)
{
    // Propeller blades and spinner ahead of the nose.
    if (std::abs(y - 0.60f) < 0.016f && std::abs(x) < 0.23f) return kPropeller;
    if (y > 0.52f && x * x / (0.045f * 0.045f) + (y - 0.56f) * (y - 0.56f) / (0.06f * 0.06f) < 1.0f) return kPropeller;
    // Roundels: blue, white, red from the outside in.
    for (const float side : {-1.0f, 1.0f}) {
        const float d = std::hypot(x - side * 0.46f, y - 0.07f);
        if (d < 0.030f) return kRoundelRed;
        if (d < 0.055f) return kRoundelWhite;
        if (d < 0.085f) return kRoundelBlue;
    }
    // Canopy over the wing root.
    if (x * x / (0.038f * 0.038f) + (y - 0.17f) * (y - 0.17f) / (0.10f * 0.10f) < 1.0f) return kCanopy;
    // Fuselage: rounded at the nose, tapering to the tail.
    if (y > -0.62f && y < 0.52f) {
        const float t = (y + 0.62f) / 1.14f;                        // 0 at the tail, 1 at the nose
        const float halfWidth = 0.025f + 0.06f * std::sqrt(std::clamp(t * 1.6f, 0.0f, 1.0f));
        if (std::abs(x) < halfWidth) return kAirframe;
    }
    if (InWing(x, y, 0.80f, 0.34f, 0.12f)) return kAirframe;
    if (InWing(x, y, 0.27f, 0.15f, -0.50f)) return kAirframe;
    return kClear;
}

// The icon's colour at (u, v): the picture's centre at 0, its edges at ±1, v up.
Colour Sample(float u, float v)
{
    const float r = std::hypot(u, v);
    if (r > 0.98f) return kClear;
    const Colour sky = r > 0.92f ? kRim : Mix(kSkyLow, kSkyTop, 0.5f + 0.5f * v);
    // Into the aircraft's frame: turned so its nose points along the heading.
    const float c = std::cos(kHeading), s = std::sin(kHeading);
    const float scale = 1.08f;
    const float x = (u * c - v * s) * scale, y = (u * s + v * c) * scale;
    const Colour plane = Aircraft(x, y);
    return plane.a > 0 ? plane : sky;
}

} // namespace

engine::Bitmap PaintIcon(int size)
{
    size = std::max(size, 1);
    engine::Bitmap icon(size, size, 0);
    constexpr int kSamples = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Averaged with premultiplied alpha, so clear samples darken nothing.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = 2.0f * (px + (sx + 0.5f) / kSamples) / size - 1.0f;
                    const float v = 1.0f - 2.0f * (py + (sy + 0.5f) / kSamples) / size;
                    const Colour c = Sample(u, v);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            const auto byte = [](float x) { return uint8_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
            const float n = kSamples * kSamples;
            icon.Set(px, py, a > 0 ? glm::u8vec4(byte(r / a), byte(g / a), byte(b / a), byte(a / n))
                                   : glm::u8vec4(0, 0, 0, 0));
        }
    return icon;
}

} // namespace vyr::tools
