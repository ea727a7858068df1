// The screen manager's script words: the commands "@GAMEN" name and "@ENDGAMEN" n, and the
// variable "GAMEN" (the last result a screen ended with). "GAMENMGR" answers the lookups with
// them, so every interpreter that forwards its lines (the screen flow, the stage scripts) can use
// them.
//
//   @GAMEN TITLE          starts the screen "TITLE" (a task registered with the P1 service) and
//                         keeps the script on this line while it runs
//   @IF GAMEN = 1         branches on its result
//   @ENDGAMEN 2           ends the running screen with 2 and ends the script that ran the line
#pragma once

#include "system/script/script_command.h"

// "@GAMEN" when the head is exactly it, else "@ENDGAMEN" when the head is exactly that, else null.
ScriptCommand* FindGamenCommand(ScriptContext& context);
// "GAMEN" for exactly that name, else null.
ScriptVariable* FindGamenFlag(const char* name);
