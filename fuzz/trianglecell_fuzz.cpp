// Feeds arbitrary bytes to the triangle cell set reader, in memory and as a file loaded into a
// height field (whose failed load is a specified stop, caught here), then asks the loaded field
// for ground, slopes and crossed edges at points derived from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "fieldsystem/heightfield.h"
#include "fieldsystem/trianglecellset.h"
#include "fuzz_input_file.h"
#include "typesafeprocess/p_system/mcb.h"

namespace {

constexpr std::size_t kMemory = 8 << 20;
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    static FuzzInputFile file("trianglecell_fuzz");
    g_input = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_mcb.Init(g_memory, g_memory + kMemory, 9, 9, 9, 9);
    {
        TriangleCellSet set;
        if (ParseTriangleCellSet(set, data, size, g_mcb, "fuzz.tcs") != 0) {
            FindTriangleInSet(set, 10.0f, 10.0f);
            const std::vector<unsigned char> again = EncodeTriangleCellSet(set);
            if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
        }
    }
    if (!g_input->Write(data, size)) return 0;
    try {
        HeightField field;
        if (field.Load(g_input->path(), g_mcb) != 0) Probe(field, data, size);
    } catch (const StopError&) {
    }
    return 0;
}
