// Record files: one fixed-size record behind a version text and a checksum, the shape of the
// options file and of the save slots.
//
// A file is R::FILE_SIZE bytes, little-endian:
//   0   8 bytes        the version text, zero-padded (no terminator when it has 8 characters)
//   8   int32          the sum of the record's bytes taken as unsigned values, wrapping at 32 bits
//   12  RECORD_SIZE    the record, written field by field by the record type
//   ..  the rest       reserved: written as zeros, ignored when read
//
// A record type R provides
//   static constexpr char FILE_VERSION[]      its version text, at most 8 characters
//   static constexpr std::size_t RECORD_SIZE  the bytes of its serialised record
//   static constexpr std::size_t FILE_SIZE    the bytes of its whole file
//   void Serialize(unsigned char* out) const  writes RECORD_SIZE bytes
//   void Deserialize(const unsigned char* in) reads RECORD_SIZE bytes
//   void Assign(const R& source)              copies a record
// Reading takes the file's first R::FILE_SIZE bytes and checks their version and checksum before
// anything reaches the record, so a rejected file leaves the record as it was. Bytes after them
// are not looked at; a shorter file is refused, as its image would be judged on bytes it does
// not have. Writing goes through a temporary file that replaces the old one only when every byte
// was written. The same reading and writing exist for an image already in memory
// (`ReadGameDataImage`, `EncodeGameDataImage`), with the same checks and reports, for callers that
// hold the bytes (the fuzz targets among them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <concepts>
#include <cstring>

#include "common/report.h"

constexpr std::size_t GAMEDATAFILE_VERSION_SZ = 8;
constexpr std::size_t GAMEDATAFILE_HEADER_SZ = GAMEDATAFILE_VERSION_SZ + 4;  // version and checksum

template <class R>
concept GameDataRecord = requires(R record, const R& source, unsigned char* out, const unsigned char* in) {
    { R::FILE_VERSION[0] } -> std::convertible_to<char>;
    { R::RECORD_SIZE } -> std::convertible_to<std::size_t>;
    { R::FILE_SIZE } -> std::convertible_to<std::size_t>;
    source.Serialize(out);
    record.Deserialize(in);
    record.Assign(source);
} && R::RECORD_SIZE > 0 && R::FILE_SIZE >= GAMEDATAFILE_HEADER_SZ + R::RECORD_SIZE &&
    sizeof(R::FILE_VERSION) - 1 <= GAMEDATAFILE_VERSION_SZ;

// The sum of the bytes taken as unsigned values, wrapping at 32 bits.
std::uint32_t RecordByteSum(const unsigned char* bytes, std::size_t size);

// Reads the file into the image of fileSize bytes and checks it: the file opens, is at least
// fileSize bytes long (only the first fileSize bytes are read), starts with the version
// (zero-padded to 8 bytes) and carries the byte sum of the recordSize bytes at 12. False on any
// failure, which names the file (a missing file is noted only, as it is an expected answer).
bool ReadRecordFileImage(const char* fileName, unsigned char* image, std::size_t fileSize, std::size_t recordSize,
                         const char* pVersion);
// The same checks on `size` bytes already in memory, reported under `fileName`; the checked
// bytes are copied into the image of fileSize bytes.
bool ParseRecordFileImage(const char* fileName, const unsigned char* bytes, std::size_t size, unsigned char* image,
                          std::size_t fileSize, std::size_t recordSize, const char* pVersion);
// Fills the header of an image whose record is already at 12: the version zero-padded, the byte
// sum.
void FillRecordFileHeader(unsigned char* image, std::size_t recordSize, const char* pVersion);
// Writes all fileSize bytes of a whole image in place of the file. False (reported with the
// file's name, the old file left as it was) when the file could not be written whole.
bool WriteRecordFileImage(const char* fileName, const unsigned char* image, std::size_t fileSize);

// Reads the record of a checked image into *pGDat.
template <GameDataRecord R>
void AssignRecordFromImage(const unsigned char* image, R* pGDat) {
    R record;
    record.Deserialize(image + GAMEDATAFILE_HEADER_SZ);
    pGDat->Assign(record);
}

// Replaces the record with the file's when the file is valid; true then. A rejected file leaves
// the record untouched. A null record stops.
template <GameDataRecord R>
bool ReadGameDataFile(const char* fileName, R* pGDat, const char* pVersion = R::FILE_VERSION) {
    VM_VERIFY(NULL!=pGDat);
    unsigned char image[R::FILE_SIZE];
    if (!ReadRecordFileImage(fileName, image, R::FILE_SIZE, R::RECORD_SIZE, pVersion)) return false;
    AssignRecordFromImage(image, pGDat);
    return true;
}

// ReadGameDataFile on a file's bytes already in memory; failures are reported under `fileName`.
template <GameDataRecord R>
bool ReadGameDataImage(const char* fileName, const unsigned char* bytes, std::size_t size, R* pGDat,
                       const char* pVersion = R::FILE_VERSION) {
    VM_VERIFY(NULL!=pGDat);
    unsigned char image[R::FILE_SIZE];
    if (!ParseRecordFileImage(fileName, bytes, size, image, R::FILE_SIZE, R::RECORD_SIZE, pVersion)) return false;
    AssignRecordFromImage(image, pGDat);
    return true;
}

// The bytes WriteGameDataFile writes for the record, the header included. A null record or a
// version longer than 8 characters stops.
template <GameDataRecord R>
void EncodeGameDataImage(const R* pGDat, unsigned char (&image)[R::FILE_SIZE], const char* pVersion = R::FILE_VERSION) {
    VM_VERIFY(NULL!=pGDat);
    VM_VERIFY(strlen(pVersion)<=GAMEDATAFILE_VERSION_SZ);
    R record;
    record.Assign(*pGDat);
    std::memset(image, 0, sizeof image);
    record.Serialize(image + GAMEDATAFILE_HEADER_SZ);
    FillRecordFileHeader(image, R::RECORD_SIZE, pVersion);
}

// Writes the record to the file, replacing any old one; the reserved bytes are zeros. True when
// the file was replaced; a failure is reported with the file's name and keeps the old file. A
// null record or a version longer than 8 characters stops.
template <GameDataRecord R>
bool WriteGameDataFile(const char* fileName, const R* pGDat, const char* pVersion = R::FILE_VERSION) {
    unsigned char image[R::FILE_SIZE];
    EncodeGameDataImage(pGDat, image, pVersion);
    return WriteRecordFileImage(fileName, image, R::FILE_SIZE);
}
