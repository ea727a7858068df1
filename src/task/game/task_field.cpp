#include "task/game/task_field.h"

#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "platform/debug_output.h"
#include "system/script/script_command.h"
#include "system/script/scriptcore.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

GameRun* s_pCurrentGameRun = nullptr;
SpellField* s_pGameField = nullptr;

namespace {

GameRun* s_pFieldRun = nullptr;  // the task's own copy, for the water settings

void Forget() {
    s_pCurrentGameRun = nullptr;
    s_pFieldRun = nullptr;
    s_pGameField = nullptr;
}

class FieldCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@FIELD") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& context) override {
        if (std::strcmp(context.token1, "WATERSURFACE") != 0) return 0;
        const bool height = std::strcmp(context.token2, "HEIGHT") == 0;
        if (!height && std::strcmp(context.token2, "ANIMATION") != 0) return 0;
        // Before the first stage or scene change of a run there is no map to set: the line is
        // reported and changes nothing.
        if (s_pFieldRun == nullptr) {
            const ScriptText* text = context.core != nullptr ? context.core->Text() : nullptr;
            DebugPrintf("%s(%d) : @FIELD WATERSURFACE %s: no map is known yet (put it after the first stage or scene change)\n",
                        text != nullptr ? text->name : "", static_cast<int>(context.line), context.token2);
            return 1;
        }
        if (height)
            s_pFieldRun->SetWaterLevel(static_cast<float>(std::atof(context.Token(3))));
        else
            s_pFieldRun->SetWaterAnimation(std::atoi(context.Token(3)));
        return 1;
    }
};
FieldCommand s_cFieldCommand;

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
        s_pCurrentGameRun = s_pFieldRun = run;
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
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(s_cFieldCommand.IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    VM_ASSERT(!"Invalid State");
    return -1;
}
