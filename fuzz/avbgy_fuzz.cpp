// Feeds arbitrary bytes to the vertex attachment reader's memory form (a count of 0 is a stop). A
// set that loads writes an image that reads back to the same records.
#include <cstddef>
#include <cstdint>

#include "xgy/xskin_attach.h"
#include "xgy_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReadBackStable(data, size, ParseAttachFile, EncodeAttachFile);
}
