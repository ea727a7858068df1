/*
 * Routes each InputFile call either to its own FileReader or, in pack mode, to the one global pack
 * reader, whose current entry plays the part of the open file. Pack mode must be chosen with
 * SetPlainFileMode before OpenPack is called, because OpenPack opens nothing in plain mode.
 */
#include "system/file/input_file.h"

#include <cstdint>
#include <string>

#include "system/file/file_path.h"

LinkageFile gLinkageFile;

namespace {
bool g_packMode = false;
bool g_packOpen = false;
}  // namespace

bool InputFile::OpenReadFile(const char* path) {
    if (!g_packMode) return reader_.Open(path);
    // Only the part FileNameOfPath returns names the entry, so folders in the path play no part in
    // the lookup.
    const char* name = FileNameOfPath(path);
    if (!g_packOpen || name == nullptr) return false;
    if (gLinkageFile.OpenEntry(name)) return true;
    NoteFileError(gLinkageFile.Name(), ("has no entry \"" + std::string(name) + "\"").c_str());
    return false;
}

void InputFile::CloseReadFile() {
    // In pack mode closing does nothing: the pack and its current entry stay open.
    if (!g_packMode) reader_.Close();
}

bool InputFile::ReadFileData(void* buffer, std::size_t n) {
    if (!g_packMode) return reader_.Read(buffer, n);
    // With element size 1 the returned element count is the byte count, so this holds only when
    // all n bytes were read.
    return gLinkageFile.Read(buffer, 1, n) == n;
}

bool InputFile::ReadFileExact(void* buffer, std::size_t n) {
    if (!g_packMode) return reader_.ReadExact(buffer, n);
    return gLinkageFile.Read(buffer, 1, n) == n;
}

std::int64_t InputFile::GetReadFileSize() {
    if (!g_packMode) return reader_.GetSize();
    return gLinkageFile.CurrentEntry().dataSize;
}

std::int64_t InputFile::GetReadFileSizeUpTo(std::int64_t maxBytes) {
    if (!g_packMode) return reader_.GetSizeUpTo(maxBytes);
    const std::int64_t size = GetReadFileSize();
    if (size <= maxBytes) return size;
    const std::string what = "entry \"" + std::string(gLinkageFile.CurrentEntry().name) + "\" too large: " +
                             std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + " taken";
    ReportFileError(gLinkageFile.Name(), what.c_str());
    return -1;
}

void InputFile::SeekReadFile(std::int64_t position) {
    if (!g_packMode) {
        reader_.Seek(position);
        return;
    }
    // An entry is smaller than 2 GiB: a position beyond that lies outside it and is ignored.
    if (position < 0 || position > INT32_MAX) return;
    // The position counts from the current entry's first byte.
    gLinkageFile.Seek(static_cast<std::int32_t>(position));
}

bool OpenPack(const char* packFileName) {
    if (g_packOpen) return false;
    if (!g_packMode) return true;
    if (!gLinkageFile.Open(packFileName)) return false;
    g_packOpen = true;
    return true;
}

void ClosePack() {
    if (g_packOpen) gLinkageFile.Close();
    g_packOpen = false;
}

int SetPlainFileMode(int flag) {
    // A nonzero flag selects plain files; zero selects pack mode.
    g_packMode = flag == 0;
    return 1;
}

bool IsPackMode() { return g_packMode; }
bool IsPackOpen() { return g_packOpen; }
