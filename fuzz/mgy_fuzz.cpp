// Feeds arbitrary bytes to the mesh reader's memory form. A good image writes back to the bytes
// it was read from and copies deeply; a bad one leaves the set empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "xgy_fuzz_support.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    const XgyBytes bytes(data, size);
    MeshFile set, copy;
    try {
        if (ParseMeshFile(set, bytes, mcb, "fuzz.mgy") == 1) {
            if (!SameAsInput(EncodeMeshFile(set), data, size)) std::abort();
            if (set.GetNum() > 0 && CopyMeshFile(copy, set, mcb) != set.GetNum()) std::abort();
        } else if (set.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
    }
    copy.Release(mcb);
    set.Release(mcb);
    return 0;
}
