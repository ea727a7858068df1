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
#include "system/file/archive.h"
#include "system/file/byte_order.h"

namespace {

constexpr const char* kKey = "Velmora";
std::string g_path;

void RemoveInputFile() {
    if (!g_path.empty()) unlink(g_path.c_str());
}

bool WriteInputFile(const unsigned char* data, std::size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/vm_archive_fuzz_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) std::abort();
    close(fd);
    g_path = name.data();
    std::atexit(RemoveInputFile);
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
    if (!WriteInputFile(image.data(), image.size())) return 0;
    try {
        if (reader.Open(g_path.c_str())) {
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
