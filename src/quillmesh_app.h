// The program's entry sequence on the platform layer, and the game's side of the window.
//
// `RunGame` is what the program's main does with the backend it chose:
//   1. OrvInitialize (orv.h): the task system, the system object, options, "global.txt" *prev.
//   2. The game's callbacks go to the application; the backend starts (SDL's subsystems).
//   3. The window "Velmora 3D": full screen 640 x 480 when option flag 0 is set, else a square
//      window of the window size setting + 1 pixels (257 until "*prev" sets it with "@PREV"
//      DPR); its device is created and reset.
//   4. OrvStart: the second stage, "global.txt" *init.
//   5. Pacing on (60 frames a second), then the main loop until the window has closed: frame
//      move, frame render, present.
//   6. OrvShutdown; the callbacks and the platform are taken away again.
// Tests run the same sequence in parts, unpaced: `StartGame`, frames with
// `Application::RunFrames`, `EndGame`.
#pragma once

#include "platform/platform.h"

constexpr const char* WINDOW_TITLE = "Velmora 3D";
constexpr int FULL_SCREEN_WIDTH = 640;
constexpr int FULL_SCREEN_HEIGHT = 480;

// A backend the program can start on: SDL for the game, the null backend for tests.
class GameBackend {
public:
    virtual ~GameBackend() = default;
    // Starts the backend's own machinery; false when it cannot start.
    virtual bool Initialize() = 0;
    virtual Platform& GetGamePlatform() = 0;
};

constexpr int VK_DEBUG_DISPLAY = 0x70;  // F1: the debug display's toggle request
constexpr int VK_FRAME_LIMITER = 0x74;  // F5: the frame limiter on or off

// The keyboard callback: a key-down stores its virtual key as the last key, then F1 asks the
// debug display to toggle and F5 turns the frame limiter over; a key-up clears the last key.
void HandleKeyboard(const KeyEvent& key);

// The window the game opens, from the options of the system object.
WindowSettings GameWindowSettings();

// Steps 1 to 4; false when the backend cannot start or the window cannot be opened (the platform
// is not left installed then). The platform stays installed until `EndGame`.
bool StartGame(GameBackend& backend);
// Step 6.
void EndGame();
// The whole sequence; the program's exit code: 0 after the window has closed, 1 when the game
// could not start.
//
// Start-up timing: when the environment variable "VM_STOP_AFTER_FIRST_FRAME" is set (to anything
// but an empty text), the game runs one unpaced frame, prints "first frame presented <t> cpu <c>"
// on its standard output, t being CLOCK_MONOTONIC (the steady clock) and c the process's CPU time
// (every thread, CLOCK_PROCESS_CPUTIME_ID), both in nanoseconds just after the frame's present,
// and ends as after a close (exit code 0; 1 when not even that frame ran). The
// start-up benchmark (bench/startup_process/) times its exec to that line.
constexpr const char* STOP_AFTER_FIRST_FRAME_VARIABLE = "VM_STOP_AFTER_FIRST_FRAME";
bool StopsAfterFirstFrame();
int RunGame(GameBackend& backend);
