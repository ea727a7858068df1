// Builds a linkage pack from single files, through two temporary files beside the pack: one
// collects the table entries, the other the data. `Write` joins header, table and data into the
// pack (written through a temporary file and renamed, so a failed build keeps any old pack).
//
// Also here: the small fixed-name and magic helpers of the pack tools.
#pragma once

#include <cstdint>

#include "system/file/linkage.h"

constexpr int kLinkageFileNameSize = 256;  // pack and temporary file names, with their zero
constexpr std::int32_t kLinkageCopyBlock = 2048;

class LinkageBuilder {
public:
    // Sets the pack name ("Linkage.dat" unless given), the temporary files "LHTemp.tmp" (entries)
    // and "LDTemp.tmp" (data) in the pack's folder, and the header ("LINKAGE",
    // "Default linkage file", count 0). Temporaries left by an earlier, unfinished build are
    // removed. False when the names do not fit their fields.
    bool Init(const char* packPath = "Linkage.dat");
    // Appends a file's bytes to the data and its entry to the table: 1, or 0 when the source
    // cannot be read, a temporary file cannot be written, or the name does not fit.
    int AddFile(const char* sourcePath, const char* entryName);
    // Writes the pack: 1, or 0 (reported) when any part cannot be read or written. The
    // temporary files are removed after a successful write.
    int Write();
    void RemoveTemporaries();

    std::int32_t EntryCount() const { return count_; }
    const char* PackName() const { return packName_; }

private:
    char packName_[kLinkageFileNameSize] = {};
    char entryTempName_[kLinkageFileNameSize] = {};
    char dataTempName_[kLinkageFileNameSize] = {};
    char description_[kLinkageDescriptionSize] = {};
    std::int32_t count_ = 0;
};

// Copies up to 8 characters into an 8-byte field that is zero-filled first.
void SetName8(char* field, const char* text);
// 0 when the first characters of `second` (at most 8, up to its terminator) equal those of
// `first`, else 1.
int NamePrefixDiffers8(const char* first, const char* second);
// 1 when the file opens and its first bytes equal the text, else 0.
int FileStartsWith(const char* path, const char* text);
