// The serving task of a script system: one asynchronous run at a time, line by line over frames.
#include "common/report.h"
#include "system/script/script_report.h"
#include "system/script/scriptsystem.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Messages every state answers alike; true when the message is the frame, which the state serves.
bool IsFrame(Handle self, Param& reply) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_FRAME) return true;
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) {
        reply = 0;
    } else {
        VM_ASSERT(!"Invalid State");
        reply = -1;
    }
    return false;
}

ScriptSystem& SystemOf(Handle self) { return *static_cast<ScriptSystem*>(P1::GetTaskParam(self)); }

}  // namespace

Param ScriptIdleProc(Handle self) {
    Param reply = 0;
    if (!IsFrame(self, reply)) return reply;
    ScriptSystem& system = SystemOf(self);
    if (system.queue_.empty()) return 0;
    system.current_ = system.queue_.front();
    system.queue_.pop_front();
    system.core_.Attach(*system.current_.text);
    if (system.core_.FindLabel(system.current_.label)) {
        P1::ChangeTaskProcess(self, ScriptRunProc);  // the first line runs on the next frame
        return 0;
    }
    system.FinishRun();
    ReportLabelNotFound(system.current_.text->name, system.current_.label);
    P1::ChangeTaskProcess(self, ScriptErrorProc);
    VM_STOP("0");
}

Param ScriptRunProc(Handle self) {
    Param reply = 0;
    if (!IsFrame(self, reply)) return reply;
    ScriptSystem& system = SystemOf(self);
    ScriptContext& context = system.context_;
    for (;;) {
        context.SetRecord(system.core_.NextCommand());
        if (context.result == 0) {
            // The text ended without @END.
            system.FinishRun();
            P1::ChangeTaskProcess(self, ScriptErrorProc);
            VM_VERIFY(!"ｽｸﾘﾌﾟﾄﾖﾐｺﾐｴﾗｰ");
            return 0;
        }
        context.value = system.current_.value;
        context.endFlag = 0;
        const int result = system.commandHead_ != nullptr ? system.commandHead_->Dispatch(context) : 0;
        if (result == 0) {
            const char* name = system.TextName();
            system.FinishRun();
            ReportSyntaxError(name, context.line);
            P1::ChangeTaskProcess(self, ScriptErrorProc);
            VM_STOP("0");
        }
        if (context.endFlag != 0) {
            system.FinishRun();
            P1::ChangeTaskProcess(self, ScriptIdleProc);  // the next request starts next frame
            return 0;
        }
        if (context.command->Update() != 0) {
            P1::ChangeTaskProcess(self, ScriptWaitProc);
            return 0;
        }
    }
}

Param ScriptWaitProc(Handle self) {
    Param reply = 0;
    if (!IsFrame(self, reply)) return reply;
    ScriptSystem& system = SystemOf(self);
    if (system.context_.command->Update() == 0) P1::ChangeTaskProcess(self, ScriptRunProc);
    return 0;
}

Param ScriptErrorProc(Handle self) {
    Param reply = 0;
    IsFrame(self, reply);
    return reply;
}

Param ScriptMarkerProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}
