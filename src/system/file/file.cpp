/*
 * Wraps the host file calls. The reader keeps a descriptor and a copy of the path for its
 * messages. The writer passes each call to a host write-file object and finishes with its Commit
 * on Close.
 */
#include "system/file/file.h"

#include <cstdio>
#include <cstring>
#include <string>

FileReader::~FileReader() { Close(); }

bool FileReader::Open(const char* path) {
    Close();
    std::snprintf(name_, sizeof name_, "%s", path != nullptr ? path : "");
    fd_ = HostOpenRead(path);
    return fd_ >= 0;
}

void FileReader::Close() {
    HostClose(fd_);
    fd_ = -1;
}

bool FileReader::Read(void* buffer, std::size_t n, std::size_t* got) {
    // got is cleared first so a caller sees zero on every failure path.
    if (got != nullptr) *got = 0;
    if (fd_ < 0) return false;
    if (HostRead(fd_, buffer, n, got)) return true;
    ReportFileError(name_, "read failed");
    return false;
}

bool FileReader::ReadExact(void* buffer, std::size_t n) {
    if (fd_ < 0) {
        NoteFileError(name_, "read from a file that is not open");
        return false;
    }
    std::size_t got = 0;
    // A failed read was already reported inside Read, so no second report is made.
    if (!Read(buffer, n, &got)) return false;
    if (got == n) return true;
    std::string what = "short read: " + std::to_string(n) + " bytes wanted, " + std::to_string(got) + " there";
    ReportFileError(name_, what.c_str());
    return false;
}

std::int64_t FileReader::GetSize() { return HostFileSize(fd_); }

std::int64_t FileReader::GetSizeUpTo(std::int64_t maxBytes) {
    const std::int64_t size = GetSize();
    if (size < 0) {
        // A closed file yields -1 without a report; only an open file whose size cannot be taken
        // is reported.
        if (fd_ >= 0) ReportFileError(name_, "its size cannot be known");
        return -1;
    }
    if (size <= maxBytes) return size;
    std::string what = "too large: " + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + " taken";
    ReportFileError(name_, what.c_str());
    return -1;
}

std::int64_t FileReader::Seek(std::int64_t position) { return HostSeek(fd_, position); }

FileWriter::~FileWriter() { Close(); }

bool FileWriter::Open(const char* path) {
    // An already open file is closed, and so committed, before the new one starts.
    if (file_.IsOpen()) Close();
    return file_.Open(path);
}

bool FileWriter::Close() {
    if (!file_.IsOpen()) return false;
    return file_.Commit();
}

bool FileWriter::Write(const void* buffer, std::size_t n) { return file_.Write(buffer, n); }
