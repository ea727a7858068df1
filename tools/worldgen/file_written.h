// The generator's one way to tell that a file could not be written: the file named on the error
// output as "vm_worldgen: cannot write "<path>"".
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// `ok`, after naming the file when it is false.
bool Written(bool ok, const std::filesystem::path& path);
// For the file libraries' save calls, which answer 1 on success.
bool Saved(int result, const std::filesystem::path& path);
// Writes the bytes through a temporary file renamed into place; false (after naming the file)
// when it cannot be written.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
