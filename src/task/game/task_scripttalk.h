// The script talk: a label of the stage script run as a script task while play is locked, for
// signboards, switches, people, the hero's talk and map events.
//
// A talk is a task of P1 that waits at priority 14 (no frames) until `ScriptTalk::RunNow` moves
// it to priority 1. After its delay it locks the play state, pauses the game pools with mode bit 0
// (PG and P2 keep only priorities 2, 8, 10 and 12: the run's idle task, the hero's input and the
// camera's work, the hit pass and the camera) and starts the label; once the label's script has
// ended the task ends, resuming the pools and unlocking play.
//
//   const Handle hTalk = StartScriptTalk("*SIGN", &GetGameRun(), 0);
//   ScriptTalk::RunNow(hTalk);             // from the next frame pass on
//   ... ScriptTalk::IsScriptDone(hTalk)    // true once the talk has given play back
//
// Callers keep the talk's handle, never its record: the record's control block goes back to the
// pool when the talk ends and may then hold another object.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class GameRun;

constexpr int SCRIPTTALK_LABEL_SZ = 100;
constexpr int SCRIPTTALK_WAIT_PRIORITY = 14;  // parked: the frame pass never runs it
constexpr int SCRIPTTALK_RUN_PRIORITY = 1;

// The work record of a talk task, in a control block of P1.
struct ScriptTalk {
    GameRun* pGameRun = nullptr;  // the run whose stage script holds the label
    Handle hScriptTalk_;          // the running script task; null while none runs
    char label[SCRIPTTALK_LABEL_SZ] = {};
    Handle hTask;                 // the talk's own task
    std::int32_t delay = 0;       // frames to wait before the label starts
    std::int32_t count = 0;       // frames waited so far

    // Label emptied, run and script forgotten.
    void Clear();
    // True once the label's script task has ended (a null handle counts as ended).
    bool IsLabelDone() const;

    // A talk that has not started its label: with no delay the label process is installed at
    // once; in every case it moves to priority 1 (applied in the next frame pass's flush). A dead
    // handle, or a talk whose label runs, is left alone.
    static void RunNow(Handle hTalk);
    // True once the talk's task has ended (a null handle counts as done).
    static bool IsScriptDone(Handle hTalk);
    // Ends a talk that has not started its label (its block goes back); a talk whose label runs,
    // or a dead handle, is left alone.
    static void Cancel(Handle hTalk);
};

// Takes a control block of P1 (stops on "pCcb" when none is left), copies the label (99
// characters at most) and creates the waiting talk task; its handle.
Handle StartScriptTalk(const char* label, GameRun* run, int delay);

// The talk's record, null when the handle names no live talk (tests).
const ScriptTalk* FindScriptTalk(Handle hTalk);

// The waiting process: each frame count + 1, and at the delay the label process takes over. Its
// block goes back to the pool when the talk is ended while it waits.
Param ScriptTalkDelayProc(Handle self);
// The label process: message 1 locks play, pauses the game pools and starts the label (stops on
// "pO->hScriptTalk_.IsNull()" when the record runs one already and on
// "RESTCB::EnableHandle(pO->hScriptTalk_)" when none started); each frame the task ends once the
// label is done; message 2 resumes the pools, unlocks play, clears the record and gives its block
// back.
Param ScriptTalkTaskProc(Handle self);
