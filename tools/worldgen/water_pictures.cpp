/*
 * Builds the water tile from three sine waves and writes it as "common/water.bmp" under the
 * folder. The waves' mean gives pale blue ripples, and its positive peaks give brighter crests.
 */
#include "water_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pixel_font.h"

namespace {

std::uint32_t Rgb(float r, float g, float b) {
    // Clamps each channel to 0..1 and rounds it to a byte, so 0.5 becomes 128.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Whole numbers of periods across the tile in both directions keep it seamless.
Picture MakeWaterTile() {
    Picture tile(WATER_TILE_SIZE, WATER_TILE_SIZE, 0xFF000000u);
    // One period across the tile. With whole multipliers of x and y, column 256 would repeat
    // column 0.
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float> / WATER_TILE_SIZE;
    for (int y = 0; y < WATER_TILE_SIZE; ++y) {
        for (int x = 0; x < WATER_TILE_SIZE; ++x) {
            const float a = std::sin(kTurn * (2.0f * x + 1.0f * y));
            const float b = std::sin(kTurn * (3.0f * x - 2.0f * y) + 1.3f);
            const float c = std::sin(kTurn * (1.0f * x + 4.0f * y) + 2.1f);
            const float ripple = (a + b + c) / 3.0f;               // -1 .. 1
            // Cubing only the positive part narrows the highlights: a ripple of 0.5 gives a crest
            // of 0.125, and troughs give 0.
            const float crest = std::pow(std::max(0.0f, ripple), 3.0f);  // bright thin crests
            const float v = 0.55f + 0.2f * ripple + 0.45f * crest;
            // Blue never falls below 0.95, so even troughs stay blue.
            tile.Put(x, y, Rgb(0.55f * v + 0.3f * crest, 0.8f * v + 0.2f * crest, 0.95f + 0.05f * crest));
        }
    }
    return tile;
}

}  // namespace

bool WriteWaterPictures(const std::filesystem::path& folder) {
    return WritePicture(folder / "common" / "water.bmp", MakeWaterTile());
}
