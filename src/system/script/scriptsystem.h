// The script system: runs labels of loaded script texts. Each command line is offered to a chain
// of commands (the built-ins first, then the registered ones); operand names resolve through a
// chain of variables headed by the constant. A label runs either synchronously (RunScript, to
// its end within the call) or as a queued request (RequestScript) that the system's own task in
// P1 serves one frame at a time, so that commands can wait across frames.
#pragma once

#include <cstdint>
#include <deque>

#include "system/script/script_builtins.h"
#include "system/script/script_chain.h"
#include "system/script/script_text.h"
#include "system/script/scriptcore.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

// The label field of a request: up to 24 bytes and a terminator.
constexpr int kScriptRequestLabelSize = 25;
static_assert(kScriptRequestLabelSize > kScriptHeadMax, "every label a head can hold fits a request");

// One queued asynchronous run.
struct ScriptRequest {
    const ScriptText* text = nullptr;
    char label[kScriptRequestLabelSize] = {};
    std::int32_t value = 0;
    Handle marker;  // lives until the run has ended
};

// Priorities of the system's tasks in P1: the serving task runs each frame; the marker of a
// request only answers messages.
constexpr int kScriptTaskPriority = 1;
constexpr int kScriptMarkerPriority = 14;

class ScriptSystem {
public:
    ScriptSystem();
    ~ScriptSystem();
    ScriptSystem(const ScriptSystem&) = delete;
    ScriptSystem& operator=(const ScriptSystem&) = delete;

    // Builds the chains: the constant heads the variable chain; @ADD, @GOTO, @IF, @SET, @SUB,
    // @WAIT, @GOSUB and @END form the command chain, in this order.
    void Init();
    // Appends a variable to the variable chain; one already linked stops.
    void RegisterScriptFlag(ScriptFlag* pFlag);
    // Appends a command after @END and every command registered before it; one already linked
    // stops.
    void RegisterScriptCommand(ScriptChainCommand* pCom);
    // Clears the request queue, creates the serving task in P1 (priority 1, idle) and resets the
    // reader. Called once, after Init and the registrations.
    void Start();

    // Runs the label to its end within the call: 1 when the run stopped at @END; 0 when the text
    // ran out (no report), when a command failed (syntax-error report with its line) or when the
    // text or label is missing, empty or not a label. Commands never wait here. A request still
    // queued or running stops.
    int RunScript(const ScriptText* text, const char* label, std::int32_t value);
    // Queues a run of the label for the serving task and returns its marker task's handle, which
    // lives until the run has ended. Null (nothing queued) when the text or label is missing, the
    // label empty or not beginning with "*".
    Handle RequestScript(const ScriptText* text, const char* label, std::int32_t value);

    ScriptContext& Context() { return context_; }
    ScriptCore& Core() { return core_; }
    ScriptChainCommand* CommandChain() const { return commandHead_; }
    ScriptFlag* FlagChain() const { return flagHead_; }
    Handle GetTask() const { return task_; }
    std::size_t QueuedRequests() const { return queue_.size(); }

private:
    friend Param ScriptIdleProc(Handle self);
    friend Param ScriptRunProc(Handle self);
    friend Param ScriptWaitProc(Handle self);

    // Resets the reader and kills the marker of the current request (a dead or null one is left).
    void FinishRun();
    const char* TextName() const;

    ScriptCore core_;
    ScriptFlag* flagHead_ = nullptr;
    NumberFlag number_;
    ScriptChainCommand* commandHead_ = nullptr;
    AddCommand add_;
    GotoCommand goto_;
    IfCommand if_;
    SetCommand set_;
    SubCommand sub_;
    WaitCommandWrapper wait_;
    GosubCommand gosub_;
    EndCommand end_;
    ScriptRequest current_;
    std::deque<ScriptRequest> queue_;
    ScriptContext context_;
    Handle task_;
};

// The processes of the serving task: idle (takes the next request), run (executes lines until one
// waits or the run ends), wait (asks the waiting command each frame), error (serves nothing
// more). Messages 1 and 2 answer 0; anything but 3 is reported "Invalid State" and answers -1.
Param ScriptIdleProc(Handle self);
Param ScriptRunProc(Handle self);
Param ScriptWaitProc(Handle self);
Param ScriptErrorProc(Handle self);
// The marker of a request: answers 1, 2 and 3 with 0.
Param ScriptMarkerProc(Handle self);
