#pragma once
// Measures of generated meshes for the tests of their builders: enclosed volume,
// projected area and thickness.

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::test {

// Volume enclosed by a closed mesh, positive when every triangle faces outward
// (divergence theorem over the triangles' fronts, Cross(b − a, c − a)).
inline double SignedVolume(const Mesh& m)
{
    double v = 0.0;
    const auto& p = m.Vertices();
    const auto& idx = m.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        v += double(glm::dot(p[idx[t]], glm::cross(p[idx[t + 1]], p[idx[t + 2]]))) / 6.0;
    return v;
}

// Area of the mesh projected onto the plane across axis, top and bottom counted
// once each: for a closed body, twice its outline's area.
inline double ProjectedArea(const Mesh& m, const Vector3& axis)
{
    double a = 0.0;
    const auto& p = m.Vertices();
    const auto& idx = m.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        a += std::abs(double(glm::dot(glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]), axis))) * 0.5;
    return a;
}

// The largest thickness along y of the mesh near a span position x (within tol).
inline float ThicknessAt(const Mesh& m, float x, float tol = 1e-3f)
{
    float lo = 1e9f, hi = -1e9f;
    for (const Vector3& v : m.Vertices())
        if (std::abs(v.x - x) < tol) {
            lo = std::min(lo, v.y);
            hi = std::max(hi, v.y);
        }
    return hi - lo;
}

} // namespace engine::test
