// The screen manager: the resident task "GAMENMGR" in P0 at priority 9 with an interpreter of its
// own that runs the screen flow "gamen.txt" from "*init". "@GAMEN name" starts the screen task of
// that name (a task registered with the P1 service) and waits while it runs; the screen ends
// itself with `GamenManager::Finish` (result), and the manager's next turn sends it
// `MsgGamenEnd` and re-initialises the PG service. The variable "GAMEN" reads the last result.
//
// The screen contract: a screen is a resident task registered with the P1 service that answers
// `MsgIsName`; on `MsgGamenStart` it keeps the manager pointer and builds what it shows; it ends
// by calling `Finish` once; on `MsgGamenEnd` it releases everything it built (PG is discarded
// right after).
#pragma once

#include <cstdint>

#include "system/script/script_forwarding.h"
#include "system/script/scriptsystem.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

class GamenManager;

// Both carry the manager; replies are ignored. Sent with a null sender.
extern TypedMessage<GamenManager*, int> MsgGamenStart;
extern TypedMessage<GamenManager*, int> MsgGamenEnd;

class GamenState {
public:
    virtual void Begin(GamenManager& o) = 0;
    virtual void Shutdown(GamenManager& o) = 0;
    virtual void Start(GamenManager& o, Handle hTask) = 0;
    virtual void Finish(GamenManager& o) = 0;

protected:
    ~GamenState() = default;
};

class GamenIdleState final : public GamenState {
public:
    void Begin(GamenManager& o) override;
    void Shutdown(GamenManager& o) override;
    void Start(GamenManager& o, Handle hTask) override;
    void Finish(GamenManager& o) override;
};

class GamenRunState final : public GamenState {
public:
    void Begin(GamenManager& o) override;
    void Shutdown(GamenManager& o) override;
    void Start(GamenManager& o, Handle hTask) override;
    void Finish(GamenManager& o) override;
};

class GamenManager : public ScriptSystem {
public:
    GamenManager() = default;

    // Finished flag 0; the current state's Begin (idle: the interpreter initialised and started;
    // while a screen runs: stops "0").
    void Reset();
    // Finished flag 0; the current state's Shutdown (a running screen is left without its end).
    void Shutdown();
    // Starts the screen task: `MsgGamenStart` to it, then it is recorded and the run state
    // current. Stops "o.hGamen_.IsNull()" while a screen is still recorded, "0" while one runs.
    void StartGamen(Handle hTask);
    // The one way a screen ends: back to idle, the result kept, the finished flag raised. Stops
    // "0" when no screen runs (also a second Finish in the same frame).
    void Finish(std::uint8_t n);
    // Once a frame: after a Finish, `MsgGamenEnd` to the recorded screen, the PG service reset,
    // the record and the flag cleared. Otherwise nothing.
    void Update();
    // 1 while the run state is current, else 0.
    int IsRunning() const;
    std::uint8_t Result() const { return result_; }
    void SetResult(std::uint8_t n) { result_ = n; }
    // The recorded screen task (null while none is); it outlives the switch to idle until the
    // next Update.
    Handle GetGamen() const { return hGamen_; }
    std::int32_t IsFinished() const { return finished_; }

    // The interpreter made afresh: the built-ins, the forwarding command as variable and command,
    // and the serving task in P1 (a serving task of an earlier Reset in this run is ended first,
    // so one queue never has two servers).
    void InitScript();
    void OnShutdown() {}
    // Forgets what an earlier start-up in the same process left (a test build starts up more
    // than once): idle, no screen, no flag, result 0, no serving task.
    void ForgetRun();

private:
    friend class GamenIdleState;
    friend class GamenRunState;

    std::int32_t finished_ = 0;
    ForwardingCommand forwarding_;
    Handle hGamen_;
    std::uint8_t result_ = 0;
    GamenIdleState idle_;
    GamenRunState run_;
    GamenState* current_ = &idle_;
    Handle hRunner_;  // the serving task InitScript made in this run
};

// The one manager of the run.
GamenManager& GetGamenManager();

constexpr const char* GAMEN_SCRIPT_NAME = "gamen.txt";
constexpr int GAMENMGR_TASK_PRIORITY = 9;

// Creates "GAMENMGR" in P0 at priority 9 (a new run of the manager: `ForgetRun`).
Handle CreateGamenManagerTask();
// Messages 1 and 2 answer 0; 3 runs `Update`; 10 resets the manager, loads "gamen.txt" into a P0
// script text kept for the run and queues its "*init" (a file that cannot be read is named on the
// debug output and the screen flow does not start); `MsgDelete` ends the task and shuts the
// manager down; `MsgIsName` answers 1 for "GAMENMGR"; `MsgFindCommand` gives "@GAMEN" or
// "@ENDGAMEN", `MsgFindFlag` "GAMEN"; `MsgServiceNotice` answers 0; anything else is reported
// "Invalid State" and answered -1.
Param GamenManagerTaskProc(Handle self);
