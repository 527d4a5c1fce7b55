#include "aircraft/AircraftPaint.h"

#include "aircraft/AircraftLook.h"

#include "engine/math/Scalar.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vyr {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Marking = AircraftShape::Marking;

namespace {

uint32_t Hash(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Value(int x, int y, int seed) { return float(Hash(x, y, seed) & 0xFFFFu) / 65535.0f; }

// Smooth value noise 0…1.
float Noise(float x, float y, int seed)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Value(ix, iy, seed), b = Value(ix + 1, iy, seed), c = Value(ix, iy + 1, seed),
                d = Value(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fractal(float x, float y, int seed)
{
    return 0.6f * Noise(x, y, seed) + 0.3f * Noise(2.1f * x, 2.1f * y, seed + 17) + 0.1f * Noise(4.3f * x, 4.3f * y, seed + 31);
}

// Which of the upper colours a point of the upper surfaces wears.
Vector4 Camouflage(const AircraftShape::Paint& p, float a, float b, int seed)
{
    const size_t n = p.upper.size();
    if (n <= 1 || p.pattern == AircraftShape::Paint::Pattern::Plain || p.pattern == AircraftShape::Paint::Pattern::Mottle)
        return p.upper.front();
    const float s = std::max(p.patternScale, 0.1f);
    if (p.pattern == AircraftShape::Paint::Pattern::Splinter) {
        // Angular patches: cells of a sheared grid, each a colour.
        const float u = (a * 0.87f + b * 0.5f) / s, v = (b * 0.87f - a * 0.5f + 0.4f * u) / (0.7f * s);
        return p.upper[Hash(int(std::floor(u)), int(std::floor(v)), seed) % n];
    }
    const float f = Fractal(a / s, b / s, seed);
    return p.upper[std::min(n - 1, size_t(engine::Clamp01((f - 0.2f) / 0.6f) * float(n)))];
}

Vector4 Mix(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

// A 5 × 7 block font for the squadron codes: bit (row × 5 + column), row 0 on top.
uint64_t Glyph(char ch)
{
    struct Entry {
        char ch;
        uint64_t bits;
    };
    static constexpr Entry kFont[] = {
        {'A', 0x4631FC62Eull},
        {'B', 0x3E317C62Full},
        {'C', 0x3A210862Eull},
        {'D', 0x3E318C62Full},
        {'E', 0x7C217843Full},
        {'F', 0x04217843Full},
        {'G', 0x7A31E862Eull},
        {'H', 0x4631FC631ull},
        {'I', 0x38842108Eull},
        {'J', 0x19284211Cull},
        {'K', 0x452519531ull},
        {'L', 0x7C2108421ull},
        {'M', 0x4631AD771ull},
        {'N', 0x4639ACE31ull},
        {'O', 0x3A318C62Eull},
        {'P', 0x04217C62Full},
        {'Q', 0x59358C62Eull},
        {'R', 0x45257C62Full},
        {'S', 0x3E107043Eull},
        {'T', 0x10842109Full},
        {'U', 0x3A318C631ull},
        {'V', 0x11518C631ull},
        {'W', 0x2AB5AC631ull},
        {'X', 0x462A22A31ull},
        {'Y', 0x108422A31ull},
        {'Z', 0x7C222221Full},
        {'0', 0x3A33AE62Eull},
        {'1', 0x3884210C4ull},
        {'2', 0x7C444422Eull},
        {'3', 0x3A304111Full},
        {'4', 0x211F4A988ull},
        {'5', 0x3A3083C3Full},
        {'6', 0x3A317844Cull},
        {'7', 0x08422221Full},
        {'8', 0x3A317462Eull},
        {'9', 0x1910F462Eull},
        {'-', 0x0000F8000ull}
    };
    for (const Entry& e : kFont)
        if (e.ch == ch) return e.bits;
    return 0; // a space, or a character the font has not
}

// Letters reading along +s (m from the text's middle), y up; size the letters' height.
bool LetterAt(const std::string& text, float size, float s, float y)
{
    const float cell = size / 7.0f;
    const int n = int(text.size());
    const float width = cell * float(6 * n - 1);
    const int col = int(std::floor((s + 0.5f * width) / cell));
    const int row = int(std::floor((0.5f * size - y) / cell));
    if (col < 0 || row < 0 || row > 6 || col >= 6 * n) return false;
    const int c = col % 6;
    if (c == 5) return false;
    const char ch = text[size_t(col / 6)];
    return (Glyph(ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch) >> (row * 5 + c)) & 1u;
}

// The insignia's colour at offset d (m) from its centre, or alpha 0 outside; letters
// read toward +d.x.
Vector4 InsigniaAt(const Marking& m, Vector2 d)
{
    const auto& c = m.colors;
    auto col = [&](size_t i) { return c.empty() ? Vector4(1.0f) : c[std::min(i, c.size() - 1)]; };
    const float R = 0.5f * m.size;
    const float r = std::hypot(d.x, d.y);
    switch (m.kind) {
    case Marking::Kind::Roundel: {
        if (r > R) return Vector4(0.0f);
        const size_t rings = std::max<size_t>(c.size(), 1);
        return col(std::min(rings - 1, size_t((1.0f - r / R) * float(rings))));
    }
    case Marking::Kind::Star: {
        // A blue disc with a white five-pointed star, white bars with a blue edge either side.
        const float bar = 0.5f * R;
        if (std::fabs(d.y) < bar * 0.5f && std::fabs(d.x) < 2.0f * R && r > R * 0.9f) {
            const bool edge = std::fabs(d.y) > bar * 0.5f - 0.06f * R || std::fabs(d.x) > 2.0f * R - 0.08f * R;
            return edge ? col(0) : col(1);
        }
        if (r > R) return Vector4(0.0f);
        const float ang = std::atan2(d.x, d.y);
        const float k = 2.0f * engine::kPi / 5.0f;
        const float a = std::fmod(std::fabs(ang) + k * 0.5f, k) - k * 0.5f;
        const float o = 0.95f * R, i = 0.38f * o, half = k * 0.5f;
        // The straight edge from a point (radius o) to the notch beside it (radius i).
        const float phi = std::fabs(a);
        const float edge = o * i * std::sin(half) / (i * std::sin(half) * std::cos(phi) - (i * std::cos(half) - o) * std::sin(phi));
        return r < edge ? col(1) : col(0);
    }
    case Marking::Kind::Cross: {
        // A black cross with white borders.
        const float arm = 0.2f * R;
        const bool inX = std::fabs(d.x) < R && std::fabs(d.y) < arm, inY = std::fabs(d.y) < R && std::fabs(d.x) < arm;
        if (!inX && !inY) return Vector4(0.0f);
        const float inner = 0.45f;
        const bool black = (std::fabs(d.x) < R * 0.8f && std::fabs(d.y) < arm * inner) ||
                           (std::fabs(d.y) < R * 0.8f && std::fabs(d.x) < arm * inner);
        const bool white = (std::fabs(d.x) < arm && std::fabs(d.y) < R) || (std::fabs(d.y) < arm && std::fabs(d.x) < R);
        return black ? col(1) : (white ? col(0) : Vector4(0.0f));
    }
    case Marking::Kind::Bar: {
        // Upright bands across, size the height; as wide as high × 0.8.
        const float w = 0.8f * m.size;
        if (std::fabs(d.x) > 0.5f * w || std::fabs(d.y) > R) return Vector4(0.0f);
        const size_t bands = std::max<size_t>(c.size(), 1);
        return col(std::min(bands - 1, size_t((d.x / w + 0.5f) * float(bands))));
    }
    case Marking::Kind::Letters: return LetterAt(m.text, m.size, d.x, d.y) ? col(0) : Vector4(0.0f);
    }
    return Vector4(0.0f);
}

} // namespace

std::shared_ptr<engine::Texture> AircraftPaint::Generate(const AircraftShape::Paint& p, const Vector3& min,
                                                         const Vector3& max, const std::string& name)
{
    const int n = kSize;
    engine::Bitmap bmp(n, n, 0xFFFFFFFFu);
    const Vector3 size = glm::max(max - min, Vector3(1e-3f));
    const Vector4 line(0.0f, 0.0f, 0.0f, 0.14f);
    for (int py = 0; py < n; ++py) {
        // Texture coordinates start at the picture's bottom left.
        const float v = 1.0f - (float(py) + 0.5f) / float(n);
        for (int px = 0; px < n; ++px) {
            const float u = (float(px) + 0.5f) / float(n);
            const int view = (u < 0.5f ? 0 : 1) + (v < 0.5f ? 0 : 2);
            const float lu = std::fmod(u, 0.5f), lv = std::fmod(v, 0.5f);
            Vector4 c(1.0f);
            Vector2 at(0.0f); // the marking plane's coordinates
            float lineA = 0.0f, lineB = 0.0f, lineScaleA = 1.0f, lineScaleB = 1.0f;
            if (view <= 1) {
                const float x = min.x + (lu - 0.01f) / 0.48f * size.x;
                const float z = max.z - (lv - 0.01f) / 0.48f * size.z;
                at = {x, z};
                c = view == 0 ? Camouflage(p, x, z, p.seed) : p.under;
                if (view == 0 && p.antiGlare.a > 0.0f && z < p.antiGlareTo && z > p.antiGlareFrom && std::fabs(x) < 0.3f)
                    c = p.antiGlare;
                lineA = z / 0.9f;
                lineB = x / 1.1f;
                lineScaleA = size.z / 0.9f;
                lineScaleB = size.x / 1.1f;
            } else {
                const float fit = (lv - 0.05f) / 0.9f;
                if (fit < 0.0f) {
                    bmp.Set(px, py, {255, 255, 255, 255});
                    continue;
                }
                const float z = max.z - (lu - 0.01f) / 0.48f * size.z;
                const float y = max.y - (fit - 0.01f) / 0.48f * size.y;
                at = {z, y};
                if (y < p.demarcation) {
                    c = p.under;
                } else if (p.pattern == AircraftShape::Paint::Pattern::Mottle) {
                    // Sides mottled in the upper colours over the underside's.
                    const float f = Fractal(z / 0.35f, y / 0.35f, p.seed + 5);
                    c = f > 0.58f ? p.upper[Hash(int(z * 3.0f), int(y * 3.0f), p.seed) % p.upper.size()] : p.under;
                    if (y > p.demarcation + 0.5f * (max.y - p.demarcation)) c = Camouflage(p, z, y * 2.0f, p.seed + 3);
                } else {
                    c = Camouflage(p, z, y * 2.0f + (view == 2 ? 0.0f : 7.0f), p.seed + 3);
                }
                if (p.antiGlare.a > 0.0f && z < p.antiGlareTo && z > p.antiGlareFrom && y > 0.25f) c = p.antiGlare;
                lineA = z / 0.9f;
                lineScaleA = size.z / 0.9f;
                lineB = 1e3f;
            }
            // Panel lines: a darker texel where a station or span line crosses.
            const float texA = float(n) * 0.48f * 0.5f / std::max(lineScaleA, 1e-3f);
            const float texB = float(n) * 0.48f * 0.5f / std::max(lineScaleB, 1e-3f);
            auto near = [](float a, float texels) { return std::fabs(a - std::round(a)) * texels < 0.6f; };
            if (near(lineA, texA) || (lineB < 1e2f && near(lineB, texB))) c = Mix(c, Vector4(0.0f, 0.0f, 0.0f, 1.0f), line.a);
            for (const Marking& m : p.markings) {
                const bool side = m.view == Marking::View::Side;
                if (side != (view >= 2)) continue;
                if (!side && (m.view == Marking::View::Top) != (view == 0)) continue;
                Vector2 d = at - m.at;
                if (!side && m.mirror && at.x < 0.0f) d = Vector2(-at.x - m.at.x, at.y - m.at.y);
                // Facing the left side one reads aft, facing the right side forward.
                if (side && m.kind == Marking::Kind::Letters && view == 2) d.x = -d.x;
                const Vector4 mc = InsigniaAt(m, d);
                if (mc.a > 0.0f) c = Mix(c, Vector4(mc.r, mc.g, mc.b, 1.0f), mc.a);
            }
            auto b8 = [](float x) { return uint8_t(std::lround(engine::Clamp01(x) * 255.0f)); };
            bmp.Set(px, py, {b8(c.r), b8(c.g), b8(c.b), 255});
        }
    }
    auto tex = std::make_shared<engine::Texture>(std::move(bmp), name + " paint");
    tex->wrap = engine::Texture::Wrap::Clamp;
    return tex;
}

} // namespace vyr
