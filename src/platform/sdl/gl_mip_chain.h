// Mip levels made on the CPU as a texture is uploaded. The driver's own glGenerateMipmap draws each
// level, and the first time it does so it compiles a shader for the draw, which on a software
// rasteriser is a large share of the game's start-up. The levels made here hold the same numbers
// as Mesa's software rasteriser's (each level from the one above, every texel the mean of the
// means of its two source rows' pairs, each mean rounded half up), so what is drawn is unchanged.
// A picture whose halving meets an odd side other than 1 is left to the driver: its levels
// there are not a plain 2 × 2 mean.
#pragma once

#include <cstddef>
#include <cstdint>

// True when halving the sides down to 1 × 1 never meets an odd side other than 1 (each side is a
// power of two).
bool HalvesEvenly(int width, int height);

// The side of the next level: half, and 1 stays 1.
constexpr int HalfSide(int side) { return side > 1 ? side / 2 : 1; }

// Words the levels below level 0 take when each is made into one buffer after the level above:
// levels 1, 3, 5, … at its start, levels 2, 4, … after level 1, so a level never overwrites the
// one it is made from.
constexpr std::size_t MipStagingWords(int width, int height) {
    const std::size_t level1 = static_cast<std::size_t>(HalfSide(width)) * static_cast<std::size_t>(HalfSide(height));
    const std::size_t level2 =
        static_cast<std::size_t>(HalfSide(HalfSide(width))) * static_cast<std::size_t>(HalfSide(HalfSide(height)));
    return level1 + level2;
}

// The next level of a width × height picture of 0xAARRGGBB words (rows top-down) into `half`,
// HalfSide(width) × HalfSide(height) words; a side of 1 takes its one texel twice.
void HalvePicture(const std::uint32_t* picture, int width, int height, std::uint32_t* half);
