// Start-up and shutdown of the task system and the system object, around the window and device.
//
// The program's entry (quillmesh_app.h) runs, in this order:
//   OrvInitialize                  before any window exists
//   the window and its device      full screen 640 x 480 when option flag 0 is set, else square
//   OrvStart                       after the device exists
//   the main loop                  frame move (orvframe.h), frame render, present
//   OrvShutdown                    after the main loop has ended
// Pools, tasks and the system object are not torn down: the process ends with them in place.
#pragma once

#include <cstdint>

#include "system/script/script_forwarding.h"
#include "typesafeprocess/p_system/servicelink.h"

constexpr const char* GLOBAL_SCRIPT_NAME = "global.txt";

// The forwarding command of the system object's script system: the global script's bridge to the
// commands and variables of the resident tasks.
extern ForwardingCommand gForwardingCommand;
// The program-wide integer behind the property "test" (666).
extern std::int32_t gPropertyTest;

// The first stage: gMCB, the table of task control blocks, the system pool and PF, the four
// services chained P0 -> P1 -> P2 -> PG and initialised (which creates P0, P1, P2 and PG), the
// line "@@@ システムリソースサイズ:%d\n" with the size of the system object on the debug output,
// the system object in P0 (no room stops on "pPcb"), its script system with the forwarding
// command, the options (defaults, then "opt.dat"), and "global.txt" run from "*prev" (a run that
// does not end successfully stops on "bRet"), after "ORVPREV" is created and registered first with
// the P0 service.
void OrvInitialize();
// The second stage: the profiler, the replay, keyboard and joystick devices chained into the
// control system, the input method off for the window, sound and music, random numbers seeded
// with 0, the force-feedback countdown, fog off, the texture bank and the mesh-file and
// material-set slots with "common/common.mgy" and "common/common.bmp", the spell system, the
// options applied to the devices, the property "test", "global.txt" run from "*init" (stops on
// "bRet" like "*prev"), the resident tasks registered with their services (so far "GAMEDATA"
// with P0), message 10 to the tasks registered with the P0 service, the game pause off and game
// drawing on. Needs the installed platform and its open window.
void OrvStart();
// The registration link of "ORV" with the P0 service; its sub-task list holds the named overlays
// ("::MainScreen", "::DebugScreen"). Stops on "g_pOrvLink" before "ORV" is registered.
ServiceLink& GetOrvServiceLink();
// After the main loop: the slots released, the force-feedback countdown stopped, sound and music
// released, the profiler table to the debug output.
void OrvShutdown();

// A test build starts up more than once per process: this takes down what start-up built (the
// system object's members destroyed, the pools and the table forgotten, the services cleared, the
// texture bank emptied with its slots' names, the frame move, the run flags, the debug display's
// flags and the camera's state back to their values at start), so that OrvInitialize can run
// again. The program itself never calls it.
void OrvDiscard();
