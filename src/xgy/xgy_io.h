// Byte-level reading and writing shared by the six asset formats.
//
// Every format is little-endian with no header: the first word is a count. A reader parses a
// whole file image held in memory through `XgyReader`, which checks each count against the
// bytes that are left and names the file, the field and the byte offset of the first fault it
// meets. Writers build the image field by field in an `XgyWriter` and hand it to
// `WriteXgyFile`, which writes a temporary file and renames it over the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using XgyBytes = std::span<const unsigned char>;

class XgyReader {
public:
    XgyReader(XgyBytes bytes, const char* name) : bytes_(bytes), name_(name) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }
    bool Failed() const { return failed_; }

    // Each read fails (after the report) when fewer bytes are left than it needs.
    bool Int32(std::int32_t* out, const char* field);
    bool Uint32(std::uint32_t* out, const char* field);
    bool Float(float* out, const char* field);
    bool Uint16(std::uint16_t* out, const char* field);
    bool Bytes(void* out, std::size_t n, const char* field);
    // Reads a count of records that follow, each at least recordSize bytes long: a negative
    // count, or one whose records cannot fit in the bytes left, is a fault.
    bool Count(std::int32_t* out, std::size_t recordSize, const char* field);
    // Reports "<field> at offset <offset>: <problem>" naming the file; only the first fault of
    // a reader is reported.
    void Fail(const char* field, std::size_t offset, const char* problem);

private:
    bool Need(std::size_t n, const char* field);

    XgyBytes bytes_;
    const char* name_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

class XgyWriter {
public:
    void Int32(std::int32_t value);
    void Uint32(std::uint32_t value);
    void Float(float value);
    void Uint16(std::uint16_t value);
    void Bytes(const void* data, std::size_t n);
    void Zeros(std::size_t n);
    const std::vector<unsigned char>& Image() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// What became of reading a whole file.
enum class XgyFileRead {
    Read,       // the whole image is in the buffer
    NotOpened,  // the file could not be opened (reported, naming the file)
    Failed,     // opened, but could not be read whole (reported, naming the file)
};
// The largest mesh file: offsets inside one are 32-bit signed words.
constexpr std::int64_t kXgyFileMax = INT32_MAX;
// Reads a whole file; one above kXgyFileMax bytes is refused, reported with its size.
XgyFileRead ReadXgyFile(const char* path, std::vector<unsigned char>& bytes);
// The bytes the loaders read a file into: room kept from file to file (loads take no new memory
// once a file as large was read). A loader's parse must be done with it before the next read.
std::vector<unsigned char>& XgyReadStaging();

// What became of writing a whole file.
enum class XgyFileWrite {
    Written,
    NotOpened,  // the file could not be created (reported, naming the file)
    Failed,     // a write or the final rename failed; any earlier file is kept (reported)
};
XgyFileWrite WriteXgyFile(const char* path, const std::vector<unsigned char>& bytes);
