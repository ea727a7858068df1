// packtool: builds and lists linkage packs and scrambled archives.
//
//   packtool pack <pack> <file>...                 a linkage pack; each entry named by its file's name
//   packtool list <pack>                           index, data offset, size and name of each entry
//   packtool archive <archive> <key> <file>...     a scrambled archive; entries named by the paths given
//   packtool list-archive <archive> <key>          data offset, size and name of each entry
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "system/file/archive.h"
#include "system/file/linkage.h"
#include "system/file/linkage_builder.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: packtool pack <pack> <file>...\n"
                 "       packtool list <pack>\n"
                 "       packtool archive <archive> <key> <file>...\n"
                 "       packtool list-archive <archive> <key>\n");
    return 2;
}

// The failure as the file layer named it, else the given text.
int Fail(const char* what) {
    std::fprintf(stderr, "packtool: %s\n", FileErrorText().empty() ? what : FileErrorText().c_str());
    return 1;
}

// The file name of a path, after its last slash or backslash.
std::string BaseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

int BuildPack(const char* pack, int count, char** files) {
    LinkageBuilder builder;
    if (!builder.Init(pack)) return Fail("pack name too long");
    for (int i = 0; i < count; ++i) {
        if (!builder.AddFile(files[i], BaseName(files[i]).c_str())) {
            builder.RemoveTemporaries();
            return Fail(files[i]);
        }
    }
    if (!builder.Write()) {
        builder.RemoveTemporaries();
        return Fail(pack);
    }
    std::printf("%s: %d entries\n", pack, static_cast<int>(builder.EntryCount()));
    return 0;
}

int ListPack(const char* pack) {
    LinkageFile file;
    if (!file.Open(pack)) return Fail(pack);
    for (std::int32_t i = 0; i < file.EntryCount(); ++i) {
        LinkageEntry entry;
        if (!file.ReadEntry(i, &entry)) return Fail(pack);
        std::printf("%4d %10d %10d %s\n", static_cast<int>(i), static_cast<int>(entry.dataOffset),
                    static_cast<int>(entry.dataSize), entry.name);
    }
    return 0;
}

int BuildArchive(const char* archive, const char* key, int count, char** files) {
    ArchiveWriter writer;
    writer.SetKey(key);
    for (int i = 0; i < count; ++i)
        if (!writer.AddFile(files[i])) return Fail(files[i]);
    if (!writer.Write(archive)) return Fail(archive);
    std::printf("%s: %d entries\n", archive, static_cast<int>(writer.Entries().size()));
    return 0;
}

int ListArchive(const char* archive, const char* key) {
    ArchiveReader reader;
    reader.SetKey(key);
    if (!reader.Open(archive)) return Fail(archive);
    for (const ArchiveEntry& entry : reader.Entries())
        std::printf("%10d %10d %s\n", static_cast<int>(entry.offset), static_cast<int>(entry.size), entry.name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    ClearFileError();
    std::string command = argv[1];
    if (command == "pack" && argc >= 3) return BuildPack(argv[2], argc - 3, argv + 3);
    if (command == "list" && argc == 3) return ListPack(argv[2]);
    if (command == "archive" && argc >= 4) return BuildArchive(argv[2], argv[3], argc - 4, argv + 4);
    if (command == "list-archive" && argc == 4) return ListArchive(argv[2], argv[3]);
    return Usage();
}
