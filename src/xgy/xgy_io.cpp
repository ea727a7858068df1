/*
 * Bounds-checked little-endian reading and growing-buffer writing for the xgy file formats, plus
 * whole-file load and save. Every XgyReader read goes through Need, which checks the bytes left
 * and reports a shortfall through Fail. Fail reports only the first error and latches the reader,
 * so a chain of reads can be checked once at its end. XgyWriter appends fields to an in-memory
 * image, which WriteXgyFile writes and closes in one go.
 */
#include "xgy/xgy_io.h"

#include <cstring>
#include <string>

#include "platform/debug_output.h"
#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file.h"

bool XgyReader::Need(std::size_t n, const char* field) {
    // A failed reader refuses every later read without reporting again and without moving the
    // offset.
    if (failed_) return false;
    if (n <= Remaining()) return true;
    std::string problem = "file ends: " + std::to_string(n) + " bytes wanted, " + std::to_string(Remaining()) + " there";
    Fail(field, offset_, problem.c_str());
    return false;
}

bool XgyReader::Int32(std::int32_t* out, const char* field) {
    if (!Need(4, field)) return false;
    *out = GetLE32Signed(bytes_.data() + offset_);
    offset_ += 4;
    return true;
}

bool XgyReader::Uint32(std::uint32_t* out, const char* field) {
    if (!Need(4, field)) return false;
    *out = GetLE32(bytes_.data() + offset_);
    offset_ += 4;
    return true;
}

bool XgyReader::Float(float* out, const char* field) {
    if (!Need(4, field)) return false;
    *out = GetLEFloat(bytes_.data() + offset_);
    offset_ += 4;
    return true;
}

bool XgyReader::Uint16(std::uint16_t* out, const char* field) {
    if (!Need(2, field)) return false;
    *out = GetLE16(bytes_.data() + offset_);
    offset_ += 2;
    return true;
}

bool XgyReader::Bytes(void* out, std::size_t n, const char* field) {
    if (!Need(n, field)) return false;
    // A zero-length read touches neither buffer.
    if (n != 0) std::memcpy(out, bytes_.data() + offset_, n);
    offset_ += n;
    return true;
}

bool XgyReader::Count(std::int32_t* out, std::size_t recordSize, const char* field) {
    // The count field's own offset is kept so that both failures below point at the count, not
    // past it.
    const std::size_t at = offset_;
    std::int32_t count = 0;
    if (!Int32(&count, field)) return false;
    if (count < 0) {
        Fail(field, at, ("negative count " + std::to_string(count)).c_str());
        return false;
    }
    // recordSize is at most a few hundred bytes, so the product cannot overflow a 64-bit size.
    if (static_cast<std::uint64_t>(count) * recordSize > Remaining()) {
        std::string problem = "count " + std::to_string(count) + " needs at least " +
                              std::to_string(static_cast<std::uint64_t>(count) * recordSize) + " more bytes, " +
                              std::to_string(Remaining()) + " there";
        Fail(field, at, problem.c_str());
        return false;
    }
    *out = count;
    return true;
}

void XgyReader::Fail(const char* field, std::size_t offset, const char* problem) {
    // Only the first problem is reported; later ones are usually consequences of it.
    if (failed_) return;
    failed_ = true;
    std::string what = std::string(field) + " at offset " + std::to_string(offset) + ": " + problem;
    ReportFileError(name_ != nullptr ? name_ : "", what.c_str());
}

// The value is written as its 32-bit two's-complement pattern.
void XgyWriter::Int32(std::int32_t value) { Uint32(static_cast<std::uint32_t>(value)); }

void XgyWriter::Uint32(std::uint32_t value) {
    unsigned char field[4];
    PutLE32(field, value);
    bytes_.insert(bytes_.end(), field, field + 4);
}

void XgyWriter::Float(float value) {
    unsigned char field[4];
    PutLEFloat(field, value);
    bytes_.insert(bytes_.end(), field, field + 4);
}

void XgyWriter::Uint16(std::uint16_t value) {
    unsigned char field[2];
    PutLE16(field, value);
    bytes_.insert(bytes_.end(), field, field + 2);
}

void XgyWriter::Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
}

void XgyWriter::Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }

std::vector<unsigned char>& XgyReadStaging() {
    // Reserves 256 << 10 = 262144 bytes up front so that typical files need no regrowth.
    constexpr std::size_t kStart = std::size_t{256} << 10;
    // There is one buffer per thread, and it is reused across reads.
    thread_local std::vector<unsigned char> bytes;
    if (bytes.capacity() < kStart) bytes.reserve(kStart);
    return bytes;
}

XgyFileRead ReadXgyFile(const char* path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    FileReader reader;
    if (!reader.Open(path)) {
        // The open failure was noted with its reason and the file's name; show it as well.
        if (FileErrorText().empty()) NoteFileError(path, "cannot be opened");
        DebugOutput(("file " + FileErrorText() + "\n").c_str());
        return XgyFileRead::NotOpened;
    }
    const std::int64_t size = reader.GetSizeUpTo(kXgyFileMax);
    // A negative size, whether from a read error or a file above kXgyFileMax, is treated as a
    // failed read.
    if (size < 0) return XgyFileRead::Failed;
    bytes.resize(static_cast<std::size_t>(size));
    if (!reader.ReadExact(bytes.data(), bytes.size())) {
        // A short read leaves the buffer empty, so no partial image can be parsed.
        bytes.clear();
        return XgyFileRead::Failed;
    }
    return XgyFileRead::Read;
}

XgyFileWrite WriteXgyFile(const char* path, const std::vector<unsigned char>& bytes) {
    FileWriter writer;
    if (!writer.Open(path)) {
        ReportFileError(path != nullptr ? path : "", "cannot be created");
        return XgyFileWrite::NotOpened;
    }
    const bool written = writer.Write(bytes.data(), bytes.size());
    // The file is closed even after a failed write, and a failed close also yields Failed.
    const bool closed = writer.Close();
    return written && closed ? XgyFileWrite::Written : XgyFileWrite::Failed;
}
