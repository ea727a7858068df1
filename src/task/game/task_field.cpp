/*
 * Keeps the current game run and its spell field in globals for other code. CreateFieldTask clears
 * them, each MsgStageChanged sets both, and a destroy or reset clears them again. MsgFindCommand
 * looks up the field command for a script line.
 */
#include "task/game/task_field.h"

#include "common/report.h"
#include "system/script/script_command.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/sub_game.h"
#include "task/game/task_field_command.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

GameRun* s_pCurrentGameRun = nullptr;
SpellField* s_pGameField = nullptr;

namespace {

// Clears the run in both places it is published, along with the field pointer, so nothing keeps a
// run of an earlier map.
void Forget() {
    s_pCurrentGameRun = nullptr;
    SetFieldTaskRun(nullptr);
    s_pGameField = nullptr;
}

}  // namespace

Handle CreateFieldTask() {
    Forget();
    return P0::CreateTask(&FieldTaskProc, FIELD_TASK_PRIORITY, nullptr);
}

Param FieldTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_FRAME) return 0;
    if (type == TASKMSG_DESTROY || type == TASKMSG_RESET) {
        Forget();
        return 0;
    }
    if (type == MsgStageChanged.GetId()) {
        GameRun* run = MsgStageChanged.FromParam(message);
        s_pCurrentGameRun = run;
        SetFieldTaskRun(run);
        // The field is made with this task as its owner and then linked with a null parent.
        s_pGameField = CreateSpellField(run->spells, FIELD_SPELL_FIELD_NAME, self);
        LinkSpellField(run->spells, nullptr, s_pGameField);
        return 0;
    }
    if (type == MsgGameRunStart.GetId() || type == MsgGameRunEnd.GetId() || type == MsgIsName.GetId() ||
        type == MsgServiceNotice.GetId())
        return 0;
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    // The script context is built from the message's line and passed on to FindFieldCommand.
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindFieldCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    VM_ASSERT(!"Invalid State");
    return -1;
}
