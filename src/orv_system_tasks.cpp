/*
 * Both resident tasks share one message procedure. Each task proc passes its own table of name,
 * lookups and frame hook to AnswerOrvTask, which reads the current message and answers it. Create,
 * destroy, reset and service notices get 0. The frame message runs the hook when there is one.
 * Name, command and flag questions are answered from the table.
 */
#include "orv_system_tasks.h"

#include <cstring>

#include "common/report.h"
#include "orv_debug_screen.h"
#include "orv_script.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int ORVPREV_TASK_PRIORITY = 14;
constexpr int ORV_TASK_PRIORITY = 1;

// What sets the two tasks apart.
struct OrvTaskWords {
    const char* name;  // the name `MsgIsName` answers 1 for
    ScriptCommand* (*findCommand)(ScriptContext& context);
    ScriptVariable* (*findFlag)(const char* name);
    void (*frame)();  // each frame, or null
};

// ORVPREV has no frame hook, so its frame messages only answer 0.
constexpr OrvTaskWords ORVPREV_WORDS = {"ORVPREV", &FindOrvPrevCommand, &FindOrvPrevFlag, nullptr};
constexpr OrvTaskWords ORV_WORDS = {"ORV", &FindOrvCommand, &FindOrvFlag, &UpdateDebugScreen};

Param AnswerOrvTask(Handle self, const OrvTaskWords& words) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_RESET ||
        type == MsgServiceNotice.GetId())
        return 0;
    if (type == TASKMSG_FRAME) {
        if (words.frame != nullptr) words.frame();
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        // A null name is answered 0 before strcmp could read it.
        return asked != nullptr && std::strcmp(asked, words.name) == 0 ? 1 : 0;
    }
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(words.findCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(words.findFlag(MsgFindFlag.FromParam(message)));
    // Any other message type stops on the assertion and answers -1, which FindTask does not count
    // as a yes.
    VM_ASSERT(!"Invalid State");
    return -1;
}

}  // namespace

Handle CreateOrvPrevTask() { return P0::CreateTask(&OrvPrevTaskProc, ORVPREV_TASK_PRIORITY, nullptr); }
Handle CreateOrvTask() { return P0::CreateTask(&OrvTaskProc, ORV_TASK_PRIORITY, nullptr); }

Param OrvPrevTaskProc(Handle self) { return AnswerOrvTask(self, ORVPREV_WORDS); }
Param OrvTaskProc(Handle self) { return AnswerOrvTask(self, ORV_WORDS); }
