// The script words of the game run: the commands "@GAME", "@STAGE", "@SCENE", "@EVENT",
// "@REPLAY", "@LFLG"nn, "@LVAR"nn, "@MVAR"nn, "@MFLG"nn and the variables "LFLG"nn, "LVAR"nn,
// "MFLG"nn, "MVAR"nn (nn below 32), answered by the task "GAME".
//
// "@STAGE" path, "@SCENE" label [file [BIT(..)]] and "@EVENT" label make their request when the
// line is looked up and end the running script as "@END" does: the change runs in the state
// task's next frame, and the lines after it are not run.
#pragma once

#include "system/script/script_command.h"

// The first command object that accepts the line, asked in the order "@GAME", the stage command,
// "@REPLAY", "@LFLG", "@LVAR", "@MVAR", "@MFLG"; null when none does.
ScriptCommand* FindGameCommand(ScriptContext& context);
// The first variable object that accepts the name, in the order LFLG, LVAR, MFLG, MVAR.
ScriptVariable* FindGameFlag(const char* name);
