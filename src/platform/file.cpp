/*
 * Maps the program's paths to host paths and wraps POSIX file access. HostPath turns backslashes
 * into slashes and, when the path does not exist as written, resolves each component against its
 * folder without regard to case. Read helpers record failures in a per-thread error text.
 * HostWriteFile writes to a temporary file beside the target and renames it over the target only
 * on Commit, so a failed write keeps the earlier file. HostFind walks one folder, matching a shell
 * pattern without regard to case.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/debug_output.h"

namespace {

// thread_local, so each thread reads back only its own last failure.
thread_local std::string t_lastError;

bool Exists(const std::string& path) {
    struct stat st;
    // lstat, so a dangling symbolic link still counts as an existing name.
    return lstat(path.c_str(), &st) == 0;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        // Only ASCII letters are folded; every other byte must match exactly.
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        // Reached only with both bytes equal, so a zero here means both names ended together.
        if (ca == 0) return true;
    }
}

// The entry of `folder` whose name equals `name` without regard to case; the smallest such
// name when several do, so the choice does not depend on the order of the folder.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
    // An empty folder means the current one, as it does for the first component of a relative
    // path.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (!EqualsIgnoringCase(entry->d_name, name.c_str())) continue;
        // Example: "Data" and "DATA" both match "data"; "DATA" is kept, being smaller byte by
        // byte.
        if (!any || std::strcmp(entry->d_name, found->c_str()) < 0) *found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

std::string SystemError(const char* what) {
    // Reads errno when it is called, so it must come right after the failing system call.
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

}  // namespace

std::string HostPath(const char* path) {
    if (path == nullptr) return {};
    std::string mapped(path);
    for (char& c : mapped)
        if (c == '\\') c = '/';
    // A path that exists as written skips the folder scans.
    if (mapped.empty() || Exists(mapped)) return mapped;

    // Resolve component by component; `out` is the resolved part so far.
    std::string out;
    std::size_t pos = 0;
    // An absolute path keeps its leading slash, and resolving starts after it.
    if (mapped[0] == '/') {
        out = "/";
        pos = 1;
    }
    // The `<=` lets an empty last component after a trailing slash pass once; for "a/" the loop
    // keeps "a" and then ends with "a/".
    while (pos <= mapped.size()) {
        std::size_t slash = mapped.find('/', pos);
        if (slash == std::string::npos) slash = mapped.size();
        std::string part = mapped.substr(pos, slash - pos);
        std::string candidate = out + part;
        std::string found;
        // Empty parts from doubled slashes, "." and ".." are kept as written, and so is any part
        // that already exists with its exact case.
        if (part.empty() || part == "." || part == ".." || Exists(candidate)) {
            out = candidate;
        } else if (FindIgnoringCase(out, part, &found)) {
            out += found;
        } else {
            // Example: "Data/Maps/new.txt", where only a folder "data" exists, resolves "Data" to
            // "data", finds no "maps" and returns "data/Maps/new.txt".
            return out + mapped.substr(pos);  // the rest does not exist: keep it as written
        }
        if (slash == mapped.size()) break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

const std::string& FileErrorText() { return t_lastError; }
void ClearFileError() { t_lastError.clear(); }

void NoteFileError(const char* path, const char* what) {
    // A null path or text is written as an empty one.
    t_lastError = std::string("\"") + (path != nullptr ? path : "") + "\": " + (what != nullptr ? what : "");
}

void ReportFileError(const char* path, const char* what) {
    NoteFileError(path, what);
    DebugOutput(("file " + t_lastError + "\n").c_str());
}

const char* HostPathOf(const char* path, std::string& scratch) {
    struct stat st;
    // A path without backslashes that exists as written is used directly, sparing the copy and the
    // folder scans.
    if (path != nullptr && std::strchr(path, '\\') == nullptr && lstat(path, &st) == 0) return path;
    scratch = HostPath(path);
    return scratch.c_str();
}

int HostOpenRead(const char* path) {
    std::string scratch;
    int fd = ::open(HostPathOf(path, scratch), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        NoteFileError(path, SystemError("cannot open for reading").c_str());
        return -1;
    }
    struct stat st;
    // open with O_RDONLY succeeds on a folder, so fstat is what turns folders away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        NoteFileError(path, "is a folder, not a file");
        return -1;
    }
    return fd;
}

bool HostRead(int fd, void* buffer, std::size_t n, std::size_t* got) {
    std::size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < n) {
        ssize_t r = ::read(fd, bytes + done, n - done);
        if (r < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            if (got != nullptr) *got = done;
            return false;
        }
        // A short file ends the loop with true; callers compare `got` with `n` to find that out.
        if (r == 0) break;  // end of the file
        done += static_cast<std::size_t>(r);
    }
    if (got != nullptr) *got = done;
    return true;
}

std::int64_t HostFileSize(int fd) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

HostReadWhole HostReadWholeFile(const char* path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    const int fd = HostOpenRead(path);
    if (fd < 0) return HostReadWhole::CannotOpen;
    const std::int64_t size = HostFileSize(fd);
    HostReadWhole result = HostReadWhole::Read;
    if (size < 0) {
        result = HostReadWhole::NoSize;
    } else if (static_cast<std::uint64_t>(size) > maxBytes) {
        result = HostReadWhole::TooLarge;
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        // A file that shrinks between fstat and the read delivers fewer bytes and counts as
        // ShortRead.
        if (!HostRead(fd, bytes.data(), bytes.size(), &got) || got != bytes.size()) {
            bytes.clear();
            result = HostReadWhole::ShortRead;
        }
    }
    HostClose(fd);
    return result;
}

std::int64_t HostSeek(int fd, std::int64_t position) {
    if (fd < 0) return -1;
    return static_cast<std::int64_t>(::lseek(fd, static_cast<off_t>(position), SEEK_SET));
}

void HostClose(int fd) {
    if (fd >= 0) ::close(fd);
}

std::FILE* HostOpenStream(const char* path, const char* mode) {
    std::string host = HostPath(path);
    std::FILE* file = std::fopen(host.c_str(), mode);
    if (file == nullptr) NoteFileError(path, SystemError("cannot open").c_str());
    return file;
}

// ---- HostWriteFile ----

HostWriteFile::~HostWriteFile() { Abort(); }

bool HostWriteFile::Open(const char* path) {
    // Opening discards any unfinished earlier file first, removing its temporary.
    Abort();
    failed_ = false;
    target_ = HostPath(path);
    // A name ending in a slash names a folder, which a file cannot replace.
    if (target_.empty() || target_.back() == '/') {
        ReportFileError(path, "cannot be written: not a file name");
        failed_ = true;
        return false;
    }
    // The temporary sits in the target's own folder so the final rename stays on one file system;
    // mkostemp replaces the six X's with a unique suffix.
    std::string pattern = target_ + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        ReportFileError(path, SystemError("cannot create a temporary file beside it").c_str());
        failed_ = true;
        return false;
    }
    temporary_ = name.data();
    // mkostemp creates the file readable only by its owner; this widens it to an ordinary file's
    // mode.
    fchmod(fd_, 0644);
    return true;
}

bool HostWriteFile::Write(const void* data, std::size_t n) {
    if (fd_ < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd_, bytes + done, n - done);
        // An interrupted write is retried; a write of zero bytes counts as a failure so the loop
        // cannot spin.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // Only the first failure is reported; failed_ sticks until the next Open.
            if (!failed_) ReportFileError(target_.c_str(), SystemError("write failed").c_str());
            failed_ = true;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool HostWriteFile::Commit() {
    if (fd_ < 0) return false;
    // The data are flushed to disk before the new name can point at them.
    if (!failed_ && ::fsync(fd_) != 0) {
        ReportFileError(target_.c_str(), SystemError("cannot flush").c_str());
        failed_ = true;
    }
    // close still runs after a failed flush, so the descriptor is always freed.
    if (::close(fd_) != 0 && !failed_) {
        ReportFileError(target_.c_str(), SystemError("cannot close").c_str());
        failed_ = true;
    }
    fd_ = -1;
    // rename replaces the target in one step, so readers see either the old file or the new one
    // whole.
    if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ReportFileError(target_.c_str(), SystemError("cannot replace").c_str());
        failed_ = true;
    }
    if (failed_) {
        ::unlink(temporary_.c_str());
        ReportFileError(target_.c_str(), "not written; the previous file is kept");
    }
    temporary_.clear();
    return !failed_;
}

// Used by the destructor and by Open, so an uncommitted file never touches the target.
void HostWriteFile::Abort() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

// ---- Folders ----

bool HostCreateFolder(const char* path) { return ::mkdir(HostPath(path).c_str(), 0755) == 0; }
bool HostRemoveFolder(const char* path) { return ::rmdir(HostPath(path).c_str()) == 0; }
bool HostDeleteFile(const char* path) { return ::unlink(HostPath(path).c_str()) == 0; }

bool HostRenameFile(const char* from, const char* to) {
    return std::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

bool HostCopyFile(const char* from, const char* to) {
    int in = HostOpenRead(from);
    if (in < 0) return false;
    HostWriteFile out;
    bool ok = out.Open(to);
    // Copies in 8 KiB blocks through HostWriteFile, so the destination appears only once every
    // block is written.
    unsigned char block[8192];
    while (ok) {
        std::size_t got = 0;
        if (!HostRead(in, block, sizeof block, &got)) {
            ReportFileError(from, SystemError("read failed").c_str());
            ok = false;
            break;
        }
        // A read of zero bytes means the end of the source.
        if (got == 0) break;
        ok = out.Write(block, got);
    }
    HostClose(in);
    // Any failure aborts, deleting the temporary, so no partial copy is left behind.
    if (!ok) {
        out.Abort();
        return false;
    }
    return out.Commit();
}

bool HostIsFolder(const char* path) {
    struct stat st;
    // stat follows symbolic links, unlike Exists, so a link to a folder counts as a folder.
    return stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostFileExists(const char* path) {
    struct stat st;
    return stat(HostPath(path).c_str(), &st) == 0;
}

std::string HostCurrentFolder() {
    char buffer[PATH_MAX];
    // Returns empty when getcwd fails, for instance when the path does not fit PATH_MAX.
    if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
    return buffer;
}

bool HostSetCurrentFolder(const char* path) { return ::chdir(HostPath(path).c_str()) == 0; }

std::string HostProgramFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero; one byte is kept spare and the length `n` builds the
    // string.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    // Example: "/usr/bin/game" gives "/usr/bin", and "/game" gives "/" rather than an empty
    // string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string HostConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; otherwise HOME, and without either a folder
    // relative to the current one.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/velmora3d";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/velmora3d";
    return "velmora3d";
}

bool HostDiskSpace(const char* path, std::uint64_t* freeBytes, std::uint64_t* totalBytes) {
    struct statvfs fs;
    if (statvfs(HostPath(path).c_str(), &fs) != 0) return false;
    // f_bavail counts the blocks free to unprivileged users; multiplying by f_frsize turns blocks
    // into bytes.
    if (freeBytes != nullptr) *freeBytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    if (totalBytes != nullptr) *totalBytes = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
    return true;
}

// ---- HostFind ----

bool HostFind::First(const char* pattern) {
    End();
    std::string mapped(pattern != nullptr ? pattern : "");
    for (char& c : mapped)
        if (c == '\\') c = '/';
    std::size_t slash = mapped.rfind('/');
    // The folder part keeps its trailing slash before HostPath resolves it; a pattern with no
    // slash searches the current folder.
    folder_ = slash == std::string::npos ? std::string(".") : HostPath(mapped.substr(0, slash + 1).c_str());
    pattern_ = slash == std::string::npos ? mapped : mapped.substr(slash + 1);
    if (pattern_ == "*.*") pattern_ = "*";  // "*.*" means every name, dot or not
    if (folder_.empty()) folder_ = "/";
    dir_ = opendir(folder_.c_str());
    if (dir_ == nullptr) return false;
    // First returns the first match, and closes the folder when nothing matches.
    if (Next()) return true;
    End();
    return false;
}

bool HostFind::Next() {
    if (dir_ == nullptr) return false;
    while (const dirent* entry = readdir(static_cast<DIR*>(dir_))) {
        // "." and ".." are skipped even when the pattern would match them.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // FNM_CASEFOLD makes the match ignore case, as HostPath does.
        if (fnmatch(pattern_.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
        name_ = entry->d_name;
        // A slash is inserted only when the folder does not already end with one.
        std::string full = folder_ + (folder_.back() == '/' ? "" : "/") + name_;
        struct stat st;
        isFolder_ = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return true;
    }
    return false;
}

void HostFind::End() {
    // End may be called again safely; it leaves no folder open and no name behind.
    if (dir_ != nullptr) closedir(static_cast<DIR*>(dir_));
    dir_ = nullptr;
    name_.clear();
    isFolder_ = false;
}
