// Bone rest poses (`.bgy`): one record per bone, in bone index order.
//
// File layout, little-endian: int32 bone count (0 stops on "nItemNum"); per bone 54 unaligned
// bytes: the name (26 bytes, zero-terminated), the rest rotation x, y, z, the rest position
// x, y, z (floats; note rotation before position) and a 4-byte value carried through.
#pragma once

#include <cstdint>
#include <vector>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/xgy_io.h"

constexpr int BONE_NAME_SZ = 26;  // 25 characters and the terminator
constexpr std::size_t BONE_FILE_RECORD_SIZE = 54;

struct BoneData {
    char name[BONE_NAME_SZ] = {};
    Vector3 position;  // rest position
    Vector3 rotation;  // rest rotation, Euler angles in radians
    std::uint32_t value = 0;  // carried from the file into each bone, never used
};

using BoneDataSet = StructSet<BoneData>;

// Reads a `.bgy` image into the set, which must be empty (nothing is released). A bone count of
// 0 stops on "nItemNum" after a report naming the file. 1 on success; on a malformed image 0,
// reported with the file, the field and the offset, and the set left empty.
int ParseBoneDataSet(BoneDataSet& set, XgyBytes bytes, MCB& mcb, const char* name);
// The file form: a file that cannot be opened stops on "fp && \"Load BoneDataSet erro\"".
int LoadBoneDataSet(BoneDataSet& set, const char* path, MCB& mcb);
std::vector<unsigned char> EncodeBoneDataSet(BoneDataSet& set);
// Stops on "fp && \"Save BoneDataSet erro\"" when the file cannot be created; 1 when written,
// 0 when a write failed.
int SaveBoneDataSet(BoneDataSet& set, const char* path);
