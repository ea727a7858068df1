// The replay record: the random seed of a recorded game run, the control bits of its first 900
// frames and the stage it started in. A replay file is exactly the record's 3632 bytes,
// little-endian, written field by field:
//   0     int32        seed (the run's start time in milliseconds)
//   4     900 x int32  the control word of each frame, in frame order
//   3604  28 bytes     the stage name, zero-terminated within its first 25 bytes
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int REPLAY_FRAME_NUM = 900;
constexpr std::size_t REPLAY_STAGE_NAME_SZ = 28;
// The bytes a run's start copies from the game's stage name (terminator included).
constexpr std::size_t REPLAY_STAGE_NAME_COPY = 25;

struct ReplayRecord {
    static constexpr std::size_t FILE_SIZE = 4 + 4 * REPLAY_FRAME_NUM + REPLAY_STAGE_NAME_SZ;

    std::int32_t seed = 0;
    std::int32_t entries[REPLAY_FRAME_NUM] = {};
    char stageName[REPLAY_STAGE_NAME_SZ] = {};

    // Seed 0, every entry 0, an empty stage name.
    void Clear();
    void Serialize(unsigned char* out) const;
    // False (the record untouched) when the stage name has no terminator in its first 25 bytes.
    bool Deserialize(const unsigned char* in);
};
static_assert(ReplayRecord::FILE_SIZE == 3632, "a replay file is 3632 bytes");
static_assert(sizeof(ReplayRecord) == ReplayRecord::FILE_SIZE, "the record holds exactly the file's fields");

// Writes the record to the file, replacing any old one through a temporary file. False (reported
// with the file's name, the old file kept) when it cannot be written whole.
bool SaveReplayRecord(const char* fileName, const ReplayRecord& record);
// Replaces the record with the file's. False, the record as it was, when the file cannot be
// opened, is not exactly 3632 bytes long or has a stage name without terminator (each reported
// with the file's name).
bool LoadReplayRecord(const char* fileName, ReplayRecord& record);
