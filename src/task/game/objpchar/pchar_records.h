// The hero's records and the module records every part of the hero shares: the work record in its
// memory block of PG, the model files loaded for the game run, and the current run, game data and
// spell fields the hero talks to. Every part of the hero includes this header and none of the others
// it does not call; the hero's life (his creation and release, in sub_pchar.h) sits above them all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/math3d.h"
#include "fieldsystem/fieldtriangle.h"
#include "spacesystem/spaceentry.h"
#include "system/state/statesystem.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/skeleton.h"
#include "xgy/xgy_resources.h"

class GameRun;
class Space;
struct GameData;
struct ItemButtonState;
struct SpellField;

constexpr const char* PLAYER_TASK_NAME = "PCHR";
constexpr const char* PLAYER_SPELL_FIELD_NAME = "PCHAR";
constexpr int PLAYER_TASK_PRIORITY = 9;
constexpr int PLAYER_INPUT_TASK_PRIORITY = 8;
constexpr float PLAYER_ENTRY_RADIUS = 0.1f;

// The motions, in the order of their slots.
enum PlayerMotion : int {
    MOTION_RUN4, MOTION_WALK2, MOTION_WAIT, MOTION_SWIM, MOTION_SWIM_WAIT, MOTION_SITDOWN, MOTION_JUMP,
    MOTION_JUMP2, MOTION_JUMP_NOBORU, MOTION_JUMP_NOBORU2, MOTION_HASHIGO, MOTION_KOROBU, MOTION_BIGDAMAGE,
    MOTION_LIFTING, MOTION_LIFTING4, MOTION_THROWING, MOTION_LIFT_WALK, MOTION_ATTACK5, MOTION_DEFENSE,
    MOTION_DEFENSE2, MOTION_ZENNCYUU, MOTION_ZENNTEN, MOTION_BAKUTEN, MOTION_SOKUTEN_R, MOTION_SOKUTEN_L,
    MOTION_POWERUP, MOTION_PUSH, MOTION_YASUMU,
    PLAYER_MOTION_NUM
};
// The name of motion n in its file "chr/Tobrin/Tobrin_<name>.kgy".
extern const char* const kPlayerMotionNames[PLAYER_MOTION_NUM];

// The hero's model files, loaded at each game-run start and freed at its end (P1 resources).
struct PlayerResources {
    MeshFileServiceP1::ResourceHandle hMesh;
    MotionTreeServiceP1::ResourceHandle hTree;
    BoneDataSetServiceP1::ResourceHandle hBones;
    AttachSetServiceP1::ResourceHandle hAttach;
    MaterialSetServiceP1::ResourceHandle hMaterial;
    KeyFileServiceP1::ResourceHandle hMotion[PLAYER_MOTION_NUM];
};

// Bits of `PlayerWork::nStatus`.
constexpr std::uint32_t PLAYER_STATUS_INVULNERABLE = 1u << 1;
constexpr std::uint32_t PLAYER_STATUS_SHADOW = 1u << 2;
constexpr std::uint32_t PLAYER_STATUS_POWERUP = 1u << 3;
constexpr std::uint32_t PLAYER_STATUS_POISON = 1u << 4;

// The blink's counters: quiet frames before it, frames into the current step, and the step.
struct PlayerBlink {
    std::int32_t nWait = 0;
    std::int32_t nStep = 0;
    std::int32_t nPosition = 0;
};

// The hero's work record.
struct PlayerWork {
    GameObjectEntry entry;          // registry link; holds the master task once registered
    Space* pSector = nullptr;       // the space under the hero after the last ground query
    Vector2 vOffset;                // model offset (x, z) added to the draw position
    Vector3 vPos;                   // the feet
    Handle hTask;                   // the master task
    Handle hState;                  // the state process
    SpaceEntry cEntry;              // category 0, radius 0.1
    MeshSprite* pSpr = nullptr;     // the model sprite (none until the view is built)
    MeshFileServicePG::ResourceHandle hMesh;  // the hero's own copy of the mesh
    Skeleton cSkin;
    Vector3 vDir;                   // facing (unit, y 0)
    float fYaw = 0.0f;
    float fPitch = 0.0f;
    std::uint32_t nStatus = 0;      // PLAYER_STATUS_*
    std::uint32_t nFrameFlags = 0;  // bit 0: a poison tick forces a hit this frame
    Handle hSword, hShield, hMask;
    std::int32_t bColorOverride = 0;
    std::int32_t nBoneHead = -1, nBoneNeck = -1, nBoneChest = -1, nBoneHips = -1, nBoneLeftHand = -1,
                 nBoneRightHand = -1;
    std::int32_t nFace = 0;
    std::int32_t bBlink = 0;
    PlayerBlink cBlink;
    FieldData cGround;              // the ground under vPos, kept with pSector
};

// The hero's memory block of PG: a `PcbClass` (its virtual table pointer) and the work record.
// On 64-bit the record outgrew 256 bytes (pointers, the space entry's hit latches and partner
// table, the skeleton's set: 328 bytes with the table pointer), so the block is 384 bytes.
using PlayerPcb = PcbClass<PlayerWork, PG>;
constexpr std::size_t PLAYER_WORK_BLOCK_SIZE = 384;
static_assert(sizeof(PlayerPcb) <= PLAYER_WORK_BLOCK_SIZE, "the hero's record fits its block");

// The debug position text and the downhill line (PG sprites).
constexpr int PLAYER_DEBUG_TEXT_SZ = 96;
constexpr std::uint32_t PLAYER_DEBUG_COLOUR = 0xFFFF0000;
constexpr int PLAYER_DEBUG_LINE_PRIORITY = 12;
struct PlayerDebugText {
    TextSprite* pText = nullptr;
    LineSprite* pLine = nullptr;
    wchar_t szText[PLAYER_DEBUG_TEXT_SZ] = {};

    void Create();
    void Release();
    void Show(int shown);
    // "(%0.2f,%0.2f,%0.2f):%s" with the position and the name of the space under the hero.
    void Update(const PlayerWork& work);
};

// The action states' module variables, shared by the states, their behaviours and the predicates of
// their rows.
extern float s_fMotionPhase;     // the phase (0 to 1) the current motion is posed at
extern int s_nStateCounter;      // frames counted by the current state
extern float s_fSecondClock;
extern float s_fWobble;
extern float s_fFallSpeed;
extern int s_nPushFrames;        // frames pressed against a pushable object
extern int s_nRunLatch;
extern Handle s_hTalkScript;     // the talk started last: done once its task has ended
constexpr int PUSH_LONG_FRAMES = 15;  // more frames of pressing than this are a long push

// The module records.
extern PlayerWork* s_pPlayerWork;          // the current hero, null before the first
extern Handle s_hPlayerTask;               // its master task (stale once PG was re-initialised)
extern GameRun* s_pGameRun;                // set by the run start and each stage change
extern SpellField* s_pGameDataField;       // "GAMEDATA"
extern GameData* s_pGameData;
extern ItemButtonState* s_pItemUse;        // the "USEITEM" record
extern SpellField* s_pPlayerField;         // "PCHAR"
extern StateSystem s_cStateSystem;
extern PlayerResources s_cPlayerResources;
extern PlayerDebugText s_cDebugText;
extern Handle s_hLiftObject;               // the object the hero lifts or carries

// The hero's one camera request record, handed to the camera with `MsgGetCameraRequest`.
CameraWorkRequest& GetPlayerCameraRequest();

// The worn mask of the game data (OUTFIT_EQUIP_NONE without game data).
int PlayerWornMask();
// True while a hero's master task lives.
bool IsPlayerAlive();
// The motion file's length in frames; 1 for a motion that is not loaded.
int PlayerMotionLength(int motion);
// The phase of frame n of the motion: n / its length.
float MotionPhaseOfFrame(int motion, int n);
