// Feeds arbitrary bytes to the BMP reader, in memory and through the colour-keyed texture loader
// on the recording device. A picture that reads has a pixel for every place, written again and
// read back unchanged; the loader keys exactly the opaque pure green.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/report.h"
#include "d3dservice.h"
#include "fuzz_input_file.h"
#include "platform/null/null_backend.h"
#include "system/resource/bmp_reader.h"
#include "system/resource/bmp_writer.h"

namespace {

NullBackend& Backend() {
    static NullBackend backend;
    return backend;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    InstallPlatform(&Backend().platform);
    if (!Backend().window.Open("Velmora 3D", 16, 16, false)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;
    static const FuzzInputFile file("bmp");
    BmpImage image;
    if (DecodeBmp(data, size, "fuzz.bmp", image)) {
        const std::size_t places = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() != places) std::abort();
        for (std::uint32_t pixel : image.pixels)
            if ((pixel >> 24) != 0xff) std::abort();
        const std::vector<std::uint8_t> again = EncodeBmp24(image.width, image.height, image.pixels.data());
        BmpImage copy;
        if (!DecodeBmp(again.data(), again.size(), "again.bmp", copy) || copy.pixels != image.pixels) std::abort();
    } else if (!image.pixels.empty()) {
        std::abort();
    }

    if (!file.Write(data, size)) std::abort();
    try {
        TextureId texture = TextureId::None;
        const bool loaded = LoadTextureColorKey(&texture, file.path());
        if (loaded != (image.width > 0)) std::abort();
        if (loaded) {
            std::vector<std::uint32_t> pixels;
            NullGraphics& device = Backend().graphics;
            if (!device.ReadTexture(texture, pixels) || pixels.size() != image.pixels.size()) std::abort();
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const bool keyed = image.pixels[i] == 0xff00ff00u;
                if (pixels[i] != (keyed ? 0u : image.pixels[i])) std::abort();
            }
            device.ReleaseTexture(texture);
        }
    } catch (const StopError&) {
        std::abort();  // the device is there: nothing may stop
    }
    Backend().log.Clear();
    return 0;
}
