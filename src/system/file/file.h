// The readers and writers every file of the system goes through.
//
// `FileReader` reads an existing file; `Read` keeps the shape of one system read (a short read at
// the end of the file still succeeds), `ReadExact` is the call for fixed-size records: fewer bytes
// than asked is an error naming the file. `FileWriter` creates a file afresh, writing to a
// temporary file beside it that `Close` renames over the old one, so a failed write never destroys
// the previous file; every failure is reported with the file's name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

// Bytes of a path kept for error messages (longer paths are cut in messages only).
constexpr std::size_t kFileNameKept = 256;

class FileReader {
public:
    FileReader() = default;
    virtual ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Opens an existing file for reading (closing any file open before); true when it opened.
    bool Open(const char* path);
    void Close();
    // One read of n bytes; true when the system call succeeded, however many bytes arrived.
    // `got`, when given, receives the count.
    bool Read(void* buffer, std::size_t n, std::size_t* got = nullptr);
    // Reads exactly n bytes; false (reported with the file name) on a short or failed read.
    bool ReadExact(void* buffer, std::size_t n);
    // The file size in bytes, in full; -1 when no file is open.
    std::int64_t GetSize();
    // The size when the file holds at most `maxBytes` bytes; otherwise -1, reported with the
    // file's name and its true size. -1 as well when no file is open.
    std::int64_t GetSizeUpTo(std::int64_t maxBytes);
    // Moves the read position to a byte offset from the start; the new position or -1.
    std::int64_t Seek(std::int64_t position);
    bool IsOpen() const { return fd_ >= 0; }
    // The path as it was given to `Open` (cut to kFileNameKept - 1 bytes).
    const char* Name() const { return name_; }

private:
    int fd_ = -1;
    char name_[kFileNameKept] = {};
};

class FileWriter {
public:
    FileWriter() = default;
    virtual ~FileWriter();  // closes (and so commits) an open file
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Starts a file that will replace any existing file of that name; false when it cannot.
    bool Open(const char* path);
    // Renames the written bytes over the target; false (old file kept) when any write failed.
    bool Close();
    // One write; true only when all n bytes were written.
    bool Write(const void* buffer, std::size_t n);
    bool IsOpen() const { return file_.IsOpen(); }

private:
    HostWriteFile file_;
};
