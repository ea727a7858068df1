// Reads BMP pictures, the bitmaps the texture slots load: a BITMAPFILEHEADER and a
// BITMAPINFOHEADER (or a later, longer info header), uncompressed rows of 24 or 32 bits per pixel
// (the fourth byte of 32-bit pixels is unused, as in X8R8G8B8, unless the header's channel masks
// say A8R8G8B8: then it is the pixel's alpha) or of 8-bit palette indices, rows bottom-up or,
// with a negative height, top-down, each padded to 4 bytes.
//
// Every size, offset, palette count and index is checked against the bytes there are; a picture
// that breaks a rule is refused with a report naming the file and what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int BMP_EDGE_MAX = 8192;                         // pixels of a side
constexpr std::size_t BMP_FILE_MAX = 64u * 1024u * 1024u;  // bytes of a file

struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width × height words 0xAARRGGBB (opaque unless masked), rows top-down
};

// The memory form. False (reported with `name`, image emptied) for a malformed picture. The
// image's pixel room is kept and reused.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, const char* name, BmpImage& image);
// Reads the file (script path rules of platform/file.h) and decodes it; false, reported with the
// file's name, when it cannot be read or is malformed.
bool LoadBmpFile(const char* path, BmpImage& image);
