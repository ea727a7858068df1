#include "system/resource/bmp_reader.h"

#include <string>

#include "platform/file.h"

namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_MIN = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t INFO_HEADER_WITH_ALPHA_MASK = 56;  // BITMAPV3INFOHEADER and later
// The one channel layout of 32-bit pictures with masks: A8R8G8B8, alpha optional.
constexpr std::uint32_t RED_MASK = 0x00ff0000u, GREEN_MASK = 0x0000ff00u, BLUE_MASK = 0x000000ffu;
constexpr std::uint32_t ALPHA_MASK = 0xff000000u;
constexpr std::size_t BMP_STAGING_BYTES = std::size_t{1} << 20;  // a 512 x 512 picture of 32 bits

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// No picture, the pixels' room kept for the next one.
void Empty(BmpImage& image) {
    image.width = 0;
    image.height = 0;
    image.pixels.clear();
}

bool Refuse(const char* name, const std::string& what, BmpImage& image) {
    Empty(image);
    ReportFileError(name != nullptr ? name : "(bitmap)", ("is not a picture the game reads: " + what).c_str());
    return false;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, const char* name, BmpImage& image) {
    Empty(image);
    if (data == nullptr || size < FILE_HEADER_SIZE + INFO_HEADER_MIN)
        return Refuse(name, "too short for the headers", image);
    if (data[0] != 'B' || data[1] != 'M') return Refuse(name, "no \"BM\" at the start", image);
    const std::uint32_t pixelOffset = U32(data + 10);
    const std::uint32_t infoSize = U32(data + 14);
    if (infoSize < INFO_HEADER_MIN || infoSize > size - FILE_HEADER_SIZE)
        return Refuse(name, "info header of " + std::to_string(infoSize) + " bytes", image);
    const std::int32_t width = static_cast<std::int32_t>(U32(data + 18));
    const std::int32_t height = static_cast<std::int32_t>(U32(data + 22));
    const std::uint16_t planes = U16(data + 26);
    const std::uint16_t bits = U16(data + 28);
    const std::uint32_t compression = U32(data + 30);
    const std::uint32_t coloursUsed = U32(data + 46);
    if (width <= 0 || width > BMP_EDGE_MAX || height == 0 || height < -BMP_EDGE_MAX || height > BMP_EDGE_MAX)
        return Refuse(name, "size " + std::to_string(width) + " x " + std::to_string(height), image);
    if (planes != 1) return Refuse(name, std::to_string(planes) + " planes", image);
    if (bits != 8 && bits != 24 && bits != 32) return Refuse(name, std::to_string(bits) + " bits per pixel", image);
    const bool masked = compression == BI_BITFIELDS && bits == 32;
    if (compression != BI_RGB && !masked) return Refuse(name, "compression " + std::to_string(compression), image);

    // Masked 32-bit pictures: the red, green and blue masks follow a 40-byte info header or lie
    // inside a longer one of at least 52 bytes, which from 56 bytes on also holds the alpha mask. Only A8R8G8B8 is read; its alpha is
    // kept, while every other picture is opaque.
    std::size_t masksEnd = FILE_HEADER_SIZE + infoSize;
    bool hasAlpha = false;
    if (masked) {
        const std::size_t masksAt = FILE_HEADER_SIZE + INFO_HEADER_MIN;
        if (infoSize == INFO_HEADER_MIN) {
            masksEnd += 12;
        } else if (infoSize < INFO_HEADER_MIN + 12) {  // neither after the header nor inside it
            return Refuse(name, "info header of " + std::to_string(infoSize) + " bytes ends inside the channel masks",
                          image);
        }
        if (masksEnd > size) return Refuse(name, "channel masks beyond the end of the file", image);
        const std::uint32_t alphaMask = infoSize >= INFO_HEADER_WITH_ALPHA_MASK ? U32(data + masksAt + 12) : 0;
        if (U32(data + masksAt) != RED_MASK || U32(data + masksAt + 4) != GREEN_MASK ||
            U32(data + masksAt + 8) != BLUE_MASK || (alphaMask != 0 && alphaMask != ALPHA_MASK))
            return Refuse(name, "channel masks other than A8R8G8B8", image);
        hasAlpha = alphaMask == ALPHA_MASK;
    }

    // The palette of 8-bit pictures follows the info header: 4 bytes (blue, green, red, unused)
    // per colour, as many as the header says (0: all 256).
    const std::size_t paletteStart = masksEnd;
    std::size_t paletteCount = 0;
    if (bits == 8) {
        paletteCount = coloursUsed == 0 ? 256 : coloursUsed;
        if (paletteCount > 256) return Refuse(name, std::to_string(coloursUsed) + " palette colours", image);
        if (paletteCount * 4 > size - paletteStart) return Refuse(name, "palette beyond the end of the file", image);
    }

    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    if (pixelOffset < paletteStart + paletteCount * 4 || pixelOffset > size || rowSize * rows > size - pixelOffset)
        return Refuse(name,
                      "pixel rows at " + std::to_string(pixelOffset) + " do not fit the file's " +
                          std::to_string(size) + " bytes",
                      image);

    image.width = width;
    image.height = static_cast<int>(rows);
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (std::uint64_t r = 0; r < rows; ++r) {
        // Positive heights store the bottom row first.
        const std::uint64_t y = height > 0 ? rows - 1 - r : r;
        const std::uint8_t* row = data + pixelOffset + r * rowSize;
        std::uint32_t* out = image.pixels.data() + y * static_cast<std::uint64_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t b = 0, g = 0, red = 0, alpha = 0xff;
            if (bits == 8) {
                const std::size_t index = row[x];
                if (index >= paletteCount)
                    return Refuse(
                        name, "palette index " + std::to_string(index) + " of " + std::to_string(paletteCount), image);
                const std::uint8_t* colour = data + paletteStart + index * 4;
                b = colour[0];
                g = colour[1];
                red = colour[2];
            } else {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                b = p[0];
                g = p[1];
                red = p[2];
                if (hasAlpha) alpha = p[3];
            }
            out[x] = alpha << 24 | red << 16 | g << 8 | b;
        }
    }
    return true;
}

bool LoadBmpFile(const char* path, BmpImage& image) {
    Empty(image);
    const int fd = HostOpenRead(path);
    if (fd < 0) {
        ReportFileError(path, "cannot be opened");
        return false;
    }
    const std::int64_t size = HostFileSize(fd);
    if (size < 0 || static_cast<std::uint64_t>(size) > BMP_FILE_MAX) {
        HostClose(fd);
        ReportFileError(path, "has no size or is too large for a bitmap");
        return false;
    }
    // The file's bytes, in room kept from the last file read (loads make no allocation once a
    // file as large has been read).
    thread_local std::vector<std::uint8_t> bytes;
    if (bytes.capacity() < BMP_STAGING_BYTES) bytes.reserve(BMP_STAGING_BYTES);
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    const bool read = HostRead(fd, bytes.data(), bytes.size(), &got);
    HostClose(fd);
    if (!read || got != bytes.size()) {
        ReportFileError(path, "could not be read whole");
        return false;
    }
    return DecodeBmp(bytes.data(), bytes.size(), path, image);
}
