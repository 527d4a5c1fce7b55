// vyr-mapgen: makes a map's height grid and metadata from a seed. The shipped map
// is its default output (maps/channel in the content folder, found as the game finds
// it): `vyr-mapgen` from the build tree remakes the source tree's map byte for byte.
#include "tools/mapgen/MapGenerator.h"

#include "engine/assets/ContentFolder.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    CLI::App app{"vyr-mapgen: generate a map's 16-bit height grid and its metadata from a seed"};
    vyr::tools::MapGeneratorSettings settings;
    std::string out = (engine::ContentFolder() / "maps" / "channel").string();
    app.add_option("--out", out, "folder to write map.json and the height grid into");
    app.add_option("--seed", settings.seed, "seed of the terrain and the airfield placement");
    app.add_option("--size", settings.gridSize, "samples along each side")->check(CLI::Range(65, 8193));
    app.add_option("--spacing", settings.spaceBetweenPoints, "metres between samples")->check(CLI::PositiveNumber);
    app.add_option("--airfields", settings.airfieldsPerSide, "airfields per side")->check(CLI::Range(0, 8));
    CLI11_PARSE(app, argc, argv);

    vyr::tools::GeneratedMap map;
    std::string error;
    if (!vyr::tools::GenerateMap(settings, map, error) || !vyr::tools::WriteMap(map, settings, out, error)) {
        std::fprintf(stderr, "vyr-mapgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("vyr-mapgen: wrote %s (%d x %d samples, %zu airfields, seed %llu)\n", out.c_str(), map.columns,
                map.rows, map.metadata["airfields"].size(), static_cast<unsigned long long>(settings.seed));
    return 0;
}
