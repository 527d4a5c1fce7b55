/*
 * Builds the tree, house and grass meshes of one square cell of the map. Both cell functions walk
 * a lattice of places, shift each place by a position hash, look up the land-use class there,
 * reject what does not fit and append geometry to a Builder, whose Finish hands the arrays to a
 * mesh. Positions are in the terrain's frame; the map's origin is added for OnPavement, which
 * works in world coordinates. Because draws depend on place and salt alone, changing a spacing,
 * cell size or salt changes the layout.
 */
#include "environment/Vegetation.h"

#include "environment/GroundColors.h"

#include "game/LandUse.h"
#include "game/MapData.h"

#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

namespace vyr::environment {

namespace {

using engine::Vector3;
using engine::Vector4;

constexpr float kTwoPi = 6.28318531f;

// 0…1 from a position and a salt: the same place always draws the same.
float Hash(float x, float z, uint32_t salt)
{
    // Positions are cut into steps of 1/8 m, so places closer than that can share a draw. The cast
    // goes through int32_t because a negative float has no defined conversion to an unsigned type.
    uint32_t h = uint32_t(int32_t(std::floor(x * 8.0f))) * 0x8da6b343u ^ uint32_t(int32_t(std::floor(z * 8.0f))) * 0xd8163841u ^
                 salt * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

uint8_t ClassAt(const MapData& map, float x, float z)
{
    return map.LandUseAt(int(std::lround(x / map.spaceBetweenPoints)), int(std::lround(z / map.spaceBetweenPoints)));
}

float TreeChance(uint8_t c)
{
    // Chance that one lattice place gets a tree, so density also depends on treeSpacing: at 19 m a
    // place stands for 361 m², and in woods about 85 of 100 such places are filled. Unlisted
    // classes get none.
    switch (LandUse(c)) {
    case LandUse::Woods: return 0.85f;
    case LandUse::Town: return 0.06f;
    case LandUse::Pasture: return 0.025f;
    case LandUse::Wheat: case LandUse::Ploughed: case LandUse::Crops: return 0.012f;
    case LandUse::Downs: case LandUse::Heath: return 0.006f;
    default: return 0.0f;
    }
}

bool Grassy(uint8_t c)
{
    switch (LandUse(c)) {
    case LandUse::Pasture: case LandUse::Airfield: case LandUse::Downs: case LandUse::Crops: case LandUse::Wheat:
    case LandUse::Heath: return true;
    default: return false;
    }
}

struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector4> c;
    std::vector<uint32_t> idx;

    engine::Mesh Finish(const char* name)
    {
        engine::Mesh mesh(name);
        // With no triangles the mesh keeps just its name. Otherwise the arrays are moved out and
        // the builder is spent.
        if (idx.empty()) return mesh;
        mesh.SetVertices(std::move(v));
        mesh.SetNormals(std::move(n));
        mesh.SetColors(std::move(c));
        mesh.SetIndices(std::move(idx));
        return mesh;
    }
};

// A tree: a six-sided crown on a short trunk, or bare branches in winter.
void AddTree(Builder& b, const Vector3& foot, float scale, float turn, float shade, bool winter)
{
    constexpr int kSides = 6;
    const float height = 15.0f * scale, radius = (winter ? 2.6f : 5.6f) * scale, base = (winter ? 2.5f : 3.5f) * scale;
    const Vector4 crown = winter ? Vector4(0.26f * shade, 0.22f * shade, 0.18f * shade, 1.0f)
                                 : Vector4(0.13f * shade, 0.24f * shade, 0.09f * shade, 1.0f);
    const Vector4 dark = crown * Vector4(0.6f, 0.6f, 0.6f, 1.0f);
    // The builder may already hold earlier trees and houses, so indices count from here: ring
    // corners at first to first + 5, apex at first + 6, bottom at first + 7.
    const uint32_t first = uint32_t(b.v.size());
    for (int s = 0; s < kSides; ++s) {
        const float a = turn + kTwoPi * float(s) / kSides;
        const Vector3 out(std::cos(a), 0.0f, std::sin(a));
        b.v.push_back(foot + out * radius + Vector3(0.0f, base, 0.0f));
        b.n.push_back(glm::normalize(out + Vector3(0.0f, 0.5f, 0.0f)));
        b.c.push_back(dark);
    }
    b.v.push_back(foot + Vector3(0.0f, height, 0.0f));
    b.n.push_back(engine::kUp);
    b.c.push_back(crown);
    // The lower tip sits at 0.6 of the crown's base height, 2.1 m for a summer tree of scale 1;
    // the lower triangles narrow to it in place of a separate trunk.
    b.v.push_back(foot + Vector3(0.0f, base * 0.6f, 0.0f));
    b.n.push_back(engine::kDown);
    b.c.push_back(dark);
    const uint32_t apex = first + kSides, bottom = first + kSides + 1;
    for (int s = 0; s < kSides; ++s) {
        const uint32_t a = first + uint32_t(s), c = first + uint32_t((s + 1) % kSides);
        // Clockwise seen from outside: the renderer's front faces.
        b.idx.insert(b.idx.end(), {a, apex, c, a, c, bottom});
    }
}

// A house: four walls under a pitched roof, its ridge along its length, turned by
// `turn` about the upright. Faces carry their own normals, for flat shading.
void AddHouse(Builder& b, const Vector3& foot, float length, float width, float walls, float turn, float shade)
{
    const Vector3 ax(std::cos(turn), 0.0f, std::sin(turn)), az(-std::sin(turn), 0.0f, std::cos(turn));
    const Vector4 wall(0.72f * shade, 0.64f * shade, 0.54f * shade, 1.0f);
    // TreeCell passes a shade from 0.8 to 1.25, so one number sets both wall brightness and roof:
    // above 1 grey, otherwise red-brown.
    const Vector4 roof = shade > 1.0f ? Vector4(0.42f, 0.40f, 0.40f, 1.0f) : Vector4(0.55f, 0.28f, 0.20f, 1.0f);
    const float hl = length * 0.5f, hw = width * 0.5f, ridge = walls + width * 0.45f;
    auto at = [&](float x, float y, float z) { return foot + ax * x + Vector3(0.0f, y, 0.0f) + az * z; };
    auto quad = [&](const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector4& c) {
        // Corners are repeated for each face, since a shared vertex can carry just one normal and
        // the edges would look rounded.
        const Vector3 n = glm::normalize(glm::cross(p1 - p0, p3 - p0));
        const uint32_t first = uint32_t(b.v.size());
        for (const Vector3& p : {p0, p1, p2, p3}) {
            b.v.push_back(p);
            b.n.push_back(n);
            b.c.push_back(c);
        }
        b.idx.insert(b.idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    // Each quad's corners run clockwise seen from outside, so cross(p1 − p0, p3 − p0) faces out.
    quad(at(-hl, 0, -hw), at(-hl, walls, -hw), at(hl, walls, -hw), at(hl, 0, -hw), wall);
    quad(at(hl, 0, hw), at(hl, walls, hw), at(-hl, walls, hw), at(-hl, 0, hw), wall);
    quad(at(-hl, 0, hw), at(-hl, walls, hw), at(-hl, walls, -hw), at(-hl, 0, -hw), wall);
    quad(at(hl, 0, -hw), at(hl, walls, -hw), at(hl, walls, hw), at(hl, 0, hw), wall);
    quad(at(-hl, walls, -hw), at(-hl, ridge, 0), at(hl, ridge, 0), at(hl, walls, -hw), roof);
    quad(at(hl, walls, hw), at(hl, ridge, 0), at(-hl, ridge, 0), at(-hl, walls, hw), roof);
    // Gables close the triangle under the ridge at both ends. The two lower corners swap with the
    // end so that the winding stays clockwise from outside.
    for (float end : {-hl, hl}) {
        const Vector3 p0 = at(end, walls, end < 0 ? hw : -hw), p1 = at(end, ridge, 0), p2 = at(end, walls, end < 0 ? -hw : hw);
        const Vector3 n = ax * (end < 0 ? -1.0f : 1.0f);
        const uint32_t first = uint32_t(b.v.size());
        for (const Vector3& p : {p0, p1, p2}) {
            b.v.push_back(p);
            b.n.push_back(n);
            b.c.push_back(wall);
        }
        b.idx.insert(b.idx.end(), {first, first + 1, first + 2});
    }
}

} // namespace

bool OnPavement(const MapData& map, float x, float z)
{
    for (const MapData::AirfieldSite& a : map.airfields) {
        if (!a.pavedRunway) continue;
        const float h = a.runwayHeading * 0.01745329f;
        const float dx = x - a.position.x, dz = z - a.position.z;
        // Turns the offset from the site's position into runway axes, the heading being clockwise
        // from north (+z). At heading 90° along is dx and across is −dz.
        const float along = dx * std::sin(h) + dz * std::cos(h), across = dx * std::cos(h) - dz * std::sin(h);
        const float halfW = a.runwayWidth * 0.5f + 5.0f, halfL = a.runwayLength * 0.5f + 5.0f;
        if (std::abs(across) < halfW && std::abs(along) < halfL) return true;
        // The perimeter track's band (see the airfield's drawing): generous, the tufts are small.
        const float trackAcross = a.runwayWidth * 0.5f + 180.0f, trackAlong = a.runwayLength * 0.5f + 120.0f;
        // For a runway of 1000 by 50 m the long sides of the track run 205 m either side of the
        // centre line, its ends lie 620 m out, and the third test adds a cross track 580 m out.
        // Each band is 30 m wide.
        if (std::abs(along) < trackAlong + 15.0f && std::abs(std::abs(across) - trackAcross) < 15.0f) return true;
        if (std::abs(across) < trackAcross + 15.0f && std::abs(std::abs(along) - trackAlong) < 15.0f) return true;
        if (std::abs(across) < trackAcross && std::abs(std::abs(along) - (trackAlong - 40.0f)) < 15.0f) return true;
    }
    return false;
}

engine::Mesh TreeCell(const MapData& map, const engine::Terrain& terrain, int i, int j, float cellSize,
                      const VegetationSettings& s)
{
    Builder b;
    // The lower limit keeps the loops moving: with a zero or negative spacing they would never
    // reach the cell's edge.
    const float step = std::max(s.treeSpacing, 2.0f);
    const Vector3 toWorld(map.origin.x, 0.0f, map.origin.y);
    // The far edges are excluded, so a place on a shared border belongs to the next cell. Hashes
    // take the unshifted x and z, while px and pz, up to half a step away, decide class and
    // height.
    for (float z = float(j) * cellSize; z < float(j + 1) * cellSize; z += step)
        for (float x = float(i) * cellSize; x < float(i + 1) * cellSize; x += step) {
            const float px = x + (Hash(x, z, 1) - 0.5f) * step, pz = z + (Hash(x, z, 2) - 0.5f) * step;
            const uint8_t c = ClassAt(map, px, pz);
            if (c == uint8_t(LandUse::Town) && Hash(x, z, 12) < 0.7f) {
                // Streets of houses, each turned to one of the town's two grid directions.
                const float h = terrain.HeightAt(px, pz);
                if (h < 1.0f) continue;
                // The base direction is drawn once per 300 m block and shared by its houses; the
                // second draw adds nothing or a quarter turn, so a base of 0.1 gives 36° or 126°.
                const float turn = (Hash(std::floor(x / 300.0f), std::floor(z / 300.0f), 13) + (Hash(x, z, 14) < 0.5f ? 0.0f : 0.25f)) * kTwoPi;
                AddHouse(b, {px, h - 0.3f, pz}, 8.0f + 5.0f * Hash(x, z, 15), 6.0f + 2.0f * Hash(x, z, 16),
                         5.0f + 3.0f * Hash(x, z, 17), turn, 0.8f + 0.45f * Hash(x, z, 18));
                continue;
            }
            // The comparison includes equality so that a chance of 0 rejects even a draw of
            // exactly 0. Town places that failed the house draw also come here.
            if (Hash(x, z, 3) >= TreeChance(c)) continue;
            const float h = terrain.HeightAt(px, pz);
            if (h < 1.0f || OnPavement(map, px + toWorld.x, pz + toWorld.z)) continue;
            const float scale = s.minScale + (s.maxScale - s.minScale) * Hash(x, z, 4);
            AddTree(b, {px, h - 0.5f, pz}, scale, kTwoPi * std::floor(Hash(x, z, 5) * 360.0f) / 360.0f,
                    0.8f + 0.4f * Hash(x, z, 6), s.winter);
        }
    return b.Finish("Trees");
}

engine::Mesh GrassCell(const MapData& map, const engine::Terrain& terrain, int i, int j, float cellSize,
                       const VegetationSettings& s)
{
    Builder b;
    const float step = std::max(s.tuftSpacing, 0.2f);
    const Vector3 toWorld(map.origin.x, 0.0f, map.origin.y);
    // A cell on the shore or at sea stays bare.
    if (terrain.HeightAt((float(i) + 0.5f) * cellSize, (float(j) + 0.5f) * cellSize) < 10.0f) return b.Finish("Grass");
    for (float z = float(j) * cellSize; z < float(j + 1) * cellSize; z += step)
        for (float x = float(i) * cellSize; x < float(i + 1) * cellSize; x += step) {
            const float px = x + (Hash(x, z, 7) - 0.5f) * step, pz = z + (Hash(x, z, 8) - 0.5f) * step;
            const uint8_t c = ClassAt(map, px, pz);
            if (!Grassy(c) || OnPavement(map, px + toWorld.x, pz + toWorld.z)) continue;
            const float h = terrain.HeightAt(px, pz);
            // A tuft: three thin blades leaning apart.
            const Vector4 ground = GroundColor(c, h, 1.0f, Hash(x, z, 11), s.winter);
            const Vector4 foot = ground * Vector4(0.7f, 0.7f, 0.7f, 1.0f);
            const Vector4 tip = Vector4(glm::min(Vector3(ground) * 1.15f, Vector3(1.0f)), 1.0f);
            for (int blade = 0; blade < 3; ++blade) {
                const float yaw = kTwoPi * (Hash(x, z, 9) + float(blade) / 3.0f);
                const float tall = 0.3f + 0.35f * Hash(x, z, 10 + uint32_t(blade));
                // Blade half-width is 6 cm. The root stands 9 cm off the tuft's centre and the
                // lean carries the tip 15 cm back across, so it ends 6 cm beyond the centre.
                const Vector3 side(std::cos(yaw) * 0.06f, 0.0f, std::sin(yaw) * 0.06f);
                const Vector3 lean(-side.z * 2.5f, tall, side.x * 2.5f);
                const Vector3 root(px + side.z * 1.5f, h - 0.05f, pz - side.x * 1.5f);
                const uint32_t first = uint32_t(b.v.size());
                for (const Vector3& p : {root - side, root + side, root + lean}) {
                    b.v.push_back(p);
                    // Upright normals light the blades like flat ground rather than by their own
                    // facing, so they blend with the terrain.
                    b.n.push_back(engine::kUp);
                }
                b.c.insert(b.c.end(), {foot, foot, tip});
                b.idx.insert(b.idx.end(), {first, first + 2, first + 1});
            }
        }
    return b.Finish("Grass");
}

} // namespace vyr::environment
