#include "system/file/record_file.h"

#include <string>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file.h"

namespace {

// The 8 version bytes of a file: the text, zero-padded. False when the text is longer than 8.
bool VersionBytes(const char* pVersion, unsigned char (&bytes)[GAMEDATAFILE_VERSION_SZ]) {
    std::size_t length = std::strlen(pVersion);
    if (length > GAMEDATAFILE_VERSION_SZ) return false;
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, pVersion, length);
    return true;
}

// A file of `size` bytes (-1: unknown) holds the fileSize bytes of a record file; a shorter or
// unknown size is reported.
bool SizeSuffices(const char* fileName, std::int64_t size, std::size_t fileSize) {
    if (size >= 0 && static_cast<std::uint64_t>(size) >= fileSize) return true;
    std::string what = "not a record file of this kind: " + std::to_string(size) + " bytes, at least " +
                       std::to_string(fileSize) + " expected";
    ReportFileError(fileName, what.c_str());
    return false;
}

// The image starts with the version and carries the byte sum of its record; a mismatch is
// reported.
bool HeaderMatches(const char* fileName, const unsigned char* image, std::size_t recordSize, const char* pVersion) {
    unsigned char version[GAMEDATAFILE_VERSION_SZ];
    if (!VersionBytes(pVersion, version) || std::memcmp(image, version, sizeof version) != 0) {
        ReportFileError(fileName, (std::string("not of version ") + pVersion).c_str());
        return false;
    }
    if (GetLE32(image + GAMEDATAFILE_VERSION_SZ) != RecordByteSum(image + GAMEDATAFILE_HEADER_SZ, recordSize)) {
        ReportFileError(fileName, "checksum does not match the record");
        return false;
    }
    return true;
}

}  // namespace

std::uint32_t RecordByteSum(const unsigned char* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
    return sum;
}

bool ReadRecordFileImage(const char* fileName, unsigned char* image, std::size_t fileSize, std::size_t recordSize,
                         const char* pVersion) {
    FileReader reader;
    if (!reader.Open(fileName)) {
        // A missing file is an expected answer (an empty slot); a folder in its place is not.
        if (HostIsFolder(fileName)) ReportFileError(fileName, "is a folder, not a file: read as a missing file");
        return false;
    }
    if (!SizeSuffices(fileName, reader.GetSize(), fileSize)) return false;
    if (!reader.ReadExact(image, fileSize)) return false;
    reader.Close();
    return HeaderMatches(fileName, image, recordSize, pVersion);
}

bool ParseRecordFileImage(const char* fileName, const unsigned char* bytes, std::size_t size, unsigned char* image,
                          std::size_t fileSize, std::size_t recordSize, const char* pVersion) {
    if (!SizeSuffices(fileName, static_cast<std::int64_t>(size), fileSize)) return false;
    std::memcpy(image, bytes, fileSize);
    return HeaderMatches(fileName, image, recordSize, pVersion);
}

void FillRecordFileHeader(unsigned char* image, std::size_t recordSize, const char* pVersion) {
    unsigned char version[GAMEDATAFILE_VERSION_SZ];
    VersionBytes(pVersion, version);
    std::memcpy(image, version, sizeof version);
    PutLE32(image + GAMEDATAFILE_VERSION_SZ, RecordByteSum(image + GAMEDATAFILE_HEADER_SZ, recordSize));
}

bool WriteRecordFileImage(const char* fileName, const unsigned char* image, std::size_t fileSize) {
    FileWriter writer;
    if (!writer.Open(fileName)) return false;
    bool written = writer.Write(image, fileSize);
    return writer.Close() && written;
}
