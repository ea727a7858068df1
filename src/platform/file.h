// Files and folders of the host system.
//
// Paths come from scripts and may use `\` as the separator; every function here maps them to `/`
// first. When the exact path does not exist, each component is looked up without regard to
// ASCII letter case, folder by folder, so "SCRIPT\Stage0\STAGE0X.TXT" finds
// script/stage0/stage0x.txt. A component that matches nothing is kept as written (a file about
// to be created keeps the name it was given).
//
// Failures name the file: the text of the last one is kept (`FileErrorText`), and those that
// mean lost or bad data (short reads, failed writes, malformed files) also go to the debug output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- Paths and errors ----

// The host path of a script path: `\` mapped to `/`, then the case-insensitive fallback.
std::string HostPath(const char* path);
// The same host path without building one when `path` already names an existing file or folder
// exactly (no backslash, every letter's case right): then `path` itself, else `scratch` holding
// HostPath(path).
const char* HostPathOf(const char* path, std::string& scratch);

// The last failure, naming its file; empty after `ClearFileError`.
const std::string& FileErrorText();
void ClearFileError();
// Keeps "<path>: <what>" as the last failure without printing it (a missing file is often
// an expected answer, e.g. an empty save slot).
void NoteFileError(const char* path, const char* what);
// Keeps the failure and writes it to the debug output.
void ReportFileError(const char* path, const char* what);

// ---- Reading ----

// Opens an existing file for reading; -1 when it cannot be opened (noted).
int HostOpenRead(const char* path);
// Reads up to n bytes, continuing after partial reads until n bytes or the end of the file;
// `*got` receives the count. False only when the system call failed.
bool HostRead(int fd, void* buffer, std::size_t n, std::size_t* got);
// The size of an open file; -1 on failure.
std::int64_t HostFileSize(int fd);
// Moves the read position to a byte offset from the start; the new position or -1.
std::int64_t HostSeek(int fd, std::int64_t position);
void HostClose(int fd);
// A buffered C stream on the mapped path (mode as for fopen); null when it cannot be opened.
std::FILE* HostOpenStream(const char* path, const char* mode);

// How reading a whole file went.
enum class HostReadWhole {
    Read,        // every byte is in the buffer
    CannotOpen,  // missing or a folder (noted)
    NoSize,      // its size cannot be known
    TooLarge,    // more than the limit's bytes
    ShortRead,   // the read failed or ended before the size
};
// Reads a whole file of at most `maxBytes` bytes into `bytes`, which a failure leaves empty.
HostReadWhole HostReadWholeFile(const char* path, std::size_t maxBytes, std::string& bytes);

// ---- Writing ----

// A file written safely: the bytes go to a temporary file in the target's folder, which
// `Commit` renames over the target. Until then the old file stays untouched, and any failure
// (including one write that failed earlier) makes `Commit` discard the temporary file.
// Every failure is reported with the target's name.
class HostWriteFile {
public:
    HostWriteFile() = default;
    ~HostWriteFile();  // discards an uncommitted temporary file
    HostWriteFile(const HostWriteFile&) = delete;
    HostWriteFile& operator=(const HostWriteFile&) = delete;

    bool Open(const char* path);
    // True only when all n bytes were written.
    bool Write(const void* data, std::size_t n);
    // Flushes and renames the temporary file over the target; false (old file kept) when any
    // write failed or the rename fails.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();
    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string target_;     // host path of the file being replaced
    std::string temporary_;  // host path of the temporary file
};

// ---- Folders ----

bool HostCreateFolder(const char* path);
// Removes an empty folder.
bool HostRemoveFolder(const char* path);
bool HostDeleteFile(const char* path);
bool HostRenameFile(const char* from, const char* to);
// Copies a file, replacing an existing target (written through `HostWriteFile`).
bool HostCopyFile(const char* from, const char* to);
bool HostIsFolder(const char* path);
bool HostFileExists(const char* path);
// The current folder (no trailing `/` except for the root itself); empty on failure.
std::string HostCurrentFolder();
bool HostSetCurrentFolder(const char* path);
// The folder of the running program's file.
std::string HostProgramFolder();
// The user's configuration folder of this program: $XDG_CONFIG_HOME/velmora3d, else
// $HOME/.config/velmora3d. Not created here.
std::string HostConfigFolder();
// Free bytes (available to this user) and total bytes of the file system holding the path.
bool HostDiskSpace(const char* path, std::uint64_t* freeBytes, std::uint64_t* totalBytes);

// A search of one folder for names matching a pattern with `*` and `?` (letter case ignored),
// e.g. "save\*.dat". The entries "." and ".." are not reported.
class HostFind {
public:
    HostFind() = default;
    ~HostFind() { End(); }
    HostFind(const HostFind&) = delete;
    HostFind& operator=(const HostFind&) = delete;

    // Starts a search; false when nothing matches.
    bool First(const char* pattern);
    // Moves to the next match; false when there is none.
    bool Next();
    void End();
    // The current match's name (without its folder) and whether it is a folder.
    const char* Name() const { return name_.c_str(); }
    bool IsFolder() const { return isFolder_; }

private:
    void* dir_ = nullptr;  // DIR*
    std::string folder_;
    std::string pattern_;
    std::string name_;
    bool isFolder_ = false;
};
