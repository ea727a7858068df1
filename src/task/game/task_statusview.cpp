#include "task/game/task_statusview.h"

#include "common/report.h"
#include "orvcore.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {
Handle s_hTask;
SpellField* s_pField = nullptr;
}  // namespace

void CreateStatusView() {
    SpellcastingSystem& spells = GetSystemCore().spellSystem;
    s_hTask = P1::CreateTask(&StatusViewTaskProc, 14, nullptr);
    s_pField = CreateSpellField(spells, STATUS_VIEW_FIELD_NAME, s_hTask);
    LinkSpellField(spells, nullptr, s_pField);
}

void DestroyStatusView() {
    if (s_pField != nullptr) RemoveSpellField(GetSystemCore().spellSystem, s_pField);
    s_pField = nullptr;
    if (!s_hTask.IsNull() && P1::EnableTaskHandle(s_hTask)) P1::KillTask(s_hTask);
    s_hTask = Handle();
}

Handle GetStatusViewTask() { return s_hTask; }

Param StatusViewTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == MsgSetVisible.GetId() || type == MsgSpell.GetId()) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}
