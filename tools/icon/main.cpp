// vyr-icon: paints the game's icon at each asked size into OUT/<n>x<n>/vyr.png, the
// layout of the hicolor icon theme. The build runs it; nothing painted is kept in the tree.
#include "tools/icon/IconPainter.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    CLI::App app{"vyr-icon: paint the game's icon as PNG files"};
    std::filesystem::path out;
    std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    app.add_option("--out", out, "folder that gets <n>x<n>/vyr.png for each size")->required();
    app.add_option("--sizes", sizes, "icon sizes in pixels")->delimiter(',')->check(CLI::Range(1, 4096));
    CLI11_PARSE(app, argc, argv);

    for (const int size : sizes) {
        const std::filesystem::path folder = out / (std::to_string(size) + "x" + std::to_string(size));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string error;
        if (ec || !vyr::tools::PaintIcon(size).SavePng(folder / "vyr.png", error)) {
            std::fprintf(stderr, "vyr-icon: %s\n", ec ? (folder.string() + ": " + ec.message()).c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}
