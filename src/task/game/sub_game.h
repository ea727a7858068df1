// What every game object of a run relies on: the game-object registry (carried by the second game
// service, the first task registered with the PG service), the map notifications that tell the
// resident game tasks about the run, and the two tasks each play creates in PG.
//
//   struct PotWork { GameObjectEntry entry; ... };          // the entry comes first
//   RegisterGameObject(o.entry, hTask);                    // at creation
//   DeleteGameObject(o.entry);                             // MsgDelete to the task, then unlinked
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "typesafeprocess/p_system/typedmessage.h"

class GameRun;

// A game object's registry entry: two links and its task's handle.
using GameObjectEntry = SubTaskEntry;

// The map notifications: sent with the run to the PG service's registered tasks, in
// registration order; replies are ignored.
extern TypedMessage<GameRun*, int> MsgGameRunStart;
extern TypedMessage<GameRun*, int> MsgGameRunEnd;
extern TypedMessage<GameRun*, int> MsgStageChanged;

constexpr int GAME_IDLE_TASK_PRIORITY = 2;
constexpr int GAME_HITPASS_TASK_PRIORITY = 10;

// Creates the second game service in P0 at priority 14 (start-up registers it with the PG
// service first); the registration's sub-task list becomes the registry.
Handle CreateGameHelperTask();
// 1, 2, 3, 10, the notifications, `MsgDelete`, `MsgServiceNotice`: 0; `MsgIsName`: 0 (no name);
// `MsgFindCommand`, `MsgFindFlag`: null; anything else "Invalid State", -1.
Param GameHelperTaskProc(Handle self);
// The registration of the second game service (start-up keeps it); null before start-up.
void SetGameObjectRegistryLink(ServiceLink* link);
ServiceLink* GetGameObjectRegistryLink();

// Stores the handle in the entry and links it into the registry. Stops on "0==m_atomicCount"
// while the registry is being walked.
void RegisterGameObject(GameObjectEntry& entry, Handle hTask);
// Sends `MsgDelete` to the entry's task, then unlinks it (an unlinked entry only gets the message).
void DeleteGameObject(GameObjectEntry& entry);
// Takes the entry out of the registry while it is still linked there (a delete that did not come
// through `DeleteGameObject`); nothing without a registry.
void LeaveGameObjectRegistry(GameObjectEntry& entry);

// Sends one notification to every task registered with the PG service.
void NotifyGameTasks(TypedMessage<GameRun*, int>& message, GameRun& run);

// The idle task (priority 2) and the hit-pass task (priority 10) of the run, in PG.
void CreateGameRunTasks(GameRun& run);
Param GameIdleTaskProc(Handle self);
// Each frame: the run's hit results cleared, the hit check and the push-outs.
Param GameHitPassTaskProc(Handle self);
