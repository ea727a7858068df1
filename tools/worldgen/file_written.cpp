/*
 * Names an unwritable file on the error output and passes the success flag through unchanged, so
 * callers can chain writes with &&.
 */
#include "file_written.h"

#include <cstdio>
#include <string>

#include "system/file/file.h"

bool Written(bool ok, const std::filesystem::path& path) {
    if (!ok) std::fprintf(stderr, "vm_worldgen: cannot write \"%s\"\n", path.string().c_str());
    return ok;
}

bool Saved(int result, const std::filesystem::path& path) { return Written(result == 1, path); }

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const std::string name = path.string();
    FileWriter writer;
    bool ok = writer.Open(name.c_str());
    ok = ok && writer.Write(bytes.data(), bytes.size());
    // Close is called even after a failed open or write, and a failed close also makes the write
    // fail.
    ok = writer.Close() && ok;
    return Written(ok, path);
}
