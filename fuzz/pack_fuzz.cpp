// Fuzzes the linkage pack reader: header, table and entry reads, directly and through the read
// switch. Each input is written to one temporary file, removed at exit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/report.h"
#include "system/file/input_file.h"
#include "system/file/linkage.h"

namespace {

std::string g_path;

void RemoveInputFile() {
    if (!g_path.empty()) unlink(g_path.c_str());
}

bool WriteInputFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void ReadWholeEntry(LinkageFile& file) {
    std::int32_t size = file.CurrentEntry().dataSize;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size) + 16);
    std::size_t got = file.Read(buffer.data(), 3, static_cast<std::size_t>(size) / 3 + 2);
    if (got * 3 > static_cast<std::size_t>(size)) std::abort();  // a read beyond the entry
    file.Seek(size / 2);
    file.Read(buffer.data(), 1, buffer.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/vm_pack_fuzz_XXXXXX";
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
    if (!WriteInputFile(data, size)) return 0;
    try {
        LinkageFile file;
        if (file.Open(g_path.c_str())) {
            for (std::int32_t i = 0; i < file.EntryCount() && i < 64; ++i)
                if (file.OpenEntryByIndex(i)) ReadWholeEntry(file);
            if (file.OpenEntry("STAGE0X.TXT")) ReadWholeEntry(file);
        }
        SetPlainFileMode(0);
        if (OpenPack(g_path.c_str())) {
            InputFile input;
            if (input.OpenReadFile("script\\stage0x.txt")) {
                std::vector<unsigned char> text(static_cast<std::size_t>(input.GetReadFileSize()) + 1);
                input.ReadFileExact(text.data(), text.size() - 1);
                input.SeekReadFile(1);
                input.ReadFileData(text.data(), text.size());
            }
            ClosePack();
        }
        SetPlainFileMode(1);
    } catch (const StopError&) {
        ClosePack();
        SetPlainFileMode(1);
    }
    return 0;
}
