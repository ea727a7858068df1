// The scrambled archive: a dense container of files whose whole image carries a 32-bit word sum
// and is XOR-ed with an MT19937 stream seeded from a key text.
//
// Image (little-endian): the word sum (of the 32-bit words at offsets 4, 8, 12, ... for every
// whole word of the image), the entry count (int32), the table (per entry: name and its zero,
// size int32, data offset int32 from the start of the image), then per entry its bytes and one
// zero byte. The image is scrambled whole; a trailing part shorter than a word stays as it is.
//
// The key words are the key text's bytes read as little-endian words, (length + 1) / 4 of them:
// a key shorter than 3 characters gives none and is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "system/file/mersenne_twister.h"

struct ArchiveEntry {
    std::string name;
    std::int32_t size = 0;
    std::int32_t offset = 0;               // from the start of the image
    const unsigned char* data = nullptr;   // into the reader's buffer, or into `own`
    std::vector<unsigned char> own;        // the writer's copy of the file
};

// The sum of the words at offsets 4, 8, ... of an image, wrapping at 32 bits.
std::uint32_t ArchiveWordSum(const unsigned char* image, std::size_t size);

class ArchiveBase {
public:
    void SetKey(const char* key) { key_ = key != nullptr ? key : ""; }
    const std::string& Key() const { return key_; }
    const std::vector<ArchiveEntry>& Entries() const { return entries_; }
    // Scrambles or unscrambles an image in place (one routine, its own inverse); false (image
    // untouched) when the key is too short to seed the generator.
    bool Scramble(unsigned char* image, std::size_t size);

protected:
    std::string key_;
    std::vector<ArchiveEntry> entries_;
    MersenneTwister generator_;
};

class ArchiveWriter : public ArchiveBase {
public:
    // Adds a file, named by the path exactly as passed; false (nothing added) when it cannot be
    // read whole.
    bool AddFile(const char* path);
    // Builds, sums, scrambles and writes the image; false when there are no entries, the key is
    // too short, the image would pass 2 GiB, or the file cannot be written.
    bool Write(const char* path);

private:
    void AssignOffsets();
};

class ArchiveReader : public ArchiveBase {
public:
    // Reads, unscrambles and checks an archive. On success the entries point into the reader's
    // buffer; on any failure (cannot read, shorter than 8 bytes, key too short, wrong sum,
    // a table that does not fit the file) the result is false, reported with the file's name,
    // and the archive has no entries.
    bool Open(const char* path);
    // The first entry whose name equals the text exactly; null when none.
    const ArchiveEntry* Find(const char* name) const;

private:
    bool ReadTable(const char* path, std::size_t size);

    std::vector<unsigned char> buffer_;
};
