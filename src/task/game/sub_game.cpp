/*
 * Defines the three run notifications, the second game service's task, the game-object registry
 * and the two tasks each run makes in PG. The registry is the sub-task list of that service's
 * registration. Objects join through RegisterGameObject and leave through DeleteGameObject or
 * LeaveGameObjectRegistry, and the first two need the link that SetGameObjectRegistryLink stores.
 * NotifyGameTasks broadcasts through the PG service with the run as the parameter. The hit-pass
 * task reads its run from the task parameter it was given at creation.
 */
#include "task/game/sub_game.h"

#include "common/report.h"
#include "orvservice.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<GameRun*, int> MsgGameRunStart;
TypedMessage<GameRun*, int> MsgGameRunEnd;
TypedMessage<GameRun*, int> MsgStageChanged;

namespace {
// Null until start-up stores the registration; register and delete stop on it while it is null.
ServiceLink* g_pRegistryLink = nullptr;
}  // namespace

Handle CreateGameHelperTask() { return P0::CreateTask(&GameHelperTaskProc, 14, nullptr); }

// Every known message is answered with 0, so a command or flag search through this service finds
// nothing.
Param GameHelperTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME || type == TASKMSG_RESET) return 0;
    if (type == MsgGameRunStart.GetId() || type == MsgGameRunEnd.GetId() || type == MsgStageChanged.GetId()) return 0;
    if (type == MsgDelete.GetId() || type == MsgServiceNotice.GetId() || type == MsgIsName.GetId()) return 0;
    if (type == MsgFindCommand.GetId() || type == MsgFindFlag.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

void SetGameObjectRegistryLink(ServiceLink* link) { g_pRegistryLink = link; }
ServiceLink* GetGameObjectRegistryLink() { return g_pRegistryLink; }

void RegisterGameObject(GameObjectEntry& entry, Handle hTask) {
    VM_VERIFY(g_pRegistryLink);
    g_pRegistryLink->subTasks.AddEntry(entry, hTask);
}

void DeleteGameObject(GameObjectEntry& entry) {
    VM_VERIFY(g_pRegistryLink);
    // The object frees its parts and its control block on the message; the entry lies in that
    // block, so its link is taken out before the block can be handed to anyone else.
    const Handle hTask = entry.data;
    g_pRegistryLink->subTasks.Remove(&entry);
    MsgDelete.Send(hTask, Handle());
}

void LeaveGameObjectRegistry(GameObjectEntry& entry) {
    // The entry counts as linked only while its pNext is non-null; with no registry nothing is
    // done.
    if (entry.pNext != nullptr && g_pRegistryLink != nullptr) g_pRegistryLink->subTasks.Remove(&entry);
}

void NotifyGameTasks(TypedMessage<GameRun*, int>& message, GameRun& run) {
    // Each registered task gets the run's pointer as the message parameter; the broadcast result
    // is not used.
    gServicePG.Broadcast(message.GetId(), message.ToParam(&run));
}

void CreateGameRunTasks(GameRun& run) {
    PG::CreateTask(&GameIdleTaskProc, GAME_IDLE_TASK_PRIORITY, nullptr);
    // Only the hit-pass task is given the run, which it reads each frame; the idle task gets no
    // parameter.
    PG::CreateTask(&GameHitPassTaskProc, GAME_HITPASS_TASK_PRIORITY, &run);
}

Param GameIdleTaskProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    // Any other message, a reset among them, reaches the assert.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param GameHitPassTaskProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        // Results are cleared before the check so nothing from the last frame is resolved again;
        // the push-outs run only after the whole pass.
        SpaceSystem& spaces = static_cast<GameRun*>(PG::GetTaskParam(self))->GetSpaceSystem();
        spaces.ClearHitResults();
        spaces.HitCheckPass();
        spaces.ResolveHitResults();
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
