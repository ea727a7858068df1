// The monster manager and the combat routines every monster kind shares.
//
// The manager is a resident task of P0 at priority 14 (start-up registers it last with the PG
// service) that answers the script engine's command lookup with the command object of the monster
// kind a line names, asked in a fixed table order: "@MONS", "@ZEL", "@DRAGO", "@GRASSBUG", "@SNAIL",
// "@BLACKTONTON", "@GIANT", "@ZELHEAD", "@PIBOTTO", "@BIGEYE", "@SMALLEYE", "@STONEGUARD",
// "@B_FLOWER", "@JELLYSNAIL", "@MIMIKKU", "@CANNON", "@TURTLE". "@MONS" is found and carried out as
// a syntax error.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class ScriptCommand;
struct ScriptContext;
struct SpaceEntry;

constexpr int MONSTER_MANAGER_PRIORITY = 14;
constexpr int MONSTER_COMMAND_NUM = 17;

// Item kinds of DropItems: any other value drops hearts.
constexpr int DROP_GOLD = 0;
constexpr int DROP_MAGIC = 1;
constexpr int DROP_BOMB = 2;
constexpr int DROP_HEART = 3;

// Sounds of the routines.
constexpr int SOUND_MONSTER_HIT = 25;
constexpr int SOUND_MONSTER_HIT_HARD = 30;
constexpr int SOUND_QUAKE = 6;

// The attribute bits ApplyPlayerHit reads: a blast and a strong cut.
constexpr std::uint32_t HIT_GRADE_BLAST = 0x200;
constexpr std::uint32_t HIT_GRADE_STRONG = 0x4;

Handle CreateMonsterManager();
// 1, 2, 3, 10, the run's notices, `MsgIsName`, `MsgServiceNotice`: 0; `MsgFindFlag`: null;
// `MsgDelete`: ends; `MsgFindCommand`: the first command of the table that takes the line, else
// null; anything else "Invalid State", -1.
Param MonsterManagerProc(Handle self);
// The lookup itself; the table's places of kinds not built yet are passed over.
ScriptCommand* FindMonsterCommand(ScriptContext& context);
// The "@MONS" command object.
ScriptCommand* MonsCommandObject();

// Takes the damage of the grade in the sphere's attribute latch from the hit points: 5 for a
// blast (0x200), else 3 for a strong cut (0x4), both with 4 white spinning sparks and sound 30;
// else 1 with sound 25, a hit flash and 4 red sparks; the effects half a unit above the centre.
// 1 when the hit points are now 0 or less (they are not held at 0).
int ApplyPlayerHit(std::int32_t* hitPoints, const SpaceEntry& sphere);
// `count` pick-ups at the point, each kicked along a RandomDirection8 times the speed (a direction
// is drawn for hearts too, which take no kick): gold, magic, bombs, or hearts for any other kind.
void DropItems(int kind, float x, float y, float z, int count, float speed);
// Sound 6, a short vibration, and a ring of `count` dust clouds of the scale, each with two debris
// pieces, `radius` around the centre (angle 0 along +x, growing towards +z).
void SpawnQuakeRing(const Vector3* centre, float radius, float dustScale, int count);
