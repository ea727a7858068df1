// Feeds arbitrary bytes to the bone data reader's memory form (a count of 0 is a stop). A good
// image writes back to the bytes it was read from; a bad one leaves the set empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xbone.h"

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
    BoneDataSet set;
    try {
        if (ParseBoneDataSet(set, bytes, g_mcb, "fuzz.bgy") == 1) {
            if (!SameAsInput(EncodeBoneDataSet(set), data, size)) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    set.Release(g_mcb);
    g_mcb.GetUsage(&usedAfter, &freeAfter);
    if (usedAfter != usedBefore) std::abort();  // the reader left memory behind
    return 0;
}
