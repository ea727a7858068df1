// The game screen: the resident task "GAME" (P0, priority 14, registered with the P1 service)
// that the screen flow starts with "@GAMEN GAME". It starts and ends game runs, answers the script
// lookups for the game's commands and variables, and relays every spell of the system's spell
// system into the run's own.
//
// Run start: `StartGameRun`; `MsgGameRunStart` to the PG service's tasks; the status display and
// the item-use service; the state task (P1, priority 1); the spell field "GAME" owned by the state
// task, where "GAME" hears every spell and the state task spell 100.
// Run end: the field, the state task, the item-use service and the status display removed;
// `MsgGameRunEnd`; `EndGameRun`; the run's time added to the game data's play time.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

class GameRun;
class GamenManager;

constexpr const char* GAME_TASK_NAME = "GAME";
constexpr const char* GAME_SPELL_FIELD_NAME = "GAME";
constexpr int GAME_STATE_TASK_PRIORITY = 1;

// No argument; the reply is the game run.
extern TypedMessage<void, GameRun*> MsgGetGameRun;

Handle CreateGameTask();
Param GameTaskProc(Handle self);

// The screen manager that started the running game (null between runs) and the state task.
GamenManager* GetGameGamenManager();
Handle GetGameStateTask();
// Which in-game screen the screens key opens: 0 items, 1 equipment.
int GetLastGameScreen();
void SetLastGameScreen(int n);

// The sum of the game data's play time and a run's time, held at the largest int32.
std::int32_t AddPlayTime(std::int32_t playTime, std::int32_t runTime);
