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
    if (!Read(buffer, n, &got)) return false;
    if (got == n) return true;
    std::string what = "short read: " + std::to_string(n) + " bytes wanted, " + std::to_string(got) + " there";
    ReportFileError(name_, what.c_str());
    return false;
}

std::int32_t FileReader::GetSize() {
    std::int64_t size = HostFileSize(fd_);
    if (size < 0) return -1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

std::int32_t FileReader::Seek(std::int32_t position) {
    return static_cast<std::int32_t>(HostSeek(fd_, position));
}

FileWriter::~FileWriter() { Close(); }

bool FileWriter::Open(const char* path) {
    if (file_.IsOpen()) Close();
    return file_.Open(path);
}

bool FileWriter::Close() {
    if (!file_.IsOpen()) return false;
    return file_.Commit();
}

bool FileWriter::Write(const void* buffer, std::size_t n) { return file_.Write(buffer, n); }
