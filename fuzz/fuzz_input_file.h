// A fuzz target's input as a file, for readers that open files by name. The files live in a
// folder of the process's own in memory ("/dev/shm" where there is one, else $TMPDIR or /tmp),
// so that rewriting a file for every input, and the readers' own writes beside it (a save written
// through a temporary file, flushed and renamed), cost no disk work; the folder and everything in
// it are removed at exit. Each file has its own name in the folder, so a target may keep several.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class FuzzInputFile {
public:
    // A file named after the tag in the process's folder.
    explicit FuzzInputFile(const char* tag) : path_(Folder() + "/" + tag) {}

    // Replaces the file's content with these bytes; false when the file cannot be written. Plain
    // system calls: no stream buffer is allocated for each input.
    bool Write(const void* data, std::size_t size) const {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = ::write(fd, bytes + done, size - done);
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        return ::close(fd) == 0 && done == size;
    }

    const char* path() const { return path_.c_str(); }

private:
    // The process's folder, made on first use. It is never destroyed, so that the exit handler
    // that removes it can still read its name.
    static const std::string& Folder() {
        static const std::string* folder = [] {
            std::string pattern = Base() + "/vm_fuzz_XXXXXX";
            std::vector<char> name(pattern.begin(), pattern.end());
            name.push_back('\0');
            if (mkdtemp(name.data()) == nullptr) std::abort();
            auto* made = new std::string(name.data());
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(Folder(), ignored);
            });
            return made;
        }();
        return *folder;
    }
    // Memory-backed where the system offers it.
    static std::string Base() {
        if (access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
        const char* base = std::getenv("TMPDIR");
        return base != nullptr && base[0] != '\0' ? base : "/tmp";
    }

    std::string path_;
};
