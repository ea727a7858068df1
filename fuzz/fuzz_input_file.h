// A fuzz target's input as a file on disk, for readers that open files by name: one temporary
// file per process, rewritten for every input and removed at exit.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class FuzzInputFile {
public:
    // Makes the file in $TMPDIR (or /tmp) with the given tag in its name.
    explicit FuzzInputFile(const char* tag) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/vm_" + tag + "_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0) std::abort();
        close(fd);
        Path() = name.data();
        std::atexit([] { unlink(Path().c_str()); });
    }

    // Replaces the file's content with these bytes; false when the file cannot be written.
    bool Write(const void* data, std::size_t size) const {
        std::FILE* file = std::fopen(Path().c_str(), "wb");
        if (file == nullptr) return false;
        bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && ok;
    }

    const char* path() const { return Path().c_str(); }

private:
    // One file per process: the exit handler needs a place it can reach without a capture.
    static std::string& Path() {
        static std::string path;
        return path;
    }
};
