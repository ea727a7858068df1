// The command "@FIELD" of the field service (task_field.h): its table of rows and their parsing.
#pragma once

#include "system/script/script_chain.h"

class GameRun;
class ScriptCommand;

// The field task's own copy of the run, for the water settings.
void SetFieldTaskRun(GameRun* run);
// The "@FIELD" command when the line's head is exactly that, else null.
ScriptCommand* FindFieldCommand(ScriptContext& context);
