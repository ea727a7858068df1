#include "system/control/replay_record.h"

#include <cstring>
#include <string>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file.h"
#include "system/file/input_file.h"

namespace {
constexpr std::size_t ENTRIES_OFFSET = 4;
constexpr std::size_t STAGE_NAME_OFFSET = ENTRIES_OFFSET + 4 * REPLAY_FRAME_NUM;
}  // namespace

void ReplayRecord::Clear() {
    seed = 0;
    std::memset(entries, 0, sizeof entries);
    std::memset(stageName, 0, sizeof stageName);
}

void ReplayRecord::Serialize(unsigned char* out) const {
    PutLE32(out, static_cast<std::uint32_t>(seed));
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) PutLE32(out + ENTRIES_OFFSET + 4 * i, static_cast<std::uint32_t>(entries[i]));
    std::memcpy(out + STAGE_NAME_OFFSET, stageName, REPLAY_STAGE_NAME_SZ);
}

bool ReplayRecord::Deserialize(const unsigned char* in) {
    const unsigned char* name = in + STAGE_NAME_OFFSET;
    if (std::memchr(name, 0, REPLAY_STAGE_NAME_COPY) == nullptr) return false;
    seed = GetLE32Signed(in);
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = GetLE32Signed(in + ENTRIES_OFFSET + 4 * i);
    std::memcpy(stageName, name, REPLAY_STAGE_NAME_SZ);
    return true;
}

bool SaveReplayRecord(const char* fileName, const ReplayRecord& record) {
    unsigned char image[ReplayRecord::FILE_SIZE];
    record.Serialize(image);
    FileWriter writer;
    if (!writer.Open(fileName)) return false;
    const bool written = writer.Write(image, sizeof image);
    return writer.Close() && written;
}

bool LoadReplayRecord(const char* fileName, ReplayRecord& record) {
    InputFile file;
    if (!file.OpenReadFile(fileName)) {
        ReportFileError(fileName, "cannot be opened");
        return false;
    }
    const std::int32_t size = file.GetReadFileSize();
    if (size != static_cast<std::int32_t>(ReplayRecord::FILE_SIZE)) {
        const std::string what = "not a replay file: " + std::to_string(size) + " bytes, " +
                                 std::to_string(ReplayRecord::FILE_SIZE) + " expected";
        ReportFileError(fileName, what.c_str());
        return false;
    }
    unsigned char image[ReplayRecord::FILE_SIZE];
    if (!file.ReadFileExact(image, sizeof image)) return false;
    if (!record.Deserialize(image)) {
        ReportFileError(fileName, "not a replay file: the stage name has no end");
        return false;
    }
    return true;
}
