// The debug display: seven text sprites of P0 with the device statistics and the use of gMCB and
// of every pool, and the overlay "::DebugScreen" shown with them. F1 asks for a toggle; the next
// update carries it out (debug_display_flags.h holds the two flags).
//
// The lines, font A (h = its height, 15 at start), priority 1, sub-layer 1, y0 = 380 - h:
//   device  (100, y0)          "OpenGL 3.3 core: <w>x<h> windowed"
//   memory  (100, y0 + h)      "<fps> fps (<w>x<h>) gMCB(used/total) \ndraw3d(n) draw2d(n)
//                              texture(used/40) magic(n)"
//   P0, P1, P2, PG (0, 130, 260, 380; y0 + 3h)  "P0\nTCB(used/max)\n SPR(..)\n CCB(..)\n MEM(..)"
//   PF      (360, y0 + 2h - 116)  the same words with the free counts over the maximum, and the
//                              memory used over the total
#pragma once

#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr const char* DEBUG_SCREEN_OVERLAY_NAME = "::DebugScreen";
constexpr unsigned SPELL_DEBUG_SCREEN = 200;  // cast from the root with the shown flag's address
constexpr int DEBUG_SCREEN_LINE_NUM = 7;      // device, memory, P0, P1, P2, PG, PF

// The statistics line and the seven sprites, not hidden (the first update hides them).
void CreateDebugScreen();
// Rebuilds the texts while shown; carries out a pending toggle (un-hides or hides the sprites,
// shows or hides "::DebugScreen", which must exist, and casts spell 200). Called once at
// start-up and then every frame by the task "ORV".
void UpdateDebugScreen();
// One of the seven sprites, in the order above; null before `CreateDebugScreen`.
TextSprite* GetDebugScreenSprite(int line);
