// The player service: the resident task (P0, priority 14, registered with the PG service) that
// keeps the hero's model files loaded for the game run, follows the run and its stages, and
// carries the script command "@PCHR":
//   @PCHR ITEM PCHR x y z angle [BIT(0)|BIT(1)]   the hero on the ground under (x, z)
//   @PCHR ROTATE angle                             the hero faces the angle
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class ScriptCommand;
struct ScriptContext;

// The hero's files: "chr/Tobrin/Tobrin_wait" with .mgy, .bgy, .tgy, .matgy and .avbgy, then the
// motions 0 to 27 but 12, then 12. A file that cannot be read is named on the debug output.
void LoadPlayerResources();
// Mesh, tree, bones, materials, attachments, motions 0 to 11, 13 to 27, then 12.
void FreePlayerResources();

Handle CreatePlayerService();
Param PlayerServiceProc(Handle self);

// The "@PCHR" command for the line, or null.
ScriptCommand* FindPlayerCommand(ScriptContext& context);
