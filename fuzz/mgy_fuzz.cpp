// Feeds arbitrary bytes to the mesh reader's memory form. A good image writes back to the bytes
// it was read from and copies deeply; a bad one leaves the set empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "xgy/mesh.h"
#include "xgy_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReadBackExact(data, size, ParseMeshFile, EncodeMeshFile, [](MeshFile& set, MCB& mcb) {
        MeshFile copy;
        FuzzOnExit releaseCopy{[&] { copy.Release(mcb); }};
        if (set.GetNum() > 0 && CopyMeshFile(copy, set, mcb) != set.GetNum()) std::abort();
    });
}
