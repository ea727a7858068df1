// The resident field service "FIELD" (P0, priority 14, registered with the PG service): it keeps
// the game run of the current map, announced by every stage and scene change, publishes it to
// the game objects, makes the run's spell field "FIELD", and owns the command "@FIELD", the
// factory of the water settings, the dry-ice smoke, the field objects and the pick-ups:
//
//   @FIELD WATERSURFACE HEIGHT -0.1                 the run's water level
//   @FIELD DRYICESMOKE PUT x y z spin a r g b p q t a smoke sheet (p q t ≤ 0: 5 48 48)
//   @FIELD ITEM GRASS MORPH                         the grass's wind
//   @FIELD ITEM GRASS name x y z yaw parent BIT(0)  a tuft ("Root" for an empty parent)
//   @FIELD ITEM GOLD x y z                          gold kicked 0.02 in one of eight directions
//
// Each line is one row of a table (words → argument layout → creator), compared exactly in the
// table's order; the creators are reached through a table of their own, which tests replace. A row
// whose kind is not built yet parses and answers 0, as does an unknown word and an "ITEM" line
// while no map is known (reported with the file and line).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class GameRun;
struct SpellField;

constexpr int FIELD_TASK_PRIORITY = 14;
constexpr const char* FIELD_SPELL_FIELD_NAME = "FIELD";
constexpr float FIELD_ITEM_KICK = 0.02f;
constexpr float DRYICE_DEFAULT_CELL = 5.0f;
constexpr float DRYICE_DEFAULT_REPEAT = 48.0f;

// The run of the current map: set by each stage or scene change, null from a reset of P2 or PG
// (and before the first change of a run) until the next.
extern GameRun* s_pCurrentGameRun;
extern SpellField* s_pGameField;

// The kinds "@FIELD" creates, in the order of its rows.
enum FieldKind : int {
    FIELD_WATERSURFACE_PUT,
    FIELD_DRYICESMOKE,
    FIELD_ATTACKSWITCH,
    FIELD_CRATER,
    FIELD_BUTTERFLY,
    FIELD_SMOKE,
    FIELD_WHIRLPOOL,
    FIELD_FIRE,
    FIELD_TREASURE,
    FIELD_SIGNBOARD,
    FIELD_ROCK,
    FIELD_POT,
    FIELD_STONE,
    FIELD_WOODENBOX,
    FIELD_GRASS_MORPH,
    FIELD_GRASS,
    FIELD_TREE_MORPH,
    FIELD_TREE,
    FIELD_MECHANISM,
    FIELD_GRAVESTONE,
    FIELD_DOOR,
    FIELD_DOORB,
    FIELD_HOLE,
    FIELD_HEARTCONTAINER,
    FIELD_HEART,
    FIELD_GOLD,
    FIELD_MAGIC,
    FIELD_BOM,
    FIELD_KIND_NUM
};

// The values of one line, valid during the creator's call. Absent numbers are 0, an absent parent
// "Root", bits not of the form "BIT(...)" 0.
struct FieldArgs {
    FieldKind kind = FIELD_KIND_NUM;
    const char* name = "";
    Vector3 position;
    float yaw = 0.0f;
    std::int32_t number = 0;
    const char* parent = "Root";
    std::uint32_t bits = 0;
    float values[4] = {};        // whirlpool: three; dry ice: spin, cell, u and v repeat
    std::uint32_t colour = 0;    // dry ice: 0xAARRGGBB
    float kickX = 0.0f, kickZ = 0.0f;  // gold, magic, bomb
};

using FieldCreator = Handle (*)(const FieldArgs& args);
struct FieldCreatorTable {
    FieldCreator creators[FIELD_KIND_NUM] = {};
};
// The game's own creators (null for the kinds still to come).
const FieldCreatorTable& GameFieldCreators();
// The table "@FIELD" calls; null restores the game's own.
void SetFieldCreators(const FieldCreatorTable* table);

Handle CreateFieldTask();
// 1, 3, `MsgGameRunStart`, `MsgGameRunEnd`, `MsgIsName`, `MsgServiceNotice`: 0; 2 and 10: the
// run and the field forgotten; `MsgStageChanged`: the run kept and its field "FIELD" made;
// `MsgDelete`: ends; `MsgFindCommand`: "@FIELD" for a line whose head is exactly that;
// `MsgFindFlag`: null.
Param FieldTaskProc(Handle self);
