#include "engine/render/MeshBuilder.h"

#include "engine/math/Scalar.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback)
{
    const float len = glm::length(v);
    return (len > 1e-12f && std::isfinite(len)) ? v / len : fallback;
}

// Vertices and triangles being built, turned into a Mesh at the end.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector4> c;
    std::vector<uint32_t> idx;

    uint32_t Add(const Vector3& p, const Vector4& color, const Vector3& normal = kUp)
    {
        v.push_back(p);
        n.push_back(normal);
        c.push_back(color);
        return uint32_t(v.size() - 1);
    }

    void Tri(uint32_t a, uint32_t b, uint32_t c3)
    {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c3);
    }

    /// A triangle turned so that its front faces `outward`; degenerate ones are dropped.
    void TriFacing(uint32_t a, uint32_t b, uint32_t c3, const Vector3& outward)
    {
        const Vector3 f = glm::cross(v[b] - v[a], v[c3] - v[a]);
        if (glm::dot(f, f) <= 1e-20f) return;
        if (glm::dot(f, outward) >= 0.0f)
            Tri(a, b, c3);
        else
            Tri(a, c3, b);
    }

    /// Smooth normals over shared vertices (caps and creases use their own vertices).
    Mesh Finish(const char* name, bool computeNormals = true)
    {
        Mesh m(name);
        m.Set(std::move(v), std::move(n), std::move(c), {}, std::move(idx));
        if (computeNormals) m.RecalculateNormals();
        return m;
    }
};

float ThicknessAt(const MeshBuilder::ThicknessProfile& profile, float x)
{
    const float t = profile(x);
    return std::isfinite(t) ? std::max(0.0f, t) : 0.0f;
}

using Station = MeshBuilder::SurfaceStation;

// A closed profiled body over stations from root to tip. Each station's ring runs
// from the trailing edge over the top to the leading edge and back under the
// bottom; the trailing edge has a top and a bottom vertex so that it stays sharp.
Mesh BuildSurface(const std::vector<Station>& stations, const MeshBuilder::ThicknessProfile& profile,
                  int chordSegments, bool closeRoot, bool closeTip, const Vector4& color, const char* name)
{
    const int n = std::clamp(chordSegments, 2, 256);
    std::vector<float> xs(size_t(n) + 1), ts(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        xs[size_t(i)] = 0.5f * (1.0f - std::cos(kPi * float(i) / float(n)));
        ts[size_t(i)] = ThicknessAt(profile, xs[size_t(i)]);
    }
    const int ring = 2 * n + 1;
    Builder b;
    for (const Station& s : stations) {
        const Vector3 chord = s.trailing - s.leading;
        const float length = glm::length(chord);
        for (int r = 0; r < ring; ++r) {
            const int i = r <= n ? n - r : r - n; // top: n … 0, bottom: 1 … n
            const float side = r <= n ? 1.0f : -1.0f;
            const Vector3 p = s.leading + chord * xs[size_t(i)] + s.up * (side * 0.5f * ts[size_t(i)] * length);
            b.Add(p, color);
        }
    }
    // One orientation decision for the whole skin: the top mid-chord quad of the first
    // span segment must face its station's up.
    const int stationCount = int(stations.size());
    bool flip = false;
    {
        const int r = n / 2;
        const uint32_t a = uint32_t(r), bb = uint32_t(r + 1), c = uint32_t(ring + r + 1);
        const Vector3 f = glm::cross(b.v[bb] - b.v[a], b.v[c] - b.v[a]);
        flip = glm::dot(f, stations[0].up) < 0.0f;
    }
    for (int j = 0; j + 1 < stationCount; ++j)
        for (int r = 0; r + 1 < ring; ++r) {
            const uint32_t a = uint32_t(j * ring + r), bb = uint32_t(j * ring + r + 1);
            const uint32_t c = uint32_t((j + 1) * ring + r + 1), d = uint32_t((j + 1) * ring + r);
            if (flip) {
                b.Tri(a, c, bb);
                b.Tri(a, d, c);
            } else {
                b.Tri(a, bb, c);
                b.Tri(a, c, d);
            }
        }
    // Closed trailing edge surfaces (non-zero trailing-edge thickness) and tip caps.
    auto cap = [&](int j, const Vector3& outward) {
        std::vector<uint32_t> top(size_t(n) + 1), bottom(size_t(n) + 1);
        for (int r = 0; r < ring; ++r) {
            const uint32_t k = b.Add(b.v[size_t(j * ring + r)], color, outward);
            if (r <= n)
                top[size_t(n - r)] = k;
            else
                bottom[size_t(r - n)] = k;
        }
        bottom[0] = top[0];
        for (int i = 0; i < n; ++i) {
            b.TriFacing(top[size_t(i)], top[size_t(i + 1)], bottom[size_t(i + 1)], outward);
            b.TriFacing(top[size_t(i)], bottom[size_t(i + 1)], bottom[size_t(i)], outward);
        }
    };
    const Vector3 spanDir = SafeNormalize(
        (stations.back().leading + stations.back().trailing) - (stations.front().leading + stations.front().trailing), kRight);
    if (closeRoot) cap(0, -spanDir);
    if (closeTip) cap(stationCount - 1, spanDir);
    // Trailing-edge face, when the profile leaves the edge open.
    if (ts[size_t(n)] > 0.0f)
        for (int j = 0; j + 1 < stationCount; ++j) {
            const Vector3 out = SafeNormalize(stations[size_t(j)].trailing - stations[size_t(j)].leading, kBack);
            const uint32_t a = b.Add(b.v[size_t(j * ring)], color), bb = b.Add(b.v[size_t(j * ring + ring - 1)], color);
            const uint32_t c = b.Add(b.v[size_t((j + 1) * ring + ring - 1)], color), d = b.Add(b.v[size_t((j + 1) * ring)], color);
            b.TriFacing(a, bb, c, out);
            b.TriFacing(a, c, d, out);
        }
    return b.Finish(name);
}

// Resamples a closed outline to `count` points evenly spaced along its perimeter.
std::vector<Vector2> Resample(const std::vector<Vector2>& outline, int count)
{
    std::vector<Vector2> out(size_t(count), Vector2(0.0f));
    if (outline.empty()) return out;
    const size_t m = outline.size();
    std::vector<float> cumulative(m + 1, 0.0f);
    for (size_t i = 0; i < m; ++i) cumulative[i + 1] = cumulative[i] + glm::length(outline[(i + 1) % m] - outline[i]);
    const float perimeter = cumulative[m];
    if (!(perimeter > 0.0f)) {
        std::fill(out.begin(), out.end(), outline[0]);
        return out;
    }
    size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        const float target = perimeter * float(k) / float(count);
        while (seg + 1 < m && cumulative[seg + 1] < target) ++seg;
        const float len = cumulative[seg + 1] - cumulative[seg];
        const float t = len > 0.0f ? (target - cumulative[seg]) / len : 0.0f;
        out[size_t(k)] = outline[seg] + (outline[(seg + 1) % m] - outline[seg]) * t;
    }
    return out;
}

float SignedArea(const std::vector<Vector2>& p)
{
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return 0.5f * a;
}

float Smooth(float e0, float e1, float x)
{
    const float t = InverseLerp(e0, e1, x);
    return t * t * (3.0f - 2.0f * t);
}

Vector4 Mix(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

} // namespace

Mesh MeshBuilder::Surface(const ProfiledSurface& s)
{
    const char* name = s.name ? s.name : "Surface";
    if (s.stations.size() < 2 || !s.thickness) return Mesh(name);
    for (const SurfaceStation& st : s.stations)
        if (!Finite(st.leading) || !Finite(st.trailing) || !Finite(st.up)) return Mesh(name);
    return BuildSurface(s.stations, s.thickness, s.chordSegments, s.closeRoot, s.closeTip, s.color, name);
}

std::vector<MeshBuilder::SurfaceStation> MeshBuilder::PanelStations(const Vector3& rootLeading, const Vector3& rootTrailing,
                                                                    const Vector3& tipLeading, const Vector3& tipTrailing,
                                                                    const Vector3& upSide, int spanSegments)
{
    std::vector<SurfaceStation> stations;
    if (!Finite(rootLeading) || !Finite(rootTrailing) || !Finite(tipLeading) || !Finite(tipTrailing)) return stations;
    const Vector3 spanVec = (tipLeading + tipTrailing - rootLeading - rootTrailing) * 0.5f;
    const int spans = std::clamp(spanSegments, 1, 256);
    for (int j = 0; j <= spans; ++j) {
        const float t = float(j) / float(spans);
        SurfaceStation st;
        st.leading = rootLeading + (tipLeading - rootLeading) * t;
        st.trailing = rootTrailing + (tipTrailing - rootTrailing) * t;
        Vector3 up = SafeNormalize(glm::cross(spanVec, st.trailing - st.leading), kUp);
        if (glm::dot(up, upSide) < 0.0f) up = -up;
        st.up = up;
        stations.push_back(st);
    }
    return stations;
}

std::vector<Vector2> MeshBuilder::Ellipse(float width, float height, int points)
{
    points = std::clamp(points, 3, 1024);
    std::vector<Vector2> out(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const float a = 2.0f * kPi * float(i) / float(points);
        out[size_t(i)] = {0.5f * width * std::cos(a), 0.5f * height * std::sin(a)};
    }
    return out;
}

Mesh MeshBuilder::LoftedBody(const Loft& loft)
{
    if (loft.sections.size() < 2) return Mesh("Loft");
    size_t largest = 0;
    for (const LoftSection& s : loft.sections) {
        if (!Finite(s.center) || s.outline.empty()) return Mesh("Loft");
        for (const Vector2& p : s.outline)
            if (!Finite(p)) return Mesh("Loft");
        largest = std::max(largest, s.outline.size());
    }
    const int ringCount = loft.ringPoints > 2 ? std::min(loft.ringPoints, 1024) : int(std::clamp<size_t>(largest, 3, 1024));
    const Vector3 axis = SafeNormalize(loft.axis, kForward);
    const Vector3 right = SafeNormalize(loft.right - axis * glm::dot(loft.right, axis),
                                        std::abs(axis.y) < 0.9f ? SafeNormalize(glm::cross(kUp, axis), kRight) : kRight);
    const Vector3 up = glm::cross(axis, right);
    // Rings wound counter-clockwise in (right, up) with sections advancing along the
    // axis give outward triangles (a, b, c), (a, c, d); sections running against it flip.
    const bool reversed = glm::dot(loft.sections.back().center - loft.sections.front().center, axis) < 0.0f;

    Builder b;
    for (const LoftSection& s : loft.sections) {
        // Outlines already of the ring's size keep their own points.
        std::vector<Vector2> ring = int(s.outline.size()) == ringCount ? s.outline : Resample(s.outline, ringCount);
        // Clockwise outlines turn round their first point, which stays where it was so
        // that the rings of neighbouring sections still line up.
        if (SignedArea(s.outline) < 0.0f) std::reverse(ring.begin() + 1, ring.end());
        for (const Vector2& p : ring) b.Add(s.center + right * p.x + up * p.y, loft.color);
    }
    const int sections = int(loft.sections.size());
    for (int j = 0; j + 1 < sections; ++j)
        for (int r = 0; r < ringCount; ++r) {
            const int r1 = (r + 1) % ringCount;
            const uint32_t a = uint32_t(j * ringCount + r), bb = uint32_t(j * ringCount + r1);
            const uint32_t c = uint32_t((j + 1) * ringCount + r1), d = uint32_t((j + 1) * ringCount + r);
            if (reversed) {
                b.Tri(a, c, bb);
                b.Tri(a, d, c);
            } else {
                b.Tri(a, bb, c);
                b.Tri(a, c, d);
            }
        }
    auto cap = [&](int j, const Vector3& outward) {
        Vector3 centroid(0.0f);
        for (int r = 0; r < ringCount; ++r) centroid += b.v[size_t(j * ringCount + r)];
        centroid /= float(ringCount);
        const uint32_t first = uint32_t(b.v.size());
        for (int r = 0; r < ringCount; ++r) b.Add(b.v[size_t(j * ringCount + r)], loft.color, outward);
        const uint32_t center = b.Add(centroid, loft.color, outward);
        for (int r = 0; r < ringCount; ++r)
            b.TriFacing(center, first + uint32_t(r), first + uint32_t((r + 1) % ringCount), outward);
    };
    const Vector3 along = reversed ? -axis : axis;
    if (loft.capStart) cap(0, -along);
    if (loft.capEnd) cap(sections - 1, along);
    return b.Finish("Loft");
}

float MeshBuilder::HeightGrid::At(int i, int k) const
{
    if (!Valid()) return 0.0f;
    i = std::clamp(i, 0, width - 1);
    k = std::clamp(k, 0, length - 1);
    const float h = heights[size_t(k) * size_t(width) + size_t(i)];
    return std::isfinite(h) ? h : 0.0f;
}

Vector4 MeshBuilder::TerrainColor(float height, float normalUp, float variation, const TerrainColors& c)
{
    if (height <= 0.0f) return c.seaFloor;
    Vector4 color = Mix(c.grass, c.grassDry, Smooth(0.45f, 0.75f, variation));
    color = Mix(color, c.forest, Smooth(0.30f, 0.15f, variation) * Smooth(c.sandHeight, c.sandHeight * 3.0f, height));
    color = Mix(color, c.sand, 1.0f - Smooth(c.sandHeight * 0.5f, c.sandHeight, height));
    color = Mix(color, c.rock, Smooth(c.rockSlope, c.rockSlope - 0.15f, normalUp));
    color = Mix(color, c.snow, Smooth(c.snowHeight, c.snowHeight + 60.0f, height) * Smooth(0.55f, 0.75f, normalUp));
    return color;
}

Mesh MeshBuilder::Terrain(const HeightGrid& g, const TerrainOptions& o)
{
    if (!g.Valid() || !(g.cellSize > 0.0f) || !std::isfinite(g.cellSize)) return Mesh("Terrain");
    const int step = std::clamp(o.step, 1, 1 << 12);
    const int x0 = std::clamp(o.firstX, 0, g.width - 1);
    const int z0 = std::clamp(o.firstZ, 0, g.length - 1);
    const int x1 = o.cellsX < 0 ? g.width - 1 : std::min(g.width - 1, x0 + o.cellsX);
    const int z1 = o.cellsZ < 0 ? g.length - 1 : std::min(g.length - 1, z0 + o.cellsZ);
    if (x1 <= x0 || z1 <= z0) return Mesh("Terrain");
    // Sample columns and rows of the region: every step-th one plus the far edge.
    std::vector<int> xs, zs;
    for (int i = x0; i < x1; i += step) xs.push_back(i);
    xs.push_back(x1);
    for (int k = z0; k < z1; k += step) zs.push_back(k);
    zs.push_back(z1);

    const float seaFloor = std::isfinite(o.seaFloorDepth) ? std::max(0.0f, o.seaFloorDepth) : 0.0f;
    // Sea samples next to land stay shallow, so that the waterline crosses the cell
    // between them instead of hugging the land sample: the coast does not follow the
    // grid's staircase. Farther out the floor drops to its full depth.
    auto shown = [&](int i, int k) {
        const float h = g.At(i, k);
        if (h > 0.0f) return h;
        int sea = 0;
        for (int dk = -1; dk <= 1; ++dk)
            for (int di = -1; di <= 1; ++di) sea += g.At(i + di, k + dk) <= 0.0f ? 1 : 0;
        const float open = float(sea - 1) / 8.0f;
        return -seaFloor * (0.05f + 0.95f * open * open * open);
    };
    const float cell = g.cellSize;
    Builder b;
    const int nx = int(xs.size()), nz = int(zs.size());
    for (int kk = 0; kk < nz; ++kk)
        for (int ii = 0; ii < nx; ++ii) {
            const int i = xs[size_t(ii)], k = zs[size_t(kk)];
            const float h = shown(i, k);
            // Normals over the level's own spacing, from the whole grid so that
            // neighbouring regions agree along their shared edge.
            const float dx = (shown(i + step, k) - shown(i - step, k)) / (2.0f * float(step) * cell);
            const float dz = (shown(i, k + step) - shown(i, k - step)) / (2.0f * float(step) * cell);
            const Vector3 normal = glm::normalize(Vector3(-dx, 1.0f, -dz));
            const float x = float(i) * cell, z = float(k) * cell;
            // Woods, meadows and fields: broad patches of noise, plus a fine speckle of brightness.
            const float variation = 0.5f + 0.6f * stb_perlin_fbm_noise3(x * 0.0007f, 0.0f, z * 0.0007f, 2.0f, 0.5f, 4);
            const float speckle = 1.0f + 0.07f * stb_perlin_noise3(x * 0.004f, 1.7f, z * 0.004f, 0, 0, 0);
            const std::vector<Vector4>* given = o.sampleColors.get();
            Vector4 color = (given && given->size() == g.heights.size())
                                ? (*given)[size_t(k) * size_t(g.width) + size_t(i)]
                                : TerrainColor(g.At(i, k), normal.y, Clamp01(variation), o.colors);
            color = Vector4(Vector3(color) * speckle, color.a);
            b.Add({x, h, z}, color, normal);
        }
    for (int kk = 0; kk + 1 < nz; ++kk)
        for (int ii = 0; ii + 1 < nx; ++ii) {
            const uint32_t a = uint32_t(kk * nx + ii), bb = uint32_t((kk + 1) * nx + ii);
            const uint32_t c = uint32_t((kk + 1) * nx + ii + 1), d = uint32_t(kk * nx + ii + 1);
            // Split each cell along the diagonal that follows the ground better.
            const float d1 = std::abs(b.v[a].y - b.v[c].y), d2 = std::abs(b.v[bb].y - b.v[d].y);
            if (d1 <= d2) {
                b.Tri(a, bb, c);
                b.Tri(a, c, d);
            } else {
                b.Tri(a, bb, d);
                b.Tri(bb, c, d);
            }
        }
    if (o.skirtDepth > 0.0f && std::isfinite(o.skirtDepth)) {
        auto edge = [&](auto index, int count, const Vector3& outward) {
            for (int e = 0; e + 1 < count; ++e) {
                const uint32_t top0 = index(e), top1 = index(e + 1);
                const uint32_t low0 = b.Add(b.v[top0] - Vector3(0.0f, o.skirtDepth, 0.0f), b.c[top0], b.n[top0]);
                const uint32_t low1 = b.Add(b.v[top1] - Vector3(0.0f, o.skirtDepth, 0.0f), b.c[top1], b.n[top1]);
                b.TriFacing(top0, top1, low1, outward);
                b.TriFacing(top0, low1, low0, outward);
            }
        };
        edge([&](int e) { return uint32_t(e); }, nx, kBack);
        edge([&](int e) { return uint32_t((nz - 1) * nx + e); }, nx, kForward);
        edge([&](int e) { return uint32_t(e * nx); }, nz, kLeft);
        edge([&](int e) { return uint32_t(e * nx + nx - 1); }, nz, kRight);
    }
    Mesh mesh = b.Finish("Terrain", false);
    // Texture coordinates: metres along x and z over uvTile, for a tiling detail texture.
    if (o.uvTile > 0.0f && std::isfinite(o.uvTile)) {
        std::vector<Vector2> uv;
        uv.reserve(mesh.Vertices().size());
        for (const Vector3& p : mesh.Vertices()) uv.emplace_back(p.x / o.uvTile, p.z / o.uvTile);
        mesh.SetUv(std::move(uv));
    }
    return mesh;
}

Mesh MeshBuilder::SeaPlane(float size, int cells, const Vector4& color)
{
    cells = std::clamp(cells, 1, 512);
    if (!(size > 0.0f) || !std::isfinite(size)) return Mesh("Sea");
    Builder b;
    const float half = size * 0.5f, step = size / float(cells);
    for (int k = 0; k <= cells; ++k)
        for (int i = 0; i <= cells; ++i) b.Add({-half + float(i) * step, 0.0f, -half + float(k) * step}, color, kUp);
    const int n = cells + 1;
    for (int k = 0; k < cells; ++k)
        for (int i = 0; i < cells; ++i) {
            const uint32_t a = uint32_t(k * n + i), bb = uint32_t((k + 1) * n + i);
            const uint32_t c = uint32_t((k + 1) * n + i + 1), d = uint32_t(k * n + i + 1);
            b.Tri(a, bb, c);
            b.Tri(a, c, d);
        }
    return b.Finish("Sea", false);
}

Mesh MeshBuilder::SkyDome(const SkyColors& colors, const Vector3& sunDirection, int segments, int rings)
{
    segments = std::clamp(segments, 8, 512);
    rings = std::clamp(rings, 4, 256);
    const Vector3 toSun = -SafeNormalize(sunDirection, kDown);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float elevation = -0.5f * kPi + kPi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = 2.0f * kPi * float(s) / float(segments);
            const Vector3 d(std::cos(elevation) * std::sin(azimuth), std::sin(elevation), std::cos(elevation) * std::cos(azimuth));
            Vector3 c;
            if (d.y >= 0.0f)
                c = glm::mix(colors.horizon, colors.zenith, std::pow(d.y, 0.45f));
            else
                c = glm::mix(colors.horizon, colors.ground, Smooth(0.0f, 0.15f, -d.y));
            // The sky brightens and warms toward the sun, most near the horizon.
            const float toward = std::max(0.0f, glm::dot(d, toSun));
            c += colors.sunGlow * (std::pow(toward, 4.0f) * (1.0f - std::abs(d.y)));
            b.Add(d, Vector4(glm::clamp(c, Vector3(0.0f), Vector3(1.0f)), 1.0f), -d);
        }
    }
    const int n = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * n + s), bb = uint32_t((r + 1) * n + s);
            const uint32_t c = uint32_t((r + 1) * n + s + 1), d = uint32_t(r * n + s + 1);
            const Vector3 inward = -(b.v[a] + b.v[c]);
            b.TriFacing(a, bb, c, inward);
            b.TriFacing(a, c, d, inward);
        }
    return b.Finish("Sky", false);
}

Mesh MeshBuilder::Box(const Vector3& size, const Vector4& color)
{
    const Vector3 h = size * 0.5f;
    Builder b;
    const Vector3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[a] * sign;
            const Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const Vector3 c = n * h;
            const Vector3 du = u * h, dv = v * h;
            const uint32_t p0 = b.Add(c - du - dv, color, n), p1 = b.Add(c + du - dv, color, n);
            const uint32_t p2 = b.Add(c + du + dv, color, n), p3 = b.Add(c - du + dv, color, n);
            b.TriFacing(p0, p1, p2, n);
            b.TriFacing(p0, p2, p3, n);
        }
    return b.Finish("Box", false);
}

} // namespace engine
