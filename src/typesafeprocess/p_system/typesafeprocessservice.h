// The services of the four nested pools P0, P1, P2 and PG, chained P0 -> P1 -> P2 -> PG.
//
// A service creates its pool inside the memory of the pool before it and re-creates it on demand
// (discarding everything in it), keeps the registration table of the resident tasks registered
// with it (they all live in P0; the service only decides where in the chain they are asked), and
// answers the lookups by name, script command and script variable: its own registered tasks
// first, in registration order, then the next service of the chain.
//
// Broadcasts run down the chain first: the tasks registered with later services hear a message
// before those registered here. A reset of P2 therefore gives each task registered with PG
// message 10 twice: from P2's broadcast and again from PG's Initialize.
#pragma once

#include "common/report.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/resourceservice.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "typesafeprocess/p_system/taskmessage.h"

class SpriteDrawer;
class ScriptCommand;
class ScriptVariable;
struct ScriptCommandRecord;

// The message a service's Finalize broadcasts (nothing in the program finalizes a service).
constexpr Param SERVICEMSG_FINALIZE = 20;

class TypeSafeProcessService {
public:
    TypeSafeProcessService() = default;
    TypeSafeProcessService(const TypeSafeProcessService&) = delete;
    TypeSafeProcessService& operator=(const TypeSafeProcessService&) = delete;
    virtual ~TypeSafeProcessService() = default;

    // 0: creates the pool in `memory`, empties every registered link's sub-task list, broadcasts
    // message 10, then initializes the next service inside this pool's memory.
    virtual void Initialize(MCB& memory) = 0;
    // 1: finalizes the next service first, broadcasts message 20, empties the registration
    // table and gives the pool back to `memory`.
    virtual void Finalize(MCB& memory) = 0;
    // 2: formats the pool again in place (its tasks, blocks, sprites and memory discarded without
    // messages), empties the sub-task lists, broadcasts message 10, then initializes the next
    // service inside this pool's memory (which re-creates every later pool).
    virtual void Reset() = 0;
    // 3: the next service's queued requests, then this pool's.
    virtual void ProcessRequests() = 0;
    // 4: the next service's frame pass of that priority, then this pool's.
    virtual void RunPriority(int priority) = 0;
    // 5: the next service's sprites of that priority in sub-layer 0, then this pool's.
    virtual void DrawSprites(int priority, SpriteDrawer& drawer) = 0;
    // 6: sends the message (parameter 0, no sender) to this service's own registered tasks.
    virtual void SendToRegistered(Param type) = 0;
    // 7: the next service's broadcast first, then every task registered here in registration
    // order (no sender); replies are ignored.
    virtual void Broadcast(Param type, Param param) = 0;
    // 8: the first non-null `MsgFindFlag` reply of the registered tasks, else the next service's.
    virtual ScriptVariable* FindFlag(const char* name) = 0;
    // 9: the same with `MsgFindCommand` and the parsed line.
    virtual ScriptCommand* FindCommand(ScriptCommandRecord& record) = 0;
    // 10: the first registered task that answers `MsgIsName` with yes, else the next service's
    // (asked with required false); finding none anywhere with `required` set stops the program.
    virtual Handle FindTask(const char* name, bool required) = 0;
    // 11: the same over the sub-task lists of the registered links, link by link.
    virtual Handle FindSubTask(const char* name, bool required) = 0;

    // Empties the registration table and unlinks the next service (start-up, before chaining).
    void Clear() {
        table_.Clear();
        next_ = nullptr;
    }
    void SetNext(TypeSafeProcessService* next) { next_ = next; }
    TypeSafeProcessService* GetNext() const { return next_; }
    // The registration table: `AddEntry(link, handle)` registers a resident task.
    ServiceTable& GetRegistrationTable() { return table_; }

protected:
    // The parts of the operations that do not depend on the pool.
    void ResetSubTaskLists();
    void SendToOwn(Param type, Param param);
    void BroadcastChain(Param type, Param param);
    ScriptVariable* FindFlagChain(const char* name);
    ScriptCommand* FindCommandChain(ScriptCommandRecord& record);
    Handle FindTaskChain(const char* name, bool required);
    Handle FindSubTaskChain(const char* name, bool required);

    ServiceTable table_;
    TypeSafeProcessService* next_ = nullptr;
};

// The service of one pool.
template <class Pool>
class PoolService final : public TypeSafeProcessService {
public:
    void Initialize(MCB& memory) override {
        if (Pool::Create(memory) == nullptr) return;  // reported by the pool
        ResetSubTaskLists();
        Broadcast(TASKMSG_RESET, 0);
        if (next_ != nullptr) next_->Initialize(*Pool::GetMcb());
    }
    void Finalize(MCB& memory) override {
        if (next_ != nullptr && Pool::GetMcb() != nullptr) next_->Finalize(*Pool::GetMcb());
        Broadcast(SERVICEMSG_FINALIZE, 0);
        table_.Clear();
        Pool::Destroy(memory);
    }
    void Reset() override {
        Pool::Initialize();
        ResetSubTaskLists();
        Broadcast(TASKMSG_RESET, 0);
        if (next_ != nullptr && Pool::GetMcb() != nullptr) next_->Initialize(*Pool::GetMcb());
    }
    void ProcessRequests() override {
        if (next_ != nullptr) next_->ProcessRequests();
        Pool::FlushTaskRequests();
    }
    void RunPriority(int priority) override {
        if (next_ != nullptr) next_->RunPriority(priority);
        Pool::ExecuteTasks(priority);
    }
    void DrawSprites(int priority, SpriteDrawer& drawer) override {
        if (next_ != nullptr) next_->DrawSprites(priority, drawer);
        Pool::DrawSprites(priority, drawer, 0);
    }
    void SendToRegistered(Param type) override { SendToOwn(type, 0); }
    void Broadcast(Param type, Param param) override { BroadcastChain(type, param); }
    ScriptVariable* FindFlag(const char* name) override { return FindFlagChain(name); }
    ScriptCommand* FindCommand(ScriptCommandRecord& record) override { return FindCommandChain(record); }
    Handle FindTask(const char* name, bool required) override { return FindTaskChain(name, required); }
    Handle FindSubTask(const char* name, bool required) override { return FindSubTaskChain(name, required); }
};
