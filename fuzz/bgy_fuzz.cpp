// Feeds arbitrary bytes to the bone data reader's memory form (a count of 0 is a stop). A good
// image writes back to the bytes it was read from; a bad one leaves the set empty.
#include <cstddef>
#include <cstdint>

#include "xgy/xbone.h"
#include "xgy_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReadBackExact(data, size, ParseBoneDataSet, EncodeBoneDataSet);
}
