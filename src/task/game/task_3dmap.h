// The resident 3D map service (P0, priority 14, registered with the PG service after the player's):
// it keeps the game run of the current map for the map tasks and owns the command "@3DMAP", whose
// first word names what to make or change:
//
//   @3DMAP EVENTSPHERE 200 0 80 1.5 *gate [space] [BIT(1,5)]   a trigger sphere running "*gate"
//   @3DMAP EVENTTIMER INIT                                     the timer manager "EventTimerMgr"
//   @3DMAP EVENTTIMER TIMER 0 *tick 59 [n|INFINITY] [BIT(0)]  slot 0 runs "*tick" every 60 frames
//   @3DMAP SPACEEVENT PCHR                                     "*" + sector name on each change
//   @3DMAP EVENTDIE *gone DisplayAreaName                      "*gone" once that task has ended
//   @3DMAP NAME Meadow                                         the area name and its caption
//   @3DMAP TEXTURESCROLL 0 3 0.01                              u += 0.01 a frame on item 3 of slot 0
//   @3DMAP MESHSPR01 SET POS 210 0 90                          script mesh sprite "MESHSPR01"
//   @3DMAP 2DSPRLOGO GET                                       script 2D sprite "2DSPRLOGO"
//   @3DMAP FALLENLEAVES 220 0 90 2 30 4                        a leaf every 30 frames, 1 in 4
//   @3DMAP RAIN PCHR                                           rain round the task named PCHR
//   @3DMAP SPOTLIGHT PCHR                                      darkness round PCHR (map_spotlight.h)
//   @3DMAP SOUNDEFFECT PLAY 12 120 2                           sound 12 every 120 frames, 1 in 2
//
// A line that matches no word, or no operation of its word, answers 0 (a syntax error).
#pragma once

#include <cstdint>

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class GameRun;

constexpr int MAP3D_TASK_PRIORITY = 14;

// The run of the current map: set by the run start, the run end and each stage or scene change,
// null at start-up and after messages 2 and 10.
GameRun* GetMap3DGameRun();

// The sub-command words, in the order a line's first argument is tested. The three prefix words
// make the whole argument a name (EVENTSPHERE..., MESHSPR..., 2DSPR...).
enum class Map3DSub {
    None,
    TextureScroll,
    FallenLeaves,
    Rain,
    SpotLight,
    SoundEffect,
    Name,
    EventDie,
    EventSphere,
    EventTimer,
    SpaceEvent,
    MeshSprite,
    Sprite2D,
};
Map3DSub MatchMap3DSub(const char* sub);

// An attribute keyword of "SET" "ATR": its bit, 0 when the kind does not accept the word (the mesh
// sprite takes the first eleven rows of the table, the 2D sprite its five 2D rows).
std::uint32_t MeshSpriteAttributeBit(const char* word);
std::uint32_t Sprite2DAttributeBit(const char* word);
// The priority of a name of `cStrToSprPrio`; stops on "i<NELEMS(cStrToSprPrio)" for any other.
int SpritePriorityByName(const char* name);

class Map3DCommand : public ScriptCommand {
public:
    // This object when the head is exactly "@3DMAP".
    ScriptCommand* IsMatch(ScriptContext& context) override;
    // 1 when carried out, 0 for a syntax error.
    int Execute(ScriptContext& context) override;
    int Update() override { return 0; }
    void ListWords(ScriptWordList& words) const override;
};

Handle Create3DMapTask();
// 1, 3: 0; 2 and 10: the run forgotten; the three map notices: the run kept; `MsgDelete`: ends;
// `MsgIsName`, `MsgServiceNotice`: 0; `MsgFindCommand`: "@3DMAP" for its lines; `MsgFindFlag`:
// null; anything else "Invalid State", -1.
Param Map3DTaskProc(Handle self);
