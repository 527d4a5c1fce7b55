#include "crew/ai/Noise.h"

#include <cmath>
#include <cstdint>

namespace vyr {

namespace {

/// A gradient direction per lattice corner from an integer hash.
void Gradient(int32_t ix, int32_t iy, float& gx, float& gy)
{
    uint32_t h = uint32_t(ix) * 0x8da6b343u ^ uint32_t(iy) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const float a = float(h & 0xffffu) * (6.2831853f / 65536.0f);
    gx = std::cos(a);
    gy = std::sin(a);
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Corner(int32_t ix, int32_t iy, float dx, float dy)
{
    float gx, gy;
    Gradient(ix, iy, gx, gy);
    return gx * dx + gy * dy;
}

} // namespace

float PerlinNoise(float x, float y)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a = Corner(ix, iy, dx, dy), b = Corner(ix + 1, iy, dx - 1.0f, dy);
    const float c = Corner(ix, iy + 1, dx, dy - 1.0f), d = Corner(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f);
    const float n = (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v; // about −0.7…0.7
    return 0.5f + n * 0.7f;
}

} // namespace vyr
