/*
 * Small path and checksum helpers. The path functions that return text build their result in one
 * file-wide buffer and return a pointer into it. Overlong input leaves the empty text there.
 * HasExtension and IsWorldPath only inspect their arguments and never touch the buffer.
 */
#include "system/file/file_path.h"

#include <cstring>

namespace {

char g_pathBuffer[kPathBufferSize];

// The later of two positions found in the same text; either may be null.
const char* Later(const char* a, const char* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    return a > b ? a : b;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Copies the text into the path buffer; false when it does not fit.
bool CopyToBuffer(const char* text, std::size_t length) {
    if (length >= kPathBufferSize) {
        g_pathBuffer[0] = '\0';
        return false;
    }
    std::memcpy(g_pathBuffer, text, length);
    g_pathBuffer[length] = '\0';
    return true;
}

}  // namespace

std::int32_t ByteSum(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += p[i];
    // The unsigned sum wraps modulo 2^32 and is then read as a signed value.
    return static_cast<std::int32_t>(sum);
}

const char* FileNameOfPath(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    // The path is copied first so the returned pointer can point into the shared buffer. Example:
    // "dir\my file.txt" gives "file.txt", since the blank comes after the backslash.
    if (!CopyToBuffer(path, std::strlen(path))) return nullptr;
    const char* backslash = std::strrchr(g_pathBuffer, '\\');
    const char* blank = std::strrchr(g_pathBuffer, ' ');
    const char* last = Later(backslash, blank);
    return last != nullptr ? last + 1 : g_pathBuffer;
}

const char* DirectoryOfPath(const char* path) {
    if (path == nullptr) path = "";
    const char* backslash = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    const char* last = Later(backslash, slash);
    std::size_t length = last != nullptr ? static_cast<std::size_t>(last - path) + 1 : 0;
    CopyToBuffer(path, length);
    return g_pathBuffer;
}

const char* ReplaceExtension(const char* path, const char* extension) {
    if (path == nullptr) return nullptr;
    if (extension == nullptr) extension = "";
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return nullptr;
    std::size_t stem = static_cast<std::size_t>(dot - path) + 1;
    std::size_t extra = std::strlen(extension);
    // stem counts the dot, and the extension's terminator is copied with it, so "a.txt" with "bin"
    // gives "a.bin".
    if (stem + extra >= kPathBufferSize) {
        g_pathBuffer[0] = '\0';
        return nullptr;
    }
    std::memcpy(g_pathBuffer, path, stem);
    std::memcpy(g_pathBuffer + stem, extension, extra + 1);
    return g_pathBuffer;
}

bool HasExtension(const char* path, const char* extension) {
    if (path == nullptr || extension == nullptr) return false;
    std::size_t length = std::strlen(path);
    std::size_t extra = std::strlen(extension);
    if (length <= extra) return false;
    const char* tail = path + length - extra;
    // length > extra guarantees a byte before the tail, so tail[-1] lies inside the path; "x.TXT"
    // matches "txt", but "txt" alone does not.
    if (tail[-1] != '.') return false;
    for (std::size_t i = 0; i < extra; ++i)
        if (Lower(tail[i]) != Lower(extension[i])) return false;
    return true;
}

const char* WithTrailingBackslash(const char* path) {
    if (path == nullptr) path = "";
    std::size_t length = std::strlen(path);
    bool append = length > 0 && path[length - 1] != '\\';
    // When a backslash is appended, one more byte is copied (the terminator, overwritten next), so
    // the size check covers the added character.
    if (!CopyToBuffer(path, length + (append ? 1 : 0))) return g_pathBuffer;
    if (append) {
        g_pathBuffer[length] = '\\';
        g_pathBuffer[length + 1] = '\0';
    }
    return g_pathBuffer;
}

bool IsWorldPath(const char* path) {
    if (path == nullptr) return true;
    if (path[0] == '/' || path[0] == '\\') return false;
    const bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (letter && path[1] == ':') return false;
    int depth = 0;  // folders below the world folder at the current component
    const char* part = path;
    for (const char* p = path;; ++p) {
        if (*p != '\0' && *p != '/' && *p != '\\') continue;
        const std::size_t length = static_cast<std::size_t>(p - part);
        // Example: "a/../../b" goes to depth 1, 0, then -1 and fails; empty parts from doubled
        // separators and "." leave the depth alone.
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            if (--depth < 0) return false;
        } else if (length > 0 && !(length == 1 && part[0] == '.')) {
            ++depth;
        }
        if (*p == '\0') return true;
        part = p + 1;
    }
}
