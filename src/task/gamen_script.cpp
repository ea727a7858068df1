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
    // The flow waits until the manager has ended the screen as well, not only until it has
    // finished, so that the next line runs two frames after a finish made before the manager's
    // turn, whichever task made it: the manager ends the screen in its turn of that frame
    // (priority 9 of P0), this turns 0 in the next frame, and the runner reads on in the one
    // after. A screen finished before the runner's turn in its frame (a stage event's "@ENDGAMEN"
    // on the system interpreter, whose runner comes first) would otherwise let the flow go on a
    // frame sooner.
    int Update() override {
        const GamenManager& manager = GetGamenManager();
        return manager.IsRunning() != 0 || !manager.GetGamen().IsNull() ? 1 : 0;
    }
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
