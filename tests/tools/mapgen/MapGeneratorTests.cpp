/*
 * Checks map generation from the finished files down to the pixel encoder. One test runs the
 * generator as a separate process and compares its files with the shipped map. Others call
 * GenerateMap, then WriteMap with its result, and load the folder through MapData, once with the
 * land-use picture spoiled on purpose. The last encodes a 16-bit picture and decodes it with
 * stb_image. Tests that write files do so in a TempFolder, which is gone when the test ends.
 */
#include "tools/mapgen/HeightPng.h"
#include "tools/mapgen/MapGenerator.h"

#include "engine/assets/ContentFolder.h"
#include "engine/scene/Random.h"
#include "game/MapData.h"

#include <stb_image.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace vyr::tools {
namespace {

// A file that cannot be opened reads as an empty string, not as an error, so two missing files
// would compare equal.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names a folder after the running test and the process id, so that test programs running side by
// side do not share one. It must be built inside a test, because gtest has no current test info
// elsewhere. Two alive at once in one test would share the same path; the seed loop below has only
// one at a time.
class TempFolder {
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("vyr-mapgen-") + info->name() + "-" + std::to_string(::getpid()));
        // Only clears what an earlier run left under this name; the folder is not created here.
        std::filesystem::remove_all(path_);
    }
    ~TempFolder()
    {
        // The error_code overload does not throw, which would end the program if it happened in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(MapGenerator, ReproducesTheShippedMapByteForByte)
{
    // The seed comes from the shipped map.json itself, so the test needs no change when the map is
    // made again from another seed.
    const std::filesystem::path shipped = engine::ContentFolder() / "maps/channel";
    const nlohmann::json meta = nlohmann::json::parse(ReadBytes(shipped / "map.json"));
    const uint64_t seed = meta.at("generator").at("seed").get<uint64_t>();

    TempFolder out;
    // The command goes through the shell, hence the quotes around both paths. Only standard output
    // is dropped, so error messages still show in the test log.
    const std::string command = std::string("'") + VYR_MAPGEN_PATH + "' --seed " + std::to_string(seed) + " --out '" +
                                out.Path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* file : {"map.json", "height.png", "landuse.png"}) {
        const std::string made = ReadBytes(out.Path() / file);
        ASSERT_FALSE(made.empty()) << file;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not the bytes
        // of two pictures.
        EXPECT_TRUE(made == ReadBytes(shipped / file)) << file << " differs from the shipped one";
    }
}

TEST(MapGenerator, OtherSeedsGiveOtherMapsThatLoadCleanly)
{
    for (uint64_t seed : {7ull, 123456789ull}) {
        SCOPED_TRACE(seed);
        MapGeneratorSettings settings;
        settings.seed = seed;
        // 512 steps of 200 span 102400, the same width as the 128 steps of 800 in the land-use
        // test below.
        settings.gridSize = 513;
        settings.spaceBetweenPoints = 200.0f;
        GeneratedMap generated;
        std::string error;
        ASSERT_TRUE(GenerateMap(settings, generated, error)) << error;
        TempFolder out;
        ASSERT_TRUE(WriteMap(generated, settings, out.Path(), error)) << error;

        MapData map;
        engine::ErrorReport report;
        EXPECT_TRUE(map.Load(out.Path() / "map.json", report)) << report.ToString();
        // heightMap.size() is the number of points along one side, while landUse.size() below
        // counts all the points.
        EXPECT_EQ(map.heightMap.size(), 513u);
        EXPECT_EQ(map.airfields.size(), 4u);
        EXPECT_NE(ReadBytes(out.Path() / "height.png"), ReadBytes(engine::ContentFolder() / "maps/channel/height.png"));
    }
}

// A broken land-use layer is reported at the map file's "landUse" and the map keeps
// none (the ground is then drawn as pasture); the height grid is untouched.
TEST(MapGenerator, ABrokenLandUseLayerIsReportedAndLeftOut)
{
    MapGeneratorSettings settings;
    settings.gridSize = 129;
    settings.spaceBetweenPoints = 800.0f;
    settings.airfieldsPerSide = 1;
    GeneratedMap generated;
    std::string error;
    ASSERT_TRUE(GenerateMap(settings, generated, error)) << error;
    TempFolder out;
    // The intact map is loaded first, so the errors further down can only come from the replaced
    // picture.
    ASSERT_TRUE(WriteMap(generated, settings, out.Path(), error)) << error;
    {
        MapData map;
        engine::ErrorReport report;
        ASSERT_TRUE(map.Load(out.Path() / "map.json", report)) << report.ToString();
        EXPECT_EQ(map.landUse.size(), 129u * 129u);
    }
    const std::vector<uint16_t> other(64 * 64, 0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"not a picture", "garbage", "cannot be read"},
        {"another map's size", std::string(), "gridSize says"},
    };
    // A valid picture of the wrong size: 64 points a side where the map has 129. It gets past
    // decoding and has to fail on the size check. Its bytes are filled in after the table because
    // the encoder returns a vector.
    const std::vector<unsigned char> small = EncodeGray16Png(64, 64, other);
    cases[1].bytes.assign(small.begin(), small.end());
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Load reads them.
        std::ofstream(out.Path() / "landuse.png", std::ios::binary | std::ios::trunc) << c.bytes;
        MapData map;
        engine::ErrorReport report;
        EXPECT_FALSE(map.Load(out.Path() / "map.json", report)) << c.what;
        ASSERT_EQ(report.Count(), 1u) << c.what << ": " << report.ToString();
        EXPECT_NE(report.ToString().find("landUse"), std::string::npos) << report.ToString();
        EXPECT_NE(report.ToString().find(c.says), std::string::npos) << report.ToString();
        EXPECT_TRUE(map.landUse.empty());
        EXPECT_EQ(map.heightMap.size(), 129u);
    }
}

// Each case spoils freshly made default settings. In the last one the map spans 128 * 50 = 6400,
// against the 102400 that holds the airfields in the tests above.
TEST(MapGenerator, RefusesSettingsThatGiveNoMap)
{
    struct Case {
        const char* what;
        void (*edit)(MapGeneratorSettings&);
    };
    const Case cases[] = {
        {"tiny grid", [](MapGeneratorSettings& s) { s.gridSize = 8; }},
        {"no spacing", [](MapGeneratorSettings& s) { s.spaceBetweenPoints = 0.0f; }},
        {"no height range", [](MapGeneratorSettings& s) { s.maxHeight = -1.0f; }},
        {"no room for airfields", [](MapGeneratorSettings& s) { s.gridSize = 129; s.spaceBetweenPoints = 50.0f; }},
    };
    for (const Case& c : cases) {
        MapGeneratorSettings settings;
        c.edit(settings);
        GeneratedMap map;
        std::string error;
        EXPECT_FALSE(GenerateMap(settings, map, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(HeightPng, DecodesToTheSamePixels)
{
    // Smooth ramps, steps, both ends of the range and noise: every filter gets its turn.
    const int width = 37, height = 23;
    std::vector<uint16_t> pixels(size_t(width * height));
    engine::Random random(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ramp peaks at 36 * 1700 + 22 * 13 = 61486, so it stays below 65535 and does not
            // wrap. Rows 1, 6, 11, 16 and 21 are then replaced by noise, and row 3 by alternating
            // extremes.
            uint16_t v = uint16_t(x * 1700 + y * 13);
            if (y % 5 == 1) v = uint16_t(random.NextUInt());
            if (y == 3) v = x % 2 ? 65535 : 0;
            pixels[size_t(y * width + x)] = v;
        }
    const std::vector<unsigned char> png = EncodeGray16Png(width, height, pixels);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png, EncodeGray16Png(width, height, pixels)) << "the same pixels give the same bytes";

    int w = 0, h = 0, channels = 0;
    // Asked separately because stb_image also widens 8-bit pictures to 16 bits on loading, which
    // would hide a wrong depth.
    ASSERT_TRUE(stbi_is_16_bit_from_memory(png.data(), int(png.size())));
    // Zero wanted channels keeps the file's own count, so the check for one channel below really
    // tests that the picture is grey.
    std::unique_ptr<stbi_us, void (*)(void*)> decoded(
        stbi_load_16_from_memory(png.data(), int(png.size()), &w, &h, &channels, 0), stbi_image_free);
    ASSERT_TRUE(decoded) << stbi_failure_reason();
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_EQ(channels, 1);
    // ASSERT stops at the first wrong pixel instead of reporting up to 851 of them.
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(decoded.get()[i], pixels[i]) << "pixel " << i;
}

} // namespace
} // namespace vyr::tools
