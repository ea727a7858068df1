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

    void Reset();
    void Shutdown();
    void StartGamen(Handle hTask);
    // The one way a screen ends: back to idle, the result kept, the finished flag raised.
    void Finish(std::uint8_t n);
    void Update();
    int IsRunning() const;
    std::uint8_t Result() const { return result_; }
    void SetResult(std::uint8_t n) { result_ = n; }

    void InitScript();
    void OnShutdown() {}

private:
    friend class GamenIdleState;
    friend class GamenRunState;

    std::int32_t finished_ = 0;
    ForwardingCommand forwarding_;

public:
    Handle hGamen_;

private:
    std::uint8_t result_ = 0;
    GamenIdleState idle_;
    GamenRunState run_;
    GamenState* current_ = &idle_;
};

// The one manager of the run.
GamenManager& GetGamenManager();

// Creates "GAMENMGR" in P0 at priority 9.
Handle CreateGamenManagerTask();
Param GamenManagerTaskProc(Handle self);
