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
#include "fuzz_input_file.h"
#include "system/file/input_file.h"
#include "system/file/linkage.h"

namespace {

const FuzzInputFile* g_input = nullptr;
void ReadWholeEntry(LinkageFile& file) {
    std::int32_t size = file.CurrentEntry().dataSize;
    // Sixteen spare bytes cover both reads. The first asks for (size/3 + 2) * 3 bytes, which is at
    // most size + 6.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size) + 16);
    // The count is deliberately too high. For size 10 it asks for 5 elements of 3 bytes, but only
    // 3 whole elements (9 bytes) fit in the entry.
    std::size_t got = file.Read(buffer.data(), 3, static_cast<std::size_t>(size) / 3 + 2);
    if (got * 3 > static_cast<std::size_t>(size)) std::abort();  // a read beyond the entry
    // Seeking to the middle and then asking for the whole buffer requests more than remains.
    file.Seek(size / 2);
    file.Read(buffer.data(), 1, buffer.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    static FuzzInputFile file("pack_fuzz");
    g_input = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_input->Write(data, size)) return 0;
    try {
        LinkageFile file;
        if (file.Open(g_input->path())) {
            // At most 64 entries are opened, which bounds the work done for each input.
            for (std::int32_t i = 0; i < file.EntryCount() && i < 64; ++i)
                if (file.OpenEntryByIndex(i)) ReadWholeEntry(file);
            if (file.OpenEntry("STAGE0X.TXT")) ReadWholeEntry(file);
        }
        // Mode 0 holds only around the pack reads. It is set back to 1 on both the normal and the
        // stop path, so the next input starts in mode 1.
        SetPlainFileMode(0);
        if (OpenPack(g_input->path())) {
            InputFile input;
            if (input.OpenReadFile("script\\stage0x.txt")) {
                // The extra byte lets the later read ask for one byte more than the entry holds.
                // After seeking to 1, it requests two bytes more than remain.
                std::vector<unsigned char> text(static_cast<std::size_t>(input.GetReadFileSize()) + 1);
                input.ReadFileExact(text.data(), text.size() - 1);
                input.SeekReadFile(1);
                input.ReadFileData(text.data(), text.size());
            }
            ClosePack();
        }
        SetPlainFileMode(1);
    } catch (const StopError&) {
        // A stop thrown mid-read must not leave the pack open for the next input.
        ClosePack();
        SetPlainFileMode(1);
    }
    return 0;
}
