// The townspeople: eleven body types on one program, placed and steered by "@GENERALPUB" lines.
//
//   @GENERALPUB DOC CREATE 3                              body type 3's files into P2
//   @GENERALPUB VIEW 3 TALKER0 160 0 20 3.14 Root BIT(0,3)
//   @GENERALPUB TALKER0 MOVESCR ADDPOS 160 20             route positions, then
//   @GENERALPUB TALKER0 MOVESCR PLAY                      the walk (666 code 0)
//   @GENERALPUB TALKER0 SPECIALMOTION LOAD chr/man0/man0_wave.kgy
//   @GENERALPUB TALKER0 SPECIALMOTION PLAY LOOP
//   @GENERALPUB DOC RELEASE 3
//
// A townsperson has a main task at priority 8 (the blinking face) and an AI task at 5 whose
// states stand, turn to the hero, play the special motion and walk the route (the states and the
// face are in npc_generalpublic_ai.cpp). Numbered messages: 666 (0 walk, 10 walk at priority 8,
// 1 and 2 a mark high, 5 and 6 low, 20 and 21 the special motion once or looping), 778 (a face
// cell n held, 0 blinking again), 999 (deleted).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/script/script_command.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/objnpc/npc_common.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int GENERALPUBLICDOC_TYPE_MAX = 11;
constexpr int GENERALPUB_MAIN_PRIORITY = 8;
constexpr int GENERALPUB_STAND_PRIORITY = 8;
constexpr float GENERALPUB_PROBE_RADIUS = 0.8f;
constexpr float GENERALPUB_ROUTE_SPEED = 0.005f;
constexpr float GENERALPUB_SPECIAL_SPEED = 0.01f;
constexpr int GENERALPUB_WAIT_FRAMES = 150;
constexpr float GENERALPUB_FACE_CELL = 0.125f;  // a face cell is an eighth of the sheet's width
constexpr int GENERALPUB_BLINK_WAIT = 30;
constexpr int GENERALPUB_BLINK_STEP = 3;
constexpr int GENERALPUB_BLINK_FRAMES = 4;

// Option bits.
constexpr std::uint32_t NPC_OPTION_TALK_WHEN_STRUCK = 1u << 0;  // struck: "*" + name + "+"
constexpr std::uint32_t NPC_OPTION_ROUTE_END_LABEL = 1u << 3;   // route end: "*" + name + "~"
constexpr std::uint32_t NPC_OPTION_FIXED_FACING = 1u << 10;     // does not turn to the hero
constexpr std::uint32_t NPC_OPTION_BACK_AND_FORTH = 1u << 11;   // the route walked back and forth
constexpr std::uint32_t NPC_OPTION_EXAMINE_ANY_SIDE = 1u << 12;  // talked to from any side
constexpr std::uint32_t NPC_OPTION_NO_SHADOW = 1u << 20;        // no blob shadow

// One body type's files: the model's base path (".mgy", ".bgy", ".tgy", ".matgy", ".avbgy"),
// the idle and walk motions and the material carrying the face.
struct GeneralPubFiles {
    const char* base;
    const char* idleMotion;
    const char* walkMotion;
    int faceMaterial;
};
extern const GeneralPubFiles GeneralPubFileTable[GENERALPUBLICDOC_TYPE_MAX];

// A body type's set: the model files, then the walk motion (slot 0) and the idle motion (slot 1).
constexpr int GENERALPUB_MOTION_WALK = 0;
constexpr int GENERALPUB_MOTION_IDLE = 1;
using GeneralPublicDoc = ModelDoc<2>;
extern GeneralPublicDoc GeneralPubDocTable[GENERALPUBLICDOC_TYPE_MAX];

struct GeneralPubWork : MonsterWork {
    std::int32_t nType = 0;
    std::uint32_t nOption = 0;
    KeyHandleP2 hSpecialMotion;   // "SPECIALMOTION LOAD"; null until then or after a refused file
    std::int32_t bSpecialLoop = 1;
    std::int32_t bSpecialStopped = 0;
    float fSpecialSpeed = GENERALPUB_SPECIAL_SPEED;
    Vector3 vPos;
    Vector3 vView;                // ViewDirectionOfYaw(fYaw)
    float fYaw = 0.0f;
    float fPhase = 0.0f;          // within the current motion
    float fRouteParam = 0.0f;     // between two route positions
    Handle hPlayer;
    std::int32_t nLockOn = 0;     // the last MsgLockOn code
    Handle hAI;
    std::int32_t nRouteIndex = 0;
    std::int32_t nWait = 0;       // frames left standing in the way
    std::int32_t nWalkDir = 0;    // 0 forward, 1 back
    RoutePos* pRoute = nullptr;   // 20 positions in PG's memory
    std::int32_t nPosListNum = 0;
    float fRouteSpeed = GENERALPUB_ROUTE_SPEED;
    std::int32_t nBlinkFrame = 0;
    std::int32_t nBlinkStep = 0;
    std::int32_t nBlinkWait = 0;
    std::int32_t bBlinkOn = 1;
};
static_assert(CcbFits<GeneralPubWork, PG>, "a townsperson's record fits a control block of PG");

// The body type's set: type 11 or above stops on "type<GENERALPUBLICDOC_TYPE_MAX"; mesh, bones,
// motion tree, materials, attachment set, idle motion, walk motion.
void LoadGeneralPublicDoc(int type);
// Releases mesh, motion tree, bones, materials, attachment set, idle motion, walk motion.
void ReleaseGeneralPublicDoc(int type);

// One townsperson; its main task's handle.
Handle CreateGeneralPublic(const char* name, float x, float y, float z, float yaw, const char* space,
                           std::uint32_t option, GeneralPublicDoc* docs, int type);

// The command object of "@GENERALPUB".
ScriptCommand* FindGeneralPubCommand(ScriptContext& context);
int ExecuteGeneralPubLine(ScriptContext& context);

// The main task's process (priority 8).
Param GeneralPubMainProc(Handle self);

// Position, sphere centre, view direction and model matrix from the yaw and the point.
void PlaceGeneralPub(GeneralPubWork& w, float yaw, Vector3 p);
GeneralPublicDoc& DocOf(const GeneralPubWork& w);

// The special motion (npc_generalpublic_ai.cpp).
void LoadSpecialMotion(GeneralPubWork& w, const char* file);
// The special motion given back (and no longer kept in the list below); null afterwards.
void ReleaseSpecialMotion(GeneralPubWork& w);
// The key files of special motions live in P2, their people in PG: formatting PG alone (a scene
// started again within its file) leaves the motions of the people it discarded behind. The people
// manager calls this when PG is formatted: every special motion still loaded is given back (those
// of a formatted P2 are stale and left alone).
void ReleaseSpecialMotionsOfFormattedPeople();
void PlaySpecialMotion(GeneralPubWork& w, int loop);
void StopSpecialMotion(GeneralPubWork& w);
// The face: one blink step a frame (main task) and a cell shown at once.
void UpdateBlink(GeneralPubWork& w);
void SetFaceFrame(GeneralPubWork& w, int n);
// The blink table: face cell of blink frames 0 to 3.
extern const int kGeneralPubBlinkTable[GENERALPUB_BLINK_FRAMES];

// The AI states.
Param GeneralPubIdleProc(Handle self);
Param GeneralPubAttentionProc(Handle self);
Param GeneralPubSpecialMotionProc(Handle self);
Param GeneralPubRouteStartProc(Handle self);
Param GeneralPubRouteWalkProc(Handle self);
Param GeneralPubRouteBackProc(Handle self);
Param GeneralPubRouteWaitProc(Handle self);
