#include "tools/icon/IconPainter.h"

#include <gtest/gtest.h>

namespace vyr::tools {
namespace {

// Every installed size: round (clear corners, opaque inside the disc), showing sky and
// a dark airframe, and painted the same way each time.
TEST(IconPainter, EverySizeIsARoundBadgeWithTheAircraftOnIt)
{
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const engine::Bitmap icon = PaintIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        const int last = size - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(icon.At(x, y).a, 0) << size << " px, corner " << x << "," << y;
        // Just inside the disc, left of centre: sky, fully opaque.
        EXPECT_EQ(icon.At(size / 8 + 1, size / 2).a, 255) << size;

        int dark = 0, blue = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const glm::u8vec4 p = icon.At(x, y);
                if (p.a < 255) continue;
                if (p.r < 90 && p.g < 100 && p.b < 90) ++dark;
                if (p.b > p.r + 60) ++blue;
            }
        const int area = size * size;
        EXPECT_GT(dark, area / 20) << size << " px: the aircraft";
        EXPECT_GT(blue, area / 4) << size << " px: the sky";
        EXPECT_EQ(PaintIcon(size).Pixels(), icon.Pixels()) << size;
    }
}

} // namespace
} // namespace vyr::tools
