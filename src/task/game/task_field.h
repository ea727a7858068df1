// The resident field service "FIELD" (P0, priority 14, registered with the PG service): it keeps
// the game run of the current map, announced by every stage and scene change, publishes it to
// the game objects, makes the run's spell field "FIELD", and owns the command "@FIELD". Of its
// lines the water settings are built:
//
//   @FIELD WATERSURFACE HEIGHT -0.1      the run's water level
//   @FIELD WATERSURFACE ANIMATION 2      the water-surface animation number
//
// Any other "@FIELD" line is a syntax error (answer 0).
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class GameRun;
struct SpellField;

constexpr int FIELD_TASK_PRIORITY = 14;
constexpr const char* FIELD_SPELL_FIELD_NAME = "FIELD";

// The run of the current map: set by each stage or scene change, null from a reset of P2 or PG
// (and before the first change of a run) until the next.
extern GameRun* s_pCurrentGameRun;
extern SpellField* s_pGameField;

Handle CreateFieldTask();
// 1, 3, `MsgGameRunStart`, `MsgGameRunEnd`, `MsgIsName`, `MsgServiceNotice`: 0; 2 and 10: the
// run and the field forgotten; `MsgStageChanged`: the run kept and its field "FIELD" made;
// `MsgDelete`: ends; `MsgFindCommand`: "@FIELD" for a line whose head is exactly that;
// `MsgFindFlag`: null.
Param FieldTaskProc(Handle self);
