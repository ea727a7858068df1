#include "platform/sdl/gl_mip_chain.h"

namespace {

bool IsPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// The mean of each of the four bytes of a and b, rounded half up: (a + b + 1) / 2 a byte at a time.
std::uint32_t MeanUp(std::uint32_t a, std::uint32_t b) { return (a | b) - (((a ^ b) & 0xfefefefeu) >> 1); }

}  // namespace

bool HalvesEvenly(int width, int height) { return IsPowerOfTwo(width) && IsPowerOfTwo(height); }

void HalvePicture(const std::uint32_t* picture, int width, int height, std::uint32_t* half) {
    const int halfWidth = HalfSide(width);
    const int halfHeight = HalfSide(height);
    const int right = width > 1 ? 1 : 0;
    for (int y = 0; y < halfHeight; ++y) {
        const std::uint32_t* upper = picture + static_cast<std::size_t>(height > 1 ? 2 * y : 0) * width;
        const std::uint32_t* lower = picture + static_cast<std::size_t>(height > 1 ? 2 * y + 1 : 0) * width;
        std::uint32_t* out = half + static_cast<std::size_t>(y) * halfWidth;
        for (int x = 0; x < halfWidth; ++x) {
            const int left = right != 0 ? 2 * x : 0;
            out[x] = MeanUp(MeanUp(upper[left], upper[left + right]), MeanUp(lower[left], lower[left + right]));
        }
    }
}
