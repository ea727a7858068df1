// Feeds arbitrary bytes to the vertex attachment reader's memory form (a count of 0 is a stop). A
// set that loads writes an image that reads back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "xgy_fuzz_support.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xskin_attach.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    const XgyBytes bytes(data, size);
    AttachSet set, again;
    try {
        if (ParseAttachFile(set, bytes, mcb, "fuzz.avbgy") == 1) {
            const std::vector<unsigned char> image = EncodeAttachFile(set);
            if (ParseAttachFile(again, image, mcb, "again.avbgy") != 1 || EncodeAttachFile(again) != image) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    again.Release(mcb);
    set.Release(mcb);
    return 0;
}
