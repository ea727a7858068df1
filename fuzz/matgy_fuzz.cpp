// Feeds arbitrary bytes to the material reader's memory form (a count of 0 is a stop). A set that
// loads writes an image that reads back to the same materials.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "xgy_fuzz_support.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xmaterial.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    const XgyBytes bytes(data, size);
    MaterialSet set, again;
    try {
        if (ParseMaterialSet(set, bytes, mcb, "fuzz.matgy") == 1) {
            const std::vector<unsigned char> image = EncodeMaterialSet(set);
            if (ParseMaterialSet(again, image, mcb, "again.matgy") != 1 || EncodeMaterialSet(again) != image) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    again.Release(mcb);
    set.Release(mcb);
    return 0;
}
