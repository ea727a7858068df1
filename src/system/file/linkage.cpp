/*
 * Reads a pack file: a fixed header holding the entry count, a table of fixed-size entries, then
 * the data region that every entry's offset counts from. Open checks that the table fits the file.
 * Entries are read from the table on demand and checked against the file size. OpenEntry or
 * OpenEntryByIndex makes one entry current. Read and Seek then stay within that entry's bytes,
 * tracking the position themselves and seeking before each read.
 */
#include "system/file/linkage.h"

#include <cstring>
#include <string>

#include "platform/file.h"
#include "system/file/byte_order.h"

namespace {

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Only ASCII letters are folded; the loop ends at the first difference or at a terminator
        // both texts share.
        char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

}  // namespace

void EncodeLinkageEntry(const LinkageEntry& entry, unsigned char* bytes) {
    // Zeroing first keeps unused bytes zero; copying at most kLinkageNameSize - 1 bytes leaves a
    // zero after the name.
    std::memset(bytes, 0, kLinkageEntrySize);
    std::memcpy(bytes, entry.name, strnlen(entry.name, kLinkageNameSize - 1));
    PutLE32(bytes + 256, static_cast<std::uint32_t>(entry.reserved0));
    PutLE32(bytes + 260, static_cast<std::uint32_t>(entry.reserved1));
    PutLE32(bytes + 264, static_cast<std::uint32_t>(entry.dataOffset));
    PutLE32(bytes + 268, static_cast<std::uint32_t>(entry.dataSize));
}

void DecodeLinkageEntry(const unsigned char* bytes, LinkageEntry* entry) {
    std::memcpy(entry->name, bytes, kLinkageNameSize);
    entry->name[kLinkageNameSize - 1] = '\0';
    entry->reserved0 = GetLE32Signed(bytes + 256);
    entry->reserved1 = GetLE32Signed(bytes + 260);
    entry->dataOffset = GetLE32Signed(bytes + 264);
    entry->dataSize = GetLE32Signed(bytes + 268);
}

LinkageFile::LinkageFile() = default;
LinkageFile::~LinkageFile() { Close(); }

int LinkageFile::Open(const char* path) {
    Close();
    // The current entry is cleared so no entry from an earlier pack survives reopening.
    current_ = LinkageEntry{};
    std::snprintf(name_, sizeof name_, "%s", path != nullptr ? path : "");
    file_ = HostOpenStream(path, "rb");
    if (file_ == nullptr) return 0;

    unsigned char header[kLinkageHeaderSize];
    const char* fault = nullptr;
    if (std::fseek(file_, 0, SEEK_END) != 0 || (fileSize_ = std::ftell(file_)) < 0 ||
        std::fseek(file_, 0, SEEK_SET) != 0) {
        fault = "cannot take the size of the pack";
    } else if (std::fread(header, 1, sizeof header, file_) != sizeof header) {
        fault = "pack header cut short";
    } else {
        entryCount_ = GetLE32Signed(header + kLinkageMagicSize + kLinkageDescriptionSize);
        // Computed in 64 bits, so a huge count cannot wrap before it is compared with the file
        // size.
        dataStart_ = kLinkageHeaderSize + static_cast<std::int64_t>(kLinkageEntrySize) * entryCount_;
        if (entryCount_ < 0 || dataStart_ > fileSize_) fault = "pack entry count larger than its table";
        position_ = dataStart_;
    }
    if (fault != nullptr) {
        ReportFileError(name_, fault);
        // On any fault the pack is closed again, so a failed Open leaves no file and a zero entry
        // count.
        Close();
        return 0;
    }
    return 1;
}

void LinkageFile::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    entryCount_ = 0;
    dataStart_ = 0;
    fileSize_ = 0;
    position_ = 0;
}

int LinkageFile::ReadEntry(std::int32_t index, LinkageEntry* out) {
    if (file_ == nullptr || index < 0 || index >= entryCount_) return 0;
    unsigned char bytes[kLinkageEntrySize];
    long position = kLinkageHeaderSize + static_cast<long>(kLinkageEntrySize) * index;
    if (std::fseek(file_, position, SEEK_SET) != 0 || std::fread(bytes, 1, sizeof bytes, file_) != sizeof bytes) {
        ReportFileError(name_, "pack entry cannot be read");
        return 0;
    }
    LinkageEntry entry;
    DecodeLinkageEntry(bytes, &entry);
    std::string fault;
    // The name's end is looked for in the raw bytes, because decoding has already forced a
    // terminator; offset and size are then checked against the file in 64 bits.
    if (std::memchr(bytes, 0, kLinkageNameSize) == nullptr) {
        fault = "pack entry " + std::to_string(index) + " has a name without its end";
    } else if (entry.dataOffset < 0 || entry.dataSize < 0 ||
               dataStart_ + entry.dataOffset + entry.dataSize > fileSize_) {
        fault = "pack entry \"" + std::string(entry.name) + "\" lies outside the file";
    }
    if (!fault.empty()) {
        ReportFileError(name_, fault.c_str());
        return 0;
    }
    if (out != nullptr) *out = entry;
    return 1;
}

int LinkageFile::FindEntry(const char* name, LinkageEntry* out) {
    if (name == nullptr) return 0;
    LinkageEntry entry;
    for (std::int32_t i = 0; i < entryCount_; ++i) {
        // An entry that cannot be read or fails its checks ends the search with no result, even if
        // a later entry would match.
        if (!ReadEntry(i, &entry)) return 0;
        if (EqualsIgnoringCase(entry.name, name)) {
            if (out != nullptr) *out = entry;
            return 1;
        }
    }
    return 0;
}

int LinkageFile::MakeCurrent(const LinkageEntry& entry) {
    current_ = entry;
    position_ = dataStart_ + entry.dataOffset;
    return 1;
}

int LinkageFile::OpenEntry(const char* name) {
    LinkageEntry entry;
    if (!FindEntry(name, &entry)) return 0;
    return MakeCurrent(entry);
}

int LinkageFile::OpenEntryByIndex(std::int32_t index) {
    LinkageEntry entry;
    if (!ReadEntry(index, &entry)) return 0;
    return MakeCurrent(entry);
}

std::size_t LinkageFile::Read(void* buffer, std::size_t elementSize, std::size_t count) {
    if (file_ == nullptr || elementSize == 0 || count == 0) return 0;
    std::int64_t start = dataStart_ + current_.dataOffset;
    std::int64_t end = start + current_.dataSize;
    // left is the number of bytes from the position to the entry's end, or zero when the position
    // lies outside the entry.
    std::size_t left = position_ >= start && position_ < end ? static_cast<std::size_t>(end - position_) : 0;
    bool crosses = count > left / elementSize;  // elementSize * count > left, without overflow
    // Example: 4 bytes left, element size 4 and count 2: 2 > 4 / 4, so only the 4 bytes are read,
    // the fault is reported and 1 is returned.
    std::size_t want = crosses ? left : elementSize * count;
    std::size_t got = 0;
    if (want > 0 && std::fseek(file_, static_cast<long>(position_), SEEK_SET) == 0)
        got = std::fread(buffer, 1, want, file_);
    // The position advances by the bytes actually read, including those of a trailing partial
    // element that the return value leaves out.
    position_ += static_cast<std::int64_t>(got);
    if (crosses) {
        std::string what = "read past the end of entry \"" + std::string(current_.name) + "\" (" +
                           std::to_string(left) + " bytes left)";
        ReportFileError(name_, what.c_str());
    } else if (got < want) {
        ReportFileError(name_, "pack read failed");
    }
    return got / elementSize;
}

void LinkageFile::Seek(std::int32_t position) {
    // Positions are relative to the entry's start; a negative one, or one at or past its size,
    // leaves the position unchanged.
    if (file_ == nullptr || position < 0 || position >= current_.dataSize) return;
    position_ = dataStart_ + current_.dataOffset + position;
}
