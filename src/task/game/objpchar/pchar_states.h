// The pieces the hero's states share beyond the frame module: the talk pose task, the rest flags,
// and the steps of a standing frame.
#pragma once

#include <cstdint>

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

// The rest state's stage: 0 sitting down, 1 sitting, 2 lying down, 3 asleep, 4 getting up.
extern int s_nRestStage;
// The coloured light of the power-up's charge (ended with the charge).
extern Handle s_hPowerLight;
// The power-up's tint after `frames` frames of charging: alpha 255 less the low byte of
// 15300 / frames over yellow (alpha 59 after one frame, 0 after 60).
std::uint32_t PowerUpTint(int frames);

// Set while a walk-in holds the play state locked. A pool reset ends the walk-in without its
// exit: the player service then unlocks the play state in its place.
extern int s_bWalkInLock;

// Load, stand on the ground under the feet, store: the standing states' move step.
void StandOnGround();
