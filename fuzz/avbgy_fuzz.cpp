// Feeds arbitrary bytes to the vertex attachment reader's memory form (a count of 0 is a stop). A
// set that loads writes an image that reads back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xskin_attach.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[16u << 20];
MCB g_mcb;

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
    AttachSet set, again;
    try {
        if (ParseAttachFile(set, bytes, g_mcb, "fuzz.avbgy") == 1) {
            const std::vector<unsigned char> image = EncodeAttachFile(set);
            if (ParseAttachFile(again, image, g_mcb, "again.avbgy") != 1 || EncodeAttachFile(again) != image) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    again.Release(g_mcb);
    set.Release(g_mcb);
    g_mcb.GetUsage(&usedAfter, &freeAfter);
    if (usedAfter != usedBefore) std::abort();  // the reader left memory behind
    return 0;
}
