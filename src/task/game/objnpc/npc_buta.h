// The pig: stands where "@BUTA VIEW" puts it, runs from the hero when he comes near and falls on
// its back when struck. It cannot be talked to.
//
//   @BUTA DOC CREATE
//   @BUTA VIEW BUTA0 200 0 12
#pragma once

#include "common/math3d.h"
#include "system/script/script_command.h"
#include "task/game/objmons/mons_pattern.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int BUTA_CATEGORY = 4;
constexpr int BUTA_FLIPPED_CATEGORY = 1;
constexpr Vector3 BUTA_LIGHT{0.0f, -1.0f, 0.0f};
constexpr int BUTA_MOTION_NUM = 8;
constexpr float BUTA_IDLE_STEP = 0.005f;
constexpr float BUTA_FLEE_STEP = 0.05f;
constexpr float BUTA_FLIPPED_STEP = 0.025f;
constexpr float BUTA_FLEE_SPEED = 0.15f;
constexpr float BUTA_START_SPEED = 0.2f;
constexpr float BUTA_BLOCKED_SPEED = 0.1f;
constexpr int BUTA_TURN_FRAMES = 10;
constexpr float BUTA_FLIPPED_RAISE = 0.5f;

using ButaDoc = ModelDoc<BUTA_MOTION_NUM>;
extern ButaDoc g_ButaDoc;

struct ButaWork : MonsterWork {
    Vector3 vPos;      // also the sphere's centre after each move
    Vector3 vStep;     // the move of a frame while fleeing
    float fYaw = 0.0f;
    float fPhase = 0.0f;
    std::int32_t nCount = 0;  // frames of the flight
    Vector3 vPrevPos;  // before the last step
    Handle hPlayer;
    Handle hAI;
};
static_assert(CcbFits<ButaWork, PG>, "the pig's record fits a control block of PG");

// "chr/buta/buta00" mesh, bones, motion tree, materials, attachment set, motion 0.
void LoadButaDoc();
void ReleaseButaDoc();
// One pig; the direction is ignored. Its main task's handle.
Handle CreateButa(const char* name, float x, float y, float z, Vector3 direction, const char* space, ButaDoc& doc);

ScriptCommand* FindButaCommand(ScriptContext& context);

Param ButaMainProc(Handle self);
Param ButaIdleProc(Handle self);
Param ButaFleeProc(Handle self);
Param ButaFlippedProc(Handle self);
