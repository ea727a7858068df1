// The pieces the hero's states share beyond the frame module: the talk pose task, the rest flags,
// and the steps of a standing frame.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int TALK_POSE_TASK_PRIORITY = 8;

// A task of its own (PG, priority 8) that keeps the hero posed and on the ground while the state
// process stands still (a talk pauses the game pools, a rest-start waits for its command).
struct TalkPoseTask {
    static void Start();
    static void Stop();
};
Param TalkPoseTaskProc(Handle self);
extern Handle s_hTalkPoseTask;

// The rest state's flags: the pulse is 1 for exactly one frame when the hero falls asleep.
extern int s_bRestToggle;
extern int s_bRestPulse;
struct RestFlags {
    static void Clear();
    static void ClearAgain();
    static void Toggle();
};

// Set while a walk-in holds the play state locked. A pool reset ends the walk-in without its
// exit: the player service then unlocks the play state in its place.
extern int s_bWalkInLock;

// Load, stand on the ground under the feet, store: the standing states' move step.
void StandOnGround();
