// The hero's model, Tobrin: a skinned figure of boxes and capsules about 1 unit tall, facing -z
// in model space (the game turns it by half a turn), with its 28 key-frame motions.
#pragma once

#include <filesystem>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"

enum HeroBone {
    BONE_HIPS,
    BONE_CHEST,
    BONE_NECK,
    BONE_HEAD,
    BONE_LEFT_UPPER_ARM,
    BONE_LEFT_FOREARM,
    BONE_LEFT_HAND,
    BONE_RIGHT_UPPER_ARM,
    BONE_RIGHT_FOREARM,
    BONE_RIGHT_HAND,
    BONE_LEFT_THIGH,
    BONE_LEFT_SHIN,
    BONE_LEFT_FOOT,
    BONE_RIGHT_THIGH,
    BONE_RIGHT_SHIN,
    BONE_RIGHT_FOOT,
    HERO_BONE_COUNT
};

struct HeroBoneInfo {
    const char* name;
    int parent;        // -1 for the root
    Vector3 position;  // rest position relative to the parent
};
extern const HeroBoneInfo kHeroBones[HERO_BONE_COUNT];

// A pose: each bone's rotation (Euler radians) and an offset added to the hips' position.
struct HeroPose {
    Vector3 rotation[HERO_BONE_COUNT];
    Vector3 hipsOffset;
};

struct HeroMotion {
    const char* name;
    int length;  // frames
    void (*pose)(float frame, float length, HeroPose& pose);
};
constexpr int HERO_MOTION_COUNT = 28;
extern const HeroMotion kHeroMotions[HERO_MOTION_COUNT];

// The hero's sheet "chr/Tobrin/Tobrin.bmp" (game texture 0): one face cell is 0.1875 of the sheet.
// Face 0 sits at (HERO_FACE_U, HERO_FACE_V) with the two blink frames to its right; faces 1 to 4
// lie one cell lower at u 0, 0.1875, 0.375 and 0.5625. The face starts at v 0.5 so that the lower
// row ends inside the sheet (at 0.875). The body parts sample colour swatches along the top edge
// (x 192 to 255), so the model looks right with the texture alone.
constexpr int HERO_SHEET_SIZE = 256;
constexpr float HERO_FACE_U = 0.0f;
constexpr float HERO_FACE_V = 0.5f;
constexpr float HERO_FACE_SIZE = 0.1875f;
constexpr const char* HERO_SHEET_FILE = "chr/Tobrin/Tobrin.bmp";

// Writes "chr/Tobrin/Tobrin_wait.{mgy,bgy,tgy,matgy,avbgy}" and the sheet under the folder.
bool WriteHeroModel(const std::filesystem::path& folder, MCB& mcb);
// Writes "chr/Tobrin/Tobrin_<motion>.kgy" for the 28 motions.
bool WriteHeroMotions(const std::filesystem::path& folder, MCB& mcb);
