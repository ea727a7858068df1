// Fuzzes the scrambled archive reader. The first input byte chooses the form of the rest: even,
// the archive file as stored; odd, a plain image that is given its word sum and scrambled
// first, so that damaged tables get past the sum test and reach the table checks. Each input is
// written to one temporary file, removed at exit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/report.h"
#include "fuzz_input_file.h"
#include "system/file/archive.h"
#include "system/file/byte_order.h"

namespace {

const FuzzInputFile* g_input = nullptr;
constexpr const char* kKey = "Velmora";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    static FuzzInputFile file("archive_fuzz");
    g_input = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<unsigned char> image(data + 1, data + size);
    ArchiveReader reader;
    reader.SetKey(kKey);
    if (data[0] & 1) {
        if (image.size() >= 4) PutLE32(image.data(), ArchiveWordSum(image.data(), image.size()));
        reader.Scramble(image.data(), image.size());
    }
    if (!g_input->Write(image.data(), image.size())) return 0;
    try {
        if (reader.Open(g_input->path())) {
            unsigned sum = 0;
            for (const ArchiveEntry& entry : reader.Entries()) {
                for (std::int32_t i = 0; i <= entry.size; ++i) sum += entry.data[i];  // its bytes and zero
                if (reader.Find(entry.name.c_str()) == nullptr) std::abort();
            }
            if (sum == 0xFFFFFFFFu) std::printf("%u\n", sum);  // keeps the reads
        }
    } catch (const StopError&) {
    }
    return 0;
}
