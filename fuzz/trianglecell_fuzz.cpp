// Feeds arbitrary bytes to the triangle cell set reader through a height field's load from a
// file (whose failed load is a specified stop, caught here). A set that loads writes back to the
// bytes it was read from (the count's triangles; bytes after them are not read); the loaded field is then asked for ground, slopes and crossed edges at
// points derived from the input.
//
// Every triangle costs the grid's build a dozen overlap tests, so a stage-sized input (hundreds of
// triangles) takes many milliseconds under the sanitizers. Inputs are therefore kept to
// kDefaultMaxLen bytes (56 triangles), which reach every path of the reader and the grid, unless
// the command line gives its own -max_len; a longer seed (the sample world's stage) is read cut
// to that length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/report.h"
#include "fieldsystem/heightfield.h"
#include "fieldsystem/trianglecellset.h"
#include "fuzz_input_file.h"
#include "typesafeprocess/p_system/mcb.h"

namespace {

constexpr std::size_t kMemory = 8 << 20;
constexpr const char* kDefaultMaxLen = "-max_len=4096";
alignas(32) std::byte g_memory[kMemory];
MCB g_mcb;
const FuzzInputFile* g_input = nullptr;

// A coordinate from four input bytes, any float at all (NaN and infinities included).
float CoordinateAt(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint8_t bytes[4] = {};
    for (std::size_t i = 0; i < 4 && size > 0; ++i) bytes[i] = data[(at + i) % size];
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void Probe(const HeightField& field, const std::uint8_t* data, std::size_t size) {
    for (std::size_t k = 0; k < 8; ++k) {
        const float x = k < 4 ? 31.25f * static_cast<float>(k) + 3.0f : CoordinateAt(data, size, 8 * k);
        const float z = k < 4 ? 250.0f - 61.0f * static_cast<float>(k) : CoordinateAt(data, size, 8 * k + 4);
        FieldData answer;
        field.Query(answer, x, z);
        field.SlopeDirection(x, z);
        field.FindCrossedEdge(x - 3.0f, z + 2.0f, x, z);
    }
}

// Adds the default input length cap to the arguments libFuzzer reads, unless one is there.
void KeepInputsShort(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::string_view((*argv)[i]).starts_with("-max_len=")) return;
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(const_cast<char*>(kDefaultMaxLen));
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KeepInputsShort(argc, argv);
    SetStopAction(StopAction::Throw);
    static FuzzInputFile file("trianglecell_fuzz");
    g_input = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_input->Write(data, size)) return 0;
    g_mcb.Init(g_memory, g_memory + kMemory, 9, 9, 9, 9);
    try {
        HeightField field;
        if (field.Load(g_input->path(), g_mcb) == 0) return 0;
        TriangleCellSet& set = field.Triangles();
        FindTriangleInSet(set, 10.0f, 10.0f);
        const std::vector<unsigned char> again = EncodeTriangleCellSet(set);
        if (again.size() > size || std::memcmp(again.data(), data, again.size()) != 0) __builtin_trap();
        Probe(field, data, size);
    } catch (const StopError&) {
    }
    return 0;
}
