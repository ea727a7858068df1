// The byte sum of the record files and the path functions of the script paths.
//
// The four path functions work in one shared static buffer: each call overwrites the result of
// the previous one, and the returned pointer points into that buffer. A path that does not fit
// the buffer gives the outcome of "no result" (null, or the empty text where the function
// always returns a text).
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of the shared path buffer: any host path (PATH_MAX) and its terminator fit.
constexpr std::size_t kPathBufferSize = 4096;

// The sum of n bytes taken as unsigned values, wrapping at 32 bits.
std::int32_t ByteSum(const void* bytes, std::size_t n);

// The part after the last backslash or the last blank, whichever is later; the whole path when it
// has neither; null for an empty path.
const char* FileNameOfPath(const char* path);
// The path up to and including its last backslash or slash; the empty text when it has neither.
const char* DirectoryOfPath(const char* path);
// The path with everything after its last dot (even a dot in a folder name) replaced by the
// extension, the dot kept; null when the path has no dot.
const char* ReplaceExtension(const char* path, const char* extension);
// True when the path ends in a dot and the extension, letter case ignored; a path not longer
// than the extension never matches.
bool HasExtension(const char* path, const char* extension);
// The path with a backslash appended unless it is empty or already ends in one.
const char* WithTrailingBackslash(const char* path);

// True when a path taken from the world folder (the current folder) stays inside it: not
// absolute (no leading slash or backslash, no drive letter) and no ".." that climbs above the
// folder it starts from ("a/../b" stays, "a/../../b" leaves). Both separators count. Paths that
// come from save slots and scripts are checked with it before they are opened or written.
bool IsWorldPath(const char* path);
