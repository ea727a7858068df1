// Key-frame motions (`.kgy`): one track of keys per bone, track i animating bone i.
//
// File layout, little-endian: int32 track count, int32 length (in key-time units), then per
// track an int32 key count k and k keys of 40 bytes (time, translation x, y, z, rotation x, y, z
// in Euler radians, scale x, y, z; all floats).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/xgy_io.h"

struct MotionKey {
    float time = 0.0f;
    Vector3 translation;
    Vector3 rotation;  // Euler radians
    Vector3 scale;
};
constexpr std::size_t MOTION_KEY_FILE_SIZE = 40;
static_assert(sizeof(MotionKey) == MOTION_KEY_FILE_SIZE, "a key is 40 bytes in memory and in files");

// Keys in ascending time order.
using KeyTrack = StructSet<MotionKey>;

struct KeyFile {
    std::int32_t nItemNum = 0;  // tracks
    std::int32_t nLength = 0;   // the motion's length in key-time units
    KeyTrack* pTracks = nullptr;

    int GetNum() const { return nItemNum; }
    int GetLength() const { return nLength; }
    // The track of a bone; stops on "no < nItemNum" for a bone the motion has no track for.
    KeyTrack* GetKeyTrack(int no);
    // `ReleaseKeyFile`, in the form every set of the library answers.
    void Release(MCB& mcb);
};

// Takes `count` empty tracks from mcb (after releasing the old ones); 1, or 0 when mcb has no
// room or the count is negative.
int CreateKeyFile(KeyFile& keys, int count, int length, MCB& mcb);
// Gives every track's keys and the track array back; count and length 0.
void ReleaseKeyFile(KeyFile& keys, MCB& mcb);

// Reads a `.kgy` image, releasing the old tracks first. 1 on success; 0 on a malformed image,
// reported with the file, the field and the offset, with the key file left empty. Every track
// needs at least one key, a first key at time 0 or before and times that never fall (two keys
// may share a time).
int ParseKeyFile(KeyFile& keys, XgyBytes bytes, MCB& mcb, const char* name);
// The file form: a file that cannot be opened stops on "fp && \"LoadKeyFile error\"".
int LoadKeyFile(KeyFile& keys, const char* path, MCB& mcb);
std::vector<unsigned char> EncodeKeyFile(KeyFile& keys);
// Stops on "fp && \"SaveKeyFile error\"" when the file cannot be created; 1 when written, 0
// when a write failed.
int SaveKeyFile(KeyFile& keys, const char* path);
