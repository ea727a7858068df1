// The files the graphics device reads when a device is made or reset: bitmaps of the texture
// slots (every taken slot is read again after each reset) and the effect file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics_effect_file.h"
#include "system/resource/bmp_reader.h"
#include "system/resource/bmp_writer.h"

namespace {

// A 256 × 256 picture of the common bitmap's size, decoded from memory: pixels per second.
void BM_DecodeBmp256(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(256 * 256);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u);
    const std::vector<std::uint8_t> bytes = EncodeBmp24(256, 256, pixels.data());
    BmpImage image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeBmp(bytes.data(), bytes.size(), "bench.bmp", image));
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_DecodeBmp256);

// The game's effect file parsed: files per second.
void BM_ParseGameEffect(benchmark::State& state) {
    std::ifstream file(VM_SOURCE_ROOT "content/Quillmesh3.fx", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EffectDescription effect;
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseEffectFile(text.data(), text.size(), "Quillmesh3.fx", effect, error));
        benchmark::DoNotOptimize(effect.techniques.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseGameEffect);

}  // namespace
