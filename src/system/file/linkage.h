// The linkage pack: many data files in one ("Linkage.dat" by default).
//
// Layout (little-endian): the 8-byte magic "LINKAGE", a 256-byte zero-terminated description,
// the entry count (int32), the table of 272-byte entries (name of up to 255 characters and its
// zero, two reserved words, the data offset from the start of the data area and the data size),
// then the data area with the entries' bytes one after another.
//
// `LinkageFile` reads a pack; every count, offset and size it takes from the file is checked
// against the file's size, and a read never hands out bytes beyond the current entry's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int kLinkageMagicSize = 8;
constexpr int kLinkageDescriptionSize = 256;
constexpr int kLinkageHeaderSize = kLinkageMagicSize + kLinkageDescriptionSize + 4;
constexpr int kLinkageNameSize = 256;
constexpr int kLinkageEntrySize = kLinkageNameSize + 4 * 4;
static_assert(kLinkageHeaderSize == 268);
static_assert(kLinkageEntrySize == 272);

// One entry of the table, as read from or written to its 272 bytes.
struct LinkageEntry {
    char name[kLinkageNameSize];  // always zero-terminated
    std::int32_t reserved0;
    std::int32_t reserved1;
    std::int32_t dataOffset;  // from the start of the data area
    std::int32_t dataSize;
};

// The 272-byte image of an entry and back.
void EncodeLinkageEntry(const LinkageEntry& entry, unsigned char* bytes);
void DecodeLinkageEntry(const unsigned char* bytes, LinkageEntry* entry);

class LinkageFile {
public:
    LinkageFile();
    ~LinkageFile();
    LinkageFile(const LinkageFile&) = delete;
    LinkageFile& operator=(const LinkageFile&) = delete;

    // Opens a pack: 1, or 0 when the file cannot be opened or its header is short or claims a
    // table larger than the file (reported with the file's name). The magic is not tested.
    int Open(const char* path);
    void Close();
    // The entry at a position of the table: 0 when the index is outside the count or the entry
    // is malformed (name without its zero, data outside the file).
    int ReadEntry(std::int32_t index, LinkageEntry* out);
    // The first entry whose name equals the given one without regard to letter case.
    int FindEntry(const char* name, LinkageEntry* out);
    // Makes the named entry current, with the read position at its first byte.
    int OpenEntry(const char* name);
    int OpenEntryByIndex(std::int32_t index);
    // Reads up to `count` elements from the current position, never past the current entry's
    // end: a read that would cross it delivers the entry's remaining bytes, says so, and
    // returns only the whole elements among them.
    std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count);
    // Moves to a byte of the current entry; positions outside it are ignored.
    void Seek(std::int32_t position);

    bool IsOpen() const { return file_ != nullptr; }
    std::int32_t EntryCount() const { return entryCount_; }
    const LinkageEntry& CurrentEntry() const { return current_; }
    const char* Name() const { return name_; }

private:
    int MakeCurrent(const LinkageEntry& entry);

    std::FILE* file_ = nullptr;
    std::int32_t entryCount_ = 0;
    std::int64_t dataStart_ = 0;
    std::int64_t fileSize_ = 0;
    std::int64_t position_ = 0;  // the read position in the file, kept here because table
                                 // lookups move the stream
    LinkageEntry current_{};
    char name_[256] = {};
};
