/*
 * Creates the people manager task in P0 and answers its messages through AnswerCommandManager with
 * a finder that asks the people's command lookups in a fixed order.
 */
#include "task/game/npc_manager.h"

#include "system/script/script_command.h"
#include "task/game/command_manager.h"
#include "task/game/objnpc/npc_buta.h"
#include "task/game/objnpc/npc_generalpublic.h"
#include "task/game/objnpc/npc_naviy.h"
#include "task/game/objnpc/npc_womana.h"
#include "typesafeprocess/p_system/pools.h"

Handle CreateNpcManager() { return P0::CreateTask(&NpcManagerProc, NPC_MANAGER_TASK_PRIORITY, nullptr); }

ScriptCommand* FindNpcCommand(ScriptContext& context) {
    // The first lookup that returns a command wins, so the order of this list decides between the
    // people.
    for (ScriptCommand* (*find)(ScriptContext&) : {&FindWomanaCommand, &FindButaCommand, &FindGeneralPubCommand, &FindNaviyCommand})
        if (ScriptCommand* command = find(context)) return command;
    return nullptr;
}

Param NpcManagerProc(Handle self) {
    // PG was formatted: the people's special motions in P2 would outlive them.
    if (P0::GetTaskMessage(self).GetType() == TASKMSG_RESET) ReleaseSpecialMotionsOfFormattedPeople();
    return AnswerCommandManager(self, &FindNpcCommand);
}
