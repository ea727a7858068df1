#include "task/gamen_script.h"

#include <cstdint>
#include <cstring>

#include "common/report.h"
#include "orvservice.h"
#include "system/script/script_words.h"
#include "task/task_gamen.h"

namespace {

// "@GAMEN" name: the screen is looked up among the tasks registered with the P1 service, in
// registration order; a name none of them answers stops (the lookup is required). The script
// waits on the line while the screen runs and until the manager has ended it.
class GamenCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@GAMEN") == 0 ? this : nullptr;
    }
    void ListWords(ScriptWordList& words) const override { words.Head("@GAMEN"); }
    int Execute(ScriptContext& context) override {
        const Handle hTask = ServiceLink::FindTask(gServiceP1.GetRegistrationTable(), context.token1, true);
        if (hTask.IsNull()) return 0;
        GetGamenManager().StartGamen(hTask);
        return 1;
    }
    // The flow waits while a screen runs. A screen that finishes after the runner's turn (the
    // front-end screens' control tasks) lets the flow go on two frames later: this turns 0 in the
    // next frame and the runner reads on in the one after. One finished before the runner's turn
    // (a stage event's "@ENDGAMEN" on a runner that comes first) lets it go on a frame sooner;
    // either way the manager, whose turn comes after the runners', has ended the screen first.
    int Update() override { return GetGamenManager().IsRunning(); }
};

// "@ENDGAMEN" n: the running screen ends with n (0 to 255; no digits read as 0), and so does the
// script that ran the line, as at "@END".
class EndGamenCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@ENDGAMEN") == 0 ? this : nullptr;
    }
    void ListWords(ScriptWordList& words) const override { words.Head("@ENDGAMEN"); }
    int Execute(ScriptContext& context) override {
        const std::int32_t n = ScriptDecimal(context.token1);
        VM_VERIFY(n>=0 && n<=255);
        GetGamenManager().Finish(static_cast<std::uint8_t>(n));
        context.endFlag = 1;
        return 1;
    }
};

// "GAMEN": the result byte of the manager.
class GamenVariable : public ScriptVariable {
public:
    ScriptVariable* IsMatch(const char* name) override {
        return std::strcmp(name, "GAMEN") == 0 ? this : nullptr;
    }
    void ListWords(ScriptWordList& words) const override { words.Variable("GAMEN"); }
    std::uint8_t Get() override { return GetGamenManager().Result(); }
    void Set(std::uint8_t value) override { GetGamenManager().SetResult(value); }
};

GamenCommand s_GamenCommand;
EndGamenCommand s_EndGamenCommand;
GamenVariable s_GamenVariable;

}  // namespace

ScriptCommand* FindGamenCommand(ScriptContext& context) {
    if (ScriptCommand* command = s_GamenCommand.IsMatch(context)) return command;
    return s_EndGamenCommand.IsMatch(context);
}

ScriptVariable* FindGamenFlag(const char* name) { return name != nullptr ? s_GamenVariable.IsMatch(name) : nullptr; }
