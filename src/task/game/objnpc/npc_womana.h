// The walking townswoman: one model drawn in its pre-lit colours, a route walked back and forth
// without end once message 666 starts it, stopping while the hero touches her or the camera locks
// on, and a talk like the townspeople's.
//
//   @WOMANA DOC CREATE
//   @WOMANA VIEW WOMAN0 200 0 20 0
//   @WOMANA WOMAN0 ADDPOS 200 20
//   @WOMANA WOMAN0 ADDPOS 230 20
//   @SENDMSG WOMAN0 666 0
#pragma once

#include "common/math3d.h"
#include "system/script/script_command.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/objnpc/npc_common.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr std::uint32_t WOMANA_SPRITE_ATTRIBUTE = 0x18000;  // vertex colours, no texture
constexpr float WOMANA_ROUTE_STEP = 0.005f;
constexpr int WOMANA_MOTION_MOVE = 0;   // moving and turning
constexpr int WOMANA_MOTION_STAND = 1;  // standing

using WomanaDoc = ModelDoc<2>;
extern WomanaDoc g_WomanaDoc;

struct WomanaWork : MonsterWork {
    Vector3 vPos;
    Vector3 vView;
    float fYaw = 0.0f;
    float fPhase = 0.0f;
    float fRouteParam = 0.0f;
    Handle hPlayer;
    std::int32_t nLockOn = 0;
    Handle hAI;
    std::int32_t nRouteIndex = 0;
    RoutePos* pRoute = nullptr;
    std::int32_t nPosListNum = 0;
};
static_assert(CcbFits<WomanaWork, PG>, "the townswoman's record fits a control block of PG");

// "chr/beggar/beggar000" mesh, bones, motion tree, materials, attachment set; both motions from
// "chr/beggar/beggar000.kgy".
void LoadWomanaDoc();
void ReleaseWomanaDoc();
Handle CreateWomanA(const char* name, float x, float y, float z, float yaw, const char* space, WomanaDoc& doc);

ScriptCommand* FindWomanaCommand(ScriptContext& context);

Param WomanaMainProc(Handle self);
Param WomanaIdleProc(Handle self);
Param WomanaAttentionProc(Handle self);
Param WomanaRouteStartProc(Handle self);
Param WomanaRouteWalkProc(Handle self);
Param WomanaRouteBackProc(Handle self);
Param WomanaRouteWaitProc(Handle self);
