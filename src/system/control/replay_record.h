// The replay record: the random seed of a recorded scene, the control bits of its first 900
// frames and the label of the scene it started with. A replay file is exactly the record's 3632
// bytes, little-endian, written field by field:
//   0     int32        seed (the scene's start time in milliseconds)
//   4     900 x int32  the control word of each frame, in frame order
//   3604  25 bytes     the scene label, NUL-padded (a label of 25 characters has no terminator)
//   3629  3 bytes      padding, written as zeros and ignored when read
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int REPLAY_FRAME_NUM = 900;
constexpr std::size_t REPLAY_LABEL_SZ = 25;   // the label's characters, without a terminator
constexpr std::size_t REPLAY_PADDING_SZ = 3;

struct ReplayRecord {
    static constexpr std::size_t FILE_SIZE = 4 + 4 * REPLAY_FRAME_NUM + REPLAY_LABEL_SZ + REPLAY_PADDING_SZ;

    std::int32_t seed = 0;
    std::int32_t entries[REPLAY_FRAME_NUM] = {};
    char sceneLabel[REPLAY_LABEL_SZ] = {};
    char padding[REPLAY_PADDING_SZ] = {};

    // Seed 0, every entry 0, an empty label.
    void Clear();
    void Serialize(unsigned char* out) const;
    // Takes every field from the file's bytes; the padding is not kept.
    void Deserialize(const unsigned char* in);
    // Stores up to 25 characters of the label, NUL-padded.
    void SetLabel(const char* label);
    // The label as a terminated text (26 bytes): at most 25 characters.
    void GetLabel(char (&out)[REPLAY_LABEL_SZ + 1]) const;
    bool HasLabel() const { return sceneLabel[0] != '\0'; }
};
static_assert(ReplayRecord::FILE_SIZE == 3632, "a replay file is 3632 bytes");
static_assert(sizeof(ReplayRecord) == ReplayRecord::FILE_SIZE, "the record holds exactly the file's fields");

// Writes the record to the file, replacing any old one through a temporary file. False (reported
// with the file's name, the old file kept) when it cannot be written whole.
bool SaveReplayRecord(const char* fileName, const ReplayRecord& record);
// Replaces the record with the file's. False, the record as it was, when the file cannot be
// opened or read or is not exactly 3632 bytes long (each reported with the file's name).
bool LoadReplayRecord(const char* fileName, ReplayRecord& record);
