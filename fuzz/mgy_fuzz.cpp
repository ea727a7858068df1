// Feeds arbitrary bytes to the mesh reader's memory form. A good image writes back to the bytes
// it was read from and copies deeply; a bad one leaves the set empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[16u << 20];
MCB g_mcb;

// True when the image written back equals the bytes the reader consumed.
bool SameAsInput(const std::vector<unsigned char>& image, const std::uint8_t* data, std::size_t size) {
    return image.size() <= size && (image.empty() || std::memcmp(image.data(), data, image.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    g_mcb.Init(g_memory, g_memory + sizeof g_memory, 9, 9, 9, 9);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    std::uint32_t usedBefore = 0, freeBefore = 0, usedAfter = 0, freeAfter = 0;
    g_mcb.GetUsage(&usedBefore, &freeBefore);
    const XgyBytes bytes(data, size);
    MeshFile set, copy;
    try {
        if (ParseMeshFile(set, bytes, g_mcb, "fuzz.mgy") == 1) {
            if (!SameAsInput(EncodeMeshFile(set), data, size)) std::abort();
            if (set.GetNum() > 0 && CopyMeshFile(copy, set, g_mcb) != set.GetNum()) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    copy.Release(g_mcb);
    set.Release(g_mcb);
    g_mcb.GetUsage(&usedAfter, &freeAfter);
    if (usedAfter != usedBefore) std::abort();  // the reader left memory behind
    return 0;
}
