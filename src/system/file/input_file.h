// The read side of scripts and replay files: from a plain file, or from an entry of the one open
// linkage pack when pack mode is on (nothing switches it on in the game; the pack path is
// complete but idle).
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/file/file.h"
#include "system/file/linkage.h"

class InputFile {
public:
    InputFile() = default;
    virtual ~InputFile() = default;  // the reader closes itself

    // Pack mode: true when the pack is open and has an entry named like the path's file name
    // (`FileNameOfPath`), which becomes current at its first byte. Plain mode: opens the file.
    bool OpenReadFile(const char* path);
    void CloseReadFile();
    // Reads n bytes. Pack mode: true only when all n bytes lay inside the current entry.
    // Plain mode: one read, where a short read at the end of the file still succeeds.
    bool ReadFileData(void* buffer, std::size_t n);
    // Reads exactly n bytes in either mode; a short read is an error naming the file.
    bool ReadFileExact(void* buffer, std::size_t n);
    // Pack mode: the current entry's size; plain mode: the file's size, in full.
    std::int64_t GetReadFileSize();
    // The size when it is at most `maxBytes`; otherwise -1, reported with the file's (or the
    // pack entry's) name and its true size.
    std::int64_t GetReadFileSizeUpTo(std::int64_t maxBytes);
    // Pack mode: moves within the current entry (positions outside it are ignored);
    // plain mode: moves in the file.
    void SeekReadFile(std::int64_t position);

private:
    FileReader reader_;
};

// The read switch: pack mode is off at start; when on, every `InputFile` reads from the global
// pack reader.
// False when a pack is already open; in pack mode opens the pack (false when that fails); in
// plain mode does nothing and returns true.
bool OpenPack(const char* packFileName);
void ClosePack();
// Pack mode = not flag; returns 1.
int SetPlainFileMode(int flag);
bool IsPackMode();
bool IsPackOpen();

// The one pack reader of the read switch.
extern LinkageFile gLinkageFile;
