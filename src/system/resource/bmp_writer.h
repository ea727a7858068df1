// Writes pictures as 24-bit uncompressed BMP files (BITMAPFILEHEADER + BITMAPINFOHEADER, rows
// bottom-up, each padded to 4 bytes), the format the texture slots load, or as 32-bit pictures
// that keep each pixel's alpha (BITMAPV4HEADER with the channel masks, alpha in the high byte).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Size of the two headers of a 24-bit picture; its pixel rows start here.
constexpr std::uint32_t BMP_HEADER_SIZE = 54;

// The file's bytes for `pixels`: width × height words 0x??RRGGBB (alpha ignored), rows
// top-down. Empty when the size is not positive or the file would not fit the format's 32-bit
// sizes.
std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::uint32_t* pixels);
// The same with words 0xAARRGGBB whose alpha is kept.
std::vector<std::uint8_t> EncodeBmp32(int width, int height, const std::uint32_t* pixels);

// Writes the picture to `path` through a temporary file ("<path>.tmp") renamed into place, so
// an existing file is replaced whole or not at all. False, naming the file on the debug output,
// when the size is refused or the file cannot be written.
bool WriteBmp24(const std::string& path, int width, int height, const std::uint32_t* pixels);
bool WriteBmp32(const std::string& path, int width, int height, const std::uint32_t* pixels);
