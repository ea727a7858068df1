// Feeds arbitrary bytes to the bone data reader's memory form (a count of 0 is a stop). A good
// image writes back to the bytes it was read from; a bad one leaves the set empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "xgy_fuzz_support.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xbone.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    const XgyBytes bytes(data, size);
    BoneDataSet set;
    try {
        if (ParseBoneDataSet(set, bytes, mcb, "fuzz.bgy") == 1) {
            if (!SameAsInput(EncodeBoneDataSet(set), data, size)) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    set.Release(mcb);
    return 0;
}
