#include "task/game/npc_manager.h"

#include "common/report.h"
#include "system/script/script_command.h"
#include "task/game/objnpc/npc_buta.h"
#include "task/game/objnpc/npc_generalpublic.h"
#include "task/game/objnpc/npc_naviy.h"
#include "task/game/objnpc/npc_womana.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

Handle CreateNpcManager() { return P0::CreateTask(&NpcManagerProc, NPC_MANAGER_TASK_PRIORITY, nullptr); }

ScriptCommand* FindNpcCommand(ScriptContext& context) {
    for (ScriptCommand* (*find)(ScriptContext&) : {&FindWomanaCommand, &FindButaCommand, &FindGeneralPubCommand, &FindNaviyCommand})
        if (ScriptCommand* command = find(context)) return command;
    return nullptr;
}

Param NpcManagerProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME || type == TASKMSG_RESET) return 0;
    if (type == MsgGameRunStart.GetId() || type == MsgGameRunEnd.GetId() || type == MsgStageChanged.GetId()) return 0;
    if (type == MsgIsName.GetId() || type == MsgServiceNotice.GetId()) return 0;
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindNpcCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    VM_ASSERT(!"Invalid State");
    return -1;
}
