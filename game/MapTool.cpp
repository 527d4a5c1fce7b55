#include "game/MapTool.h"

#include "engine/scene/Debug.h"
#include "engine/scene/SceneObject.h"
#include "game/MapData.h"

#include <algorithm>
#include <cmath>

namespace vyr {

void MapTool::SetMapData(const MapData* map)
{
    map_ = map;
    xLength = 0;
    zLength = 0;
    if (!map || map->heightMap.empty()) return;

    const std::string& context = Name();
    if (!std::isfinite(map->spaceBetweenPoints) || map->spaceBetweenPoints <= 0.0f) {
        engine::Debug::LogError("the map's spaceBetweenPoints must be a positive distance; no terrain height", context);
        return;
    }
    size_t shortest = map->heightMap.front().array.size();
    size_t longest = shortest;
    for (const MapData::HeightArrayShort& column : map->heightMap) {
        shortest = std::min(shortest, column.array.size());
        longest = std::max(longest, column.array.size());
    }
    if (shortest != longest)
        engine::Debug::LogError("the map's height grid is ragged (columns of " + std::to_string(shortest) + " to " +
                                    std::to_string(longest) + " samples); only the first " +
                                    std::to_string(shortest) + " rows are used",
                                context);
    spaceBetweenPoints = map->spaceBetweenPoints;
    xLength = static_cast<int>(map->heightMap.size());
    zLength = static_cast<int>(shortest);
}

float MapTool::HeightAtPoint(const engine::Vector3& point) const
{
    const MapData* map = map_.Get();
    if (!map || xLength <= 0 || zLength <= 0) return 0.0f;
    const auto& grid = map->heightMap;
    if (grid.size() < size_t(xLength)) return 0.0f; // the grid shrank since it was bound

    const engine::Vector3 tool = GetTransform().Position();
    float fx = (point.x - tool.x - map->origin.x) / spaceBetweenPoints;
    float fz = (point.z - tool.z - map->origin.y) / spaceBetweenPoints;
    if (!std::isfinite(fx) || !std::isfinite(fz)) return 0.0f;
    fx = std::clamp(fx, 0.0f, float(xLength - 1));
    fz = std::clamp(fz, 0.0f, float(zLength - 1));

    const int i0 = static_cast<int>(fx); // fx >= 0: truncation is floor
    const int k0 = static_cast<int>(fz);
    const int i1 = std::min(i0 + 1, xLength - 1);
    const int k1 = std::min(k0 + 1, zLength - 1);
    const std::vector<int16_t>& c0 = grid[size_t(i0)].array;
    const std::vector<int16_t>& c1 = grid[size_t(i1)].array;
    if (c0.size() <= size_t(k1) || c1.size() <= size_t(k1)) return 0.0f; // shrank since bound

    const float tx = fx - float(i0);
    const float tz = fz - float(k0);
    // Decoding is affine, so the samples are blended first and decoded once.
    const float s0 = float(c0[size_t(k0)]) + (float(c1[size_t(k0)]) - float(c0[size_t(k0)])) * tx;
    const float s1 = float(c0[size_t(k1)]) + (float(c1[size_t(k1)]) - float(c0[size_t(k1)])) * tx;
    const float sample = s0 + (s1 - s0) * tz;
    return map->maxHeight * (sample + 32768.0f) / 65536.0f;
}

void MapTool::DeclareFields(engine::FieldList& f)
{
    f.Add("spaceBetweenPoints", &MapTool::spaceBetweenPoints, engine::FieldRange::Positive(1e4));
}

} // namespace vyr
