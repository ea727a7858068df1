/*
 * Packs files into one image and reads it back. The writer copies each added file into its entry
 * and recomputes every data offset from the table size. Write lays out the header, table and data,
 * stores the word sum in the first word and scrambles the image before writing it. The reader
 * reads the whole file into its buffer and unscrambles it with the same key. It then checks the
 * sum and parses the table, committing entries only when every name, size and offset fits the
 * file.
 */
#include "system/file/archive.h"

#include <cstring>

#include "common/report.h"
#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file.h"

namespace {
constexpr std::int64_t kArchiveMaxSize = INT32_MAX;
constexpr std::size_t kArchiveHeaderSize = 8;
constexpr std::size_t kArchiveEntryFixedSize = 9;  // zero of the name, size and offset
}  // namespace

std::uint32_t ArchiveWordSum(const unsigned char* image, std::size_t size) {
    std::uint32_t sum = 0;
    // Word 0 is skipped because it holds the sum itself, so the sum can be stored there after it
    // is taken; bytes after the last whole word are not counted, e.g. a 33-byte image sums the
    // words at 4 through 28.
    for (std::size_t at = 4; at + 3 < size; at += 4) sum += GetLE32(image + at);
    return sum;
}

bool ArchiveBase::Scramble(unsigned char* image, std::size_t size) {
    // One key word for each four bytes of the key and its terminator: a 3-character key gives 1
    // word, a 7-character key 2, a 2-character key none.
    std::size_t words = (key_.size() + 1) / 4;
    if (words == 0) return false;
    std::vector<std::uint32_t> key(words);
    for (std::size_t w = 0; w < words; ++w) {
        unsigned char bytes[4] = {};
        for (std::size_t b = 0; b < 4; ++b) {
            std::size_t at = 4 * w + b;  // at most the terminator's position
            bytes[b] = at < key_.size() ? static_cast<unsigned char>(key_[at]) : 0;
        }
        key[w] = GetLE32(bytes);
    }
    // Reseeding on every call starts each call on the same stream, so XOR-ing twice with one key
    // restores the image.
    generator_.SeedByArray(key.data(), static_cast<int>(words));
    for (std::size_t at = 0; at + 3 < size; at += 4) PutLE32(image + at, GetLE32(image + at) ^ generator_.Next32());
    return true;
}

// ---- ArchiveWriter ----

bool ArchiveWriter::AddFile(const char* path) {
    FileReader reader;
    if (!reader.Open(path)) return false;
    const std::int64_t size = reader.GetSizeUpTo(kArchiveMaxSize);
    if (size < 0) return false;
    ArchiveEntry entry;
    entry.name = path;
    entry.size = size;
    entry.own.resize(static_cast<std::size_t>(size));
    if (!reader.ReadExact(entry.own.data(), entry.own.size())) return false;
    entries_.push_back(std::move(entry));
    // Every data pointer is set again after push_back, since growing the vector can relocate the
    // entries.
    for (ArchiveEntry& e : entries_) e.data = e.own.data();
    AssignOffsets();
    return true;
}

void ArchiveWriter::AssignOffsets() {
    // Every add shifts all data, because each name enlarges the table. Example: one entry named
    // "a.txt" of 10 bytes gives a table ending at 8 + 5 + 9 = 22, so its data starts at 22 and the
    // image ends at 22 + 10 + 1 = 33; an offset past the limit becomes -1.
    std::int64_t at = kArchiveHeaderSize;
    for (const ArchiveEntry& e : entries_) at += static_cast<std::int64_t>(e.name.size()) + kArchiveEntryFixedSize;
    for (ArchiveEntry& e : entries_) {
        e.offset = at <= kArchiveMaxSize ? static_cast<std::int32_t>(at) : -1;
        at += static_cast<std::int64_t>(e.size) + 1;
    }
}

bool ArchiveWriter::Write(const char* path) {
    if (entries_.empty()) return false;
    const ArchiveEntry& last = entries_.back();
    std::int64_t size64 = static_cast<std::int64_t>(last.offset) + last.size + 1;
    if (last.offset < 0 || size64 > kArchiveMaxSize) {
        ReportFileError(path, "archive would be larger than 2 GiB");
        return false;
    }
    if ((key_.size() + 1) / 4 == 0) {
        ReportFileError(path, "archive key shorter than 3 characters");
        return false;
    }
    std::vector<unsigned char> image(static_cast<std::size_t>(size64));
    unsigned char* work = image.data();
    std::int64_t work_size = size64;
    unsigned char* p = work + 4;
    PutLE32(p, static_cast<std::uint32_t>(entries_.size()));
    p += 4;
    for (const ArchiveEntry& e : entries_) {
        std::memcpy(p, e.name.c_str(), e.name.size() + 1);
        p += e.name.size() + 1;
        PutLE32(p, static_cast<std::uint32_t>(e.size));
        PutLE32(p + 4, static_cast<std::uint32_t>(e.offset));
        p += 8;
    }
    for (const ArchiveEntry& e : entries_) {
        if (e.size > 0) std::memcpy(p, e.data, static_cast<std::size_t>(e.size));
        p += e.size;
        *p++ = 0;
    }
    VM_VERIFY(p-work==work_size);
    // The sum is taken over the plain image, so the reader can check it only after unscrambling.
    PutLE32(work, ArchiveWordSum(work, image.size()));
    Scramble(work, image.size());

    FileWriter writer;
    if (!writer.Open(path)) return false;
    bool written = writer.Write(work, image.size());
    // Close runs even after a failed write; the result is true only when both the write and Close
    // succeed.
    return writer.Close() && written;
}

// ---- ArchiveReader ----

bool ArchiveReader::Open(const char* path) {
    entries_.clear();
    FileReader reader;
    if (!reader.Open(path)) return false;
    const std::int64_t size = reader.GetSizeUpTo(kArchiveMaxSize);
    if (size < 0) return false;
    if (size < static_cast<std::int64_t>(kArchiveHeaderSize)) {
        ReportFileError(path, "archive shorter than its 8-byte header");
        return false;
    }
    // The buffer only grows and is reused by later opens, which is why entries point into valid
    // data only until the next Open.
    if (buffer_.size() < static_cast<std::size_t>(size)) buffer_.resize(static_cast<std::size_t>(size));
    if (!reader.ReadExact(buffer_.data(), static_cast<std::size_t>(size))) return false;
    if (!Scramble(buffer_.data(), static_cast<std::size_t>(size))) {
        ReportFileError(path, "archive key shorter than 3 characters");
        return false;
    }
    if (ArchiveWordSum(buffer_.data(), static_cast<std::size_t>(size)) != GetLE32(buffer_.data())) {
        ReportFileError(path, "archive sum does not match (wrong key or damaged file)");
        return false;
    }
    return ReadTable(path, static_cast<std::size_t>(size));
}

bool ArchiveReader::ReadTable(const char* path, std::size_t size) {
    const unsigned char* image = buffer_.data();
    std::int32_t count = GetLE32Signed(image + 4);
    std::vector<ArchiveEntry> entries;
    const char* fault = nullptr;
    // Each entry needs at least 9 bytes (an empty name's zero, size and offset), which bounds the
    // count: a 30-byte file allows at most (30 - 8) / 9 = 2 entries.
    if (count < 0 || static_cast<std::size_t>(count) > (size - kArchiveHeaderSize) / kArchiveEntryFixedSize)
        fault = "archive entry count larger than its table";
    std::size_t at = kArchiveHeaderSize;
    for (std::int32_t i = 0; fault == nullptr && i < count; ++i) {
        const void* zero = std::memchr(image + at, 0, size - at);
        if (zero == nullptr) {
            fault = "archive entry name runs past the end of the file";
            break;
        }
        std::size_t nameEnd = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - image);
        // nameEnd is below size, so this cannot wrap; at least 8 bytes must follow the zero to
        // hold size and offset.
        if (size - nameEnd - 1 < 8) {
            fault = "archive table cut short";
            break;
        }
        ArchiveEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(image + at), nameEnd - at);
        entry.size = GetLE32Signed(image + nameEnd + 1);
        entry.offset = GetLE32Signed(image + nameEnd + 5);
        at = nameEnd + 9;
        entries.push_back(std::move(entry));
    }
    for (ArchiveEntry& e : entries) {
        // Data checks run only when the table parsed without a fault. For example, offset 22 and
        // size 10 in a 33-byte file pass, as 22 + 10 + 1 = 33, while size 11 would not.
        if (fault != nullptr) break;
        // The data and its zero byte lie after the table and inside the file.
        if (e.size < 0 || e.offset < 0 || static_cast<std::size_t>(e.offset) < at ||
            static_cast<std::int64_t>(e.offset) + e.size + 1 > static_cast<std::int64_t>(size)) {
            fault = "archive entry lies outside the file";
            break;
        }
        e.data = image + e.offset;
    }
    if (fault != nullptr) {
        ReportFileError(path, fault);
        return false;
    }
    entries_ = std::move(entries);
    return true;
}

const ArchiveEntry* ArchiveReader::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    // A linear search with exact, case-sensitive comparison; with duplicate names the earlier
    // entry wins.
    for (const ArchiveEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}
