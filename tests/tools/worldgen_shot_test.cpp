// The enemy shots' pictures on the effect sheet: in each of the twelve cells the shots read, an
// orb with a bright middle and clear corners in its variant's hue, its four frames all different
// (the pulse).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"

namespace {

constexpr std::uint32_t GREEN = 0xff00ff00;  // the transparent key

struct Rgb {
    int r, g, b;
};
Rgb At(const BmpImage& image, int x, int y) {
    const std::uint32_t c = image.pixels[static_cast<std::size_t>(y) * image.width + x];
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}
bool Clear(const BmpImage& image, int x, int y) {
    const std::uint32_t c = image.pixels[static_cast<std::size_t>(y) * image.width + x];
    return c == GREEN || (c & 0xFFFFFF) == 0;
}

class ShotPictures : public GeneratedWorldTest<> {};

TEST_F(ShotPictures, EachVariantHasFourPulsingOrbsOfItsHue) {
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/effect.bmp").c_str(), sheet));
    const struct {
        int variant, x, y, size;
        bool (*hue)(Rgb);
    } sheets[] = {
        {0, 0, 96, 16, [](Rgb c) { return c.r > c.g && c.g > c.b; }},    // orange
        {1, 128, 64, 32, [](Rgb c) { return c.b > c.g && c.r > c.g; }},  // violet
        {2, 128, 96, 32, [](Rgb c) { return c.g > c.r && c.g > c.b; }},  // green
    };
    for (const auto& s : sheets) {
        std::set<std::uint64_t> frames;
        for (int f = 0; f < 4; ++f) {
            const int x0 = s.x + s.size * f, half = s.size / 2;
            const Rgb middle = At(sheet, x0 + half, s.y + half);
            EXPECT_GT(std::max({middle.r, middle.g, middle.b}), 200) << s.variant << " " << f;
            for (int corner : {0, s.size - 1}) {
                EXPECT_TRUE(Clear(sheet, x0 + corner, s.y)) << s.variant << " " << f;
                EXPECT_TRUE(Clear(sheet, x0 + corner, s.y + s.size - 1)) << s.variant << " " << f;
            }
            // Halfway out the glow shows the variant's hue.
            EXPECT_TRUE(s.hue(At(sheet, x0 + half + s.size / 4, s.y + half))) << s.variant << " " << f;
            std::uint64_t sum = 0;
            for (int y = 0; y < s.size; ++y)
                for (int x = 0; x < s.size; ++x) {
                    const Rgb c = At(sheet, x0 + x, s.y + y);
                    sum = sum * 31 + static_cast<std::uint64_t>(c.r + c.g * 3 + c.b * 7);
                }
            frames.insert(sum);
        }
        EXPECT_EQ(4u, frames.size()) << "variant " << s.variant << ": the frames pulse";
    }
}

}  // namespace
