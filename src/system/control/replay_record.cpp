/*
 * Converts the record to and from its fixed 3632-byte little-endian file image and moves that
 * image through the file layer: Save serializes and then writes, while Load checks the size, reads
 * the whole image and only then deserializes, so a failed load leaves the record unchanged.
 */
#include "system/control/replay_record.h"

#include <cstring>
#include <string>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file.h"
#include "system/file/input_file.h"

namespace {
constexpr std::size_t ENTRIES_OFFSET = 4;
// 4 bytes of seed plus 900 entries of 4 bytes put the label at 3604.
constexpr std::size_t LABEL_OFFSET = ENTRIES_OFFSET + 4 * REPLAY_FRAME_NUM;
}  // namespace

void ReplayRecord::Clear() {
    seed = 0;
    std::memset(entries, 0, sizeof entries);
    std::memset(sceneLabel, 0, sizeof sceneLabel);
    std::memset(padding, 0, sizeof padding);
}

// out must hold FILE_SIZE bytes; the padding is written as zeros whatever the record holds.
void ReplayRecord::Serialize(unsigned char* out) const {
    PutLE32(out, static_cast<std::uint32_t>(seed));
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) PutLE32(out + ENTRIES_OFFSET + 4 * i, static_cast<std::uint32_t>(entries[i]));
    std::memcpy(out + LABEL_OFFSET, sceneLabel, REPLAY_LABEL_SZ);
    std::memset(out + LABEL_OFFSET + REPLAY_LABEL_SZ, 0, REPLAY_PADDING_SZ);
}

void ReplayRecord::Deserialize(const unsigned char* in) {
    seed = GetLE32Signed(in);
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = GetLE32Signed(in + ENTRIES_OFFSET + 4 * i);
    std::memcpy(sceneLabel, in + LABEL_OFFSET, REPLAY_LABEL_SZ);
    std::memset(padding, 0, sizeof padding);
}

// The label's bytes, cut at the field's size and padded with zeros; the field needs no terminator.
void ReplayRecord::SetLabel(const char* label) {
    // Example: "STAGE1" copies 6 bytes and zeros the other 19; a 30-character label keeps its
    // first 25.
    const std::size_t length = strnlen(label, REPLAY_LABEL_SZ);
    std::memcpy(sceneLabel, label, length);
    std::memset(sceneLabel + length, 0, REPLAY_LABEL_SZ - length);
}

void ReplayRecord::GetLabel(char (&out)[REPLAY_LABEL_SZ + 1]) const {
    std::memcpy(out, sceneLabel, REPLAY_LABEL_SZ);
    out[REPLAY_LABEL_SZ] = '\0';
}

bool SaveReplayRecord(const char* fileName, const ReplayRecord& record) {
    unsigned char image[ReplayRecord::FILE_SIZE];
    record.Serialize(image);
    FileWriter writer;
    if (!writer.Open(fileName)) return false;
    const bool written = writer.Write(image, sizeof image);
    // Close runs even after a failed write, and both must succeed for true.
    return writer.Close() && written;
}

bool LoadReplayRecord(const char* fileName, ReplayRecord& record) {
    InputFile file;
    if (!file.OpenReadFile(fileName)) {
        ReportFileError(fileName, "cannot be opened");
        return false;
    }
    const std::int64_t size = file.GetReadFileSize();
    // The size is checked before reading, so a file of 100 bytes is reported as "not a replay
    // file: 100 bytes, 3632 expected".
    if (size != static_cast<std::int64_t>(ReplayRecord::FILE_SIZE)) {
        const std::string what = "not a replay file: " + std::to_string(size) + " bytes, " +
                                 std::to_string(ReplayRecord::FILE_SIZE) + " expected";
        ReportFileError(fileName, what.c_str());
        return false;
    }
    unsigned char image[ReplayRecord::FILE_SIZE];
    if (!file.ReadFileExact(image, sizeof image)) return false;
    record.Deserialize(image);
    return true;
}
