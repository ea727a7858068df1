/*
 * Builds a linkage pack in three steps: Init fixes the pack and temporary names, each AddFile
 * appends a source file's bytes to the data temporary and one encoded 272-byte entry to the table
 * temporary, and Write emits the header and then copies the table and the data behind it. count_
 * rises only once an entry is stored, and Write demands a table of exactly count_ entries, so
 * AddFile calls belong between Init and Write. Helpers for 8-byte names and file magic follow the
 * class.
 */
#include "system/file/linkage_builder.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file_path.h"

namespace {

// Copies the text with its zero into a kLinkageFileNameSize field; a 256-character text would need
// 257 bytes, so it is refused and the field is left untouched.
bool SetField(char* field, const std::string& text) {
    if (text.size() >= static_cast<std::size_t>(kLinkageFileNameSize)) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// The length in bytes, or -1 when seeking fails; the stream is left at its end, so a reader must
// seek back before copying.
std::int64_t StreamLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// Appends the whole stream to the writer in blocks; false on a read or write failure.
bool CopyStream(std::FILE* in, HostWriteFile& out, std::size_t block) {
    // The buffer holds kLinkageCopyBlock bytes, so block must not exceed it; the callers pass 272
    // and 2048.
    unsigned char buffer[kLinkageCopyBlock];
    for (;;) {
        std::size_t got = std::fread(buffer, 1, block, in);
        if (got > 0 && !out.Write(buffer, got)) return false;
        // A short read ends the copy: at end of file it succeeds, on a stream error it fails. A
        // stream whose size is a multiple of block ends with one further read of zero bytes.
        if (got < block) return std::ferror(in) == 0;
    }
}

}  // namespace

bool LinkageBuilder::Init(const char* packPath) {
    if (packPath == nullptr) packPath = "Linkage.dat";
    std::string folder = DirectoryOfPath(packPath);
    // Every name needs its zero within 256 bytes, and one field that fails fails the whole Init.
    bool ok = SetField(packName_, packPath) && SetField(entryTempName_, folder + "LHTemp.tmp") &&
              SetField(dataTempName_, folder + "LDTemp.tmp");
    std::memset(description_, 0, sizeof description_);
    std::strcpy(description_, "Default linkage file");
    count_ = 0;
    if (!ok) {
        // With empty names, AddFile and Write return 0 until an Init succeeds.
        packName_[0] = entryTempName_[0] = dataTempName_[0] = '\0';
        return false;
    }
    // Left in place, old temporaries would be appended to, and Write would then reject a table
    // longer than count_ entries.
    RemoveTemporaries();
    return true;
}

int LinkageBuilder::AddFile(const char* sourcePath, const char* entryName) {
    if (packName_[0] == '\0' || sourcePath == nullptr || entryName == nullptr) return 0;
    if (std::strlen(entryName) >= static_cast<std::size_t>(kLinkageNameSize)) {
        ReportFileError(sourcePath, "entry name longer than 255 characters");
        return 0;
    }
    std::FILE* source = HostOpenStream(sourcePath, "rb");
    if (source == nullptr) return 0;
    // Opened for appending, so each file's bytes follow those of the files added before it.
    std::FILE* data = HostOpenStream(dataTempName_, "ab");
    if (data == nullptr) {
        std::fclose(source);
        return 0;
    }
    LinkageEntry entry{};
    std::strcpy(entry.name, entryName);
    // The data's current length becomes this entry's offset: adding files of 1000 and 500 bytes
    // gives offsets 0 and 1000 with sizes 1000 and 500.
    std::int64_t before = StreamLength(data);
    // The offset must fit the entry's int32 field.
    bool ok = before >= 0 && before <= INT32_MAX;
    unsigned char buffer[kLinkageCopyBlock];
    std::int64_t added = 0;
    while (ok) {
        std::size_t got = std::fread(buffer, 1, sizeof buffer, source);
        if (got > 0 && std::fwrite(buffer, 1, got, data) != got) ok = false;
        added += static_cast<std::int64_t>(got);
        // A short block means end of file or an error, and ferror tells them apart.
        if (got < sizeof buffer) {
            ok = ok && std::ferror(source) == 0;
            break;
        }
    }
    // Closing flushes the appended bytes, so its result counts; the end offset must also fit int32
    // so that the offset and size are both representable.
    ok = std::fclose(data) == 0 && ok && before + added <= INT32_MAX;
    std::fclose(source);
    if (!ok) {
        ReportFileError(sourcePath, "cannot be added to the pack");
        return 0;
    }
    entry.dataOffset = static_cast<std::int32_t>(before);
    entry.dataSize = static_cast<std::int32_t>(added);

    // The entry reaches the table only after its data has been stored.
    std::FILE* table = HostOpenStream(entryTempName_, "ab");
    if (table == nullptr) return 0;
    unsigned char bytes[kLinkageEntrySize];
    EncodeLinkageEntry(entry, bytes);
    ok = std::fwrite(bytes, 1, sizeof bytes, table) == sizeof bytes;
    ok = std::fclose(table) == 0 && ok;
    if (!ok) {
        ReportFileError(entryTempName_, "cannot be written");
        return 0;
    }
    // Counted only once both the data and the entry are written, which keeps count_ equal to the
    // table's entries.
    ++count_;
    return 1;
}

int LinkageBuilder::Write() {
    if (packName_[0] == '\0') return 0;
    HostWriteFile pack;
    if (!pack.Open(packName_)) return 0;
    // The header image: magic, the 256-byte description and the little-endian count, 268 bytes in
    // all.
    unsigned char header[kLinkageHeaderSize] = {};
    std::memcpy(header, "LINKAGE", 8);
    std::memcpy(header + kLinkageMagicSize, description_, kLinkageDescriptionSize);
    PutLE32(header + kLinkageMagicSize + kLinkageDescriptionSize, static_cast<std::uint32_t>(count_));
    pack.Write(header, kLinkageMagicSize);
    pack.Write(header + kLinkageMagicSize, kLinkageDescriptionSize);
    pack.Write(header + kLinkageMagicSize + kLinkageDescriptionSize, 4);

    // The table: exactly one entry per added file, or the pack would not match its count.
    bool ok = true;
    // With no entries only the header is written, and the temporaries are not read.
    if (count_ > 0) {
        std::FILE* table = HostOpenStream(entryTempName_, "rb");
        // A table temporary of any length other than count_ times 272 is refused; StreamLength
        // leaves the stream at its end, so it is rewound before copying.
        ok = table != nullptr && StreamLength(table) == static_cast<std::int64_t>(count_) * kLinkageEntrySize &&
             std::fseek(table, 0, SEEK_SET) == 0 && CopyStream(table, pack, kLinkageEntrySize);
        if (table != nullptr) std::fclose(table);
        if (!ok) ReportFileError(entryTempName_, "entry table missing or not matching the entry count");
    }
    // The data area follows the table directly, and the entries' offsets count from its start.
    if (ok && count_ > 0) {
        std::FILE* data = HostOpenStream(dataTempName_, "rb");
        ok = data != nullptr && CopyStream(data, pack, kLinkageCopyBlock);
        if (data != nullptr) std::fclose(data);
        if (!ok) ReportFileError(dataTempName_, "data cannot be read");
    }
    // On any failure the writer is aborted instead of committed, and the temporaries are kept.
    if (!ok) {
        pack.Abort();
        return 0;
    }
    if (!pack.Commit()) return 0;
    // Removed only after a successful commit, so after a failed Write the temporaries still hold
    // the entries and the data.
    RemoveTemporaries();
    return 1;
}

void LinkageBuilder::RemoveTemporaries() {
    if (dataTempName_[0] != '\0') HostDeleteFile(dataTempName_);
    if (entryTempName_[0] != '\0') HostDeleteFile(entryTempName_);
}

// A text of 8 or more characters fills the field with no terminator; a null text leaves it all
// zeros.
void SetName8(char* field, const char* text) {
    std::memset(field, 0, 8);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, 8));
}

// Only the characters of second before its terminator are compared, at most 8: an empty second
// gives 0, and first may be longer or differ after them.
int NamePrefixDiffers8(const char* first, const char* second) {
    for (int i = 0; i < 8 && second[i] != '\0'; ++i)
        if (first[i] != second[i]) return 1;
    return 0;
}

int FileStartsWith(const char* path, const char* text) {
    if (text == nullptr) return 0;
    std::FILE* file = HostOpenStream(path, "rb");
    if (file == nullptr) return 0;
    // An empty text reads zero bytes and so gives 1 for any file that opens.
    std::size_t length = std::strlen(text);
    std::string head(length, '\0');
    bool same = std::fread(head.data(), 1, length, file) == length && std::memcmp(head.data(), text, length) == 0;
    std::fclose(file);
    return same ? 1 : 0;
}
