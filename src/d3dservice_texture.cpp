// The colour-keyed texture loader of the texture bank.
#include "common/report.h"
#include "d3dservice.h"
#include "system/resource/bmp_reader.h"

namespace {

constexpr std::uint32_t COLOUR_KEY = 0xff00ff00u;    // opaque pure green
constexpr std::uint32_t KEYED_COLOUR = 0x00000000u;  // transparent black
constexpr std::size_t TEXTURE_STAGING_TEXELS = 512 * 512;

}  // namespace

bool LoadTextureColorKey(TextureId* texture, const char* file) {
    GraphicsDevice* pd3dDevice = GetD3DDevice();
    VM_VERIFY(pd3dDevice);
    // Kept between loads: a picture no larger than one loaded before takes no new memory.
    thread_local BmpImage image;
    if (image.pixels.capacity() < TEXTURE_STAGING_TEXELS) image.pixels.reserve(TEXTURE_STAGING_TEXELS);
    if (texture == nullptr || !LoadBmpFile(file, image)) return false;
    for (std::uint32_t& pixel : image.pixels)
        if (pixel == COLOUR_KEY) pixel = KEYED_COLOUR;
    // The picture keeps its own size; the key is applied before the mip levels are made from it.
    const TextureId loaded = pd3dDevice->CreateTexture(image.width, image.height, image.pixels.data(), true);
    if (loaded == TextureId::None) return false;
    *texture = loaded;
    return true;
}
