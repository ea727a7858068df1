// Sound effects of the game objects: one that stops after a number of frames, and one that plays
// only while the camera is near the object.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct SpaceEntry;

constexpr int SESTOP_TASK_PRIORITY = 4;

// The sound-stop record, in a control block of P1.
struct SoundStop {
    std::int32_t slot = 0;
    std::int32_t frames = 0;
    std::int32_t count = 0;
};

// Plays sound slot n at once and creates a task of P1 that stops the slot in the first frame its
// count exceeds `frames` (with 0, the first frame after) and then ends; stops on "pCcb" when no
// control block of P1 is left. The task's handle.
Handle PlaySeForFrames(int n, int frames);
// Each frame count + 1, past the frames the slot stopped and the task ended; 2 gives the block back.
Param StopSeTaskProc(Handle self);

// Plays the slot with the volume and loop flag only while the entry holds the mark of the
// camera's view sphere 1 (attribute bit 0x200000, base radius 4.0) this frame: the sound system's
// answer, or 0 when out of range.
int PlaySeInRange(const SpaceEntry& owner, int n, float volume, int loop);
