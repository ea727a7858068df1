// The process pool: everything that shares one lifetime. A pool record bundles a range of task
// control blocks with their priority lists and request queue, a pool of control blocks (`CCB`)
// for small work records, the sprite part, and a block of memory managed as an `MCB` for larger
// records and nested pools. Re-initialising a pool discards all of it at once, without messages.
//
// Each pool is one instantiation (P0, P1, P2, PG, PF and the system pool, see pools.h); its
// operations are static and go through the one record of that pool. A pool offers only the
// operations its configuration lists (POOLOP_*); the others do not exist for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "common/report.h"
#include "system/datastruct/freelistpool.h"
#include "typesafeprocess/p_system/ccb.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "typesafeprocess/p_system/spritepool.h"
#include "typesafeprocess/p_system/task.h"

enum PoolOps : unsigned {
    POOLOP_CREATE = 1u << 0,        // CreateTask, GetTaskMessage
    POOLOP_KILL = 1u << 1,          // KillTask, SetTaskParam, GetTaskParam, EnableTaskHandle, SendTaskMessage
    POOLOP_PROCESS = 1u << 2,       // ChangeTaskProcess (handle, process)
    POOLOP_PROCESS_USER = 1u << 3,  // ChangeTaskProcess (handle, process, user pointer)
    POOLOP_PRIORITY = 1u << 4,      // ChangeTaskPriority
    POOLOP_RUN = 1u << 5,           // FlushTaskRequests, ExecuteTasks
    POOLOP_INITIALIZE = 1u << 6,    // Initialize
    POOLOP_COUNTERS = 1u << 7,      // the debug counters
    POOLOP_DRAW = 1u << 8,          // DrawSprites
};

template <class Config>
class TypeSafeProcess {
public:
    static constexpr int TCB_FIRST = Config::TCB_FIRST;
    static constexpr int TCB_NUM = Config::TCB_NUM;
    static constexpr int CCB_NUM = Config::CCB_NUM;
    static constexpr std::size_t CCB_WORK_SIZE = Config::CCB_WORK_SIZE;
    static constexpr int SPRITE_NUM = Config::SPRITE_NUM;
    static constexpr std::size_t MEMORY_SIZE = Config::MEMORY_SIZE;
    static_assert(MEMORY_SIZE % MCB_UNIT_SIZE == 0 && MEMORY_SIZE >= 2 * MCB_UNIT_SIZE, "memory is whole units");

    using Ccb = CCB<CCB_WORK_SIZE>;
    using CcbPool = FreeListPool<Ccb, CCB_NUM, &Ccb::next, &Ccb::reserved>;

    // Takes the record from the parent's memory, makes it the pool's instance and formats it;
    // null (after a report) when the parent has no room.
    static TypeSafeProcess* Create(MCB& parent) {
        void* pMemory = parent.McbAlloc(sizeof(TypeSafeProcess));
        if (pMemory == nullptr) {
            VM_ASSERT(pMemory);
            return nullptr;
        }
        _instance = ::new (pMemory) TypeSafeProcess();
        _instance->Format();
        return _instance;
    }

    // Formats the existing pool again: every task, control block, sprite and memory block of it
    // is free, every handle into it stale, pools nested in its memory gone; no message is sent.
    static void Initialize()
        requires((Config::OPS & POOLOP_INITIALIZE) != 0)
    {
        VM_ASSERT(_instance);
        if (_instance != nullptr) _instance->Format();
    }

    // Destroys the record and returns it to the parent's memory.
    static void Destroy(MCB& parent) {
        TypeSafeProcess* pool = GetInstance();
        if (pool == nullptr) return;
        pool->~TypeSafeProcess();
        parent.McbFree(pool);
        _instance = nullptr;
    }

    static TypeSafeProcess* GetInstance() {
        VM_ASSERT(_instance);
        return _instance;
    }
    // The pool's memory, for records and nested pools that live as long as the pool.
    static MCB* GetMcb() { return Pool() != nullptr ? &_instance->mcb_ : nullptr; }
    static CcbPool* GetCcbPool() { return Pool() != nullptr ? &_instance->ccbs_ : nullptr; }
    // Forgets the pool without touching its memory (the whole task system is built again).
    static void DiscardInstance() { _instance = nullptr; }

    // Task operations; each accepts only handles of this pool.
    static Handle CreateTask(TaskProc process, int priority, void* pUser)
        requires((Config::OPS & POOLOP_CREATE) != 0)
    {
        return Pool() != nullptr ? _instance->tasks_.CreateTask(process, priority, pUser) : Handle();
    }
    static TaskMessage GetTaskMessage(const Handle& handle)
        requires((Config::OPS & POOLOP_CREATE) != 0)
    {
        return Pool() != nullptr ? _instance->tasks_.GetTaskMessage(handle) : TaskMessage();
    }
    static void KillTask(Handle handle)
        requires((Config::OPS & POOLOP_KILL) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.KillTask(handle);
    }
    static TaskRecord* SetTaskParam(const Handle& handle, void* pUser)
        requires((Config::OPS & POOLOP_KILL) != 0)
    {
        return Pool() != nullptr ? _instance->tasks_.SetTaskParam(handle, pUser) : nullptr;
    }
    static void* GetTaskParam(const Handle& handle)
        requires((Config::OPS & POOLOP_KILL) != 0)
    {
        return Pool() != nullptr ? _instance->tasks_.GetTaskParam(handle) : nullptr;
    }
    static bool EnableTaskHandle(const Handle& handle)
        requires((Config::OPS & POOLOP_KILL) != 0)
    {
        return Pool() != nullptr && _instance->tasks_.FindTask(handle) != nullptr;
    }
    // A handle that names no live task of the pool is reported and answered with 0.
    static Param SendTaskMessage(const Handle& receiver, Param type, Param param1, const Handle& sender)
        requires((Config::OPS & POOLOP_KILL) != 0)
    {
        return Pool() != nullptr ? _instance->tasks_.SendTaskMessage(receiver, type, param1, sender) : 0;
    }
    static void ChangeTaskProcess(const Handle& handle, TaskProc process)
        requires((Config::OPS & POOLOP_PROCESS) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.ChangeTaskProcess(handle, process);
    }
    static void ChangeTaskProcess(const Handle& handle, TaskProc process, void* pUser)
        requires((Config::OPS & POOLOP_PROCESS_USER) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.ChangeTaskProcess(handle, process, pUser);
    }
    static void ChangeTaskPriority(const Handle& handle, int priority)
        requires((Config::OPS & POOLOP_PRIORITY) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.ChangeTaskPriority(handle, priority);
    }
    static void FlushTaskRequests()
        requires((Config::OPS & POOLOP_RUN) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.FlushTaskRequests();
    }
    static void ExecuteTasks(int priority)
        requires((Config::OPS & POOLOP_RUN) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.ExecuteTasks(priority);
    }

    // Sprites (sprite_kinds.h, spritepool.h): a pool makes only the kinds its configuration lists
    // (Config::SPRITE_KINDS); the link, unlink and free operations exist where it makes any.
    template <class Kind>
    static Kind* NewSprite()
        requires((Config::SPRITE_KINDS & Kind::KIND_BIT) != 0)
    {
        return Pool() != nullptr ? _instance->sprites_.template New<Kind>() : nullptr;
    }
    static void LinkSprite(Sprite* sprite, int priority, int subLayer)
        requires(Config::SPRITE_KINDS != 0)
    {
        if (Pool() != nullptr) _instance->sprites_.Link(sprite, priority, subLayer);
    }
    static void UnlinkSprite(Sprite* sprite)
        requires(Config::SPRITE_KINDS != 0)
    {
        if (Pool() != nullptr) _instance->sprites_.Unlink(sprite);
    }
    static void FreeSprite(Sprite* sprite)
        requires(Config::SPRITE_KINDS != 0)
    {
        if (Pool() != nullptr) _instance->sprites_.Free(sprite);
    }
    // Hands the sprites of one priority list of one sub-layer to the drawer, oldest first.
    static void DrawSprites(int priority, SpriteDrawer& drawer, int subLayer)
        requires((Config::OPS & POOLOP_DRAW) != 0)
    {
        if (Pool() != nullptr) _instance->sprites_.Draw(priority, drawer, subLayer);
    }

    // Debug counters.
    static constexpr int GetTaskMax() { return TCB_NUM; }
    static int GetTaskFreeCount()
        requires((Config::OPS & POOLOP_COUNTERS) != 0)
    {
        return Pool() != nullptr ? TCB_NUM - _instance->tasks_.GetTaskCount() : 0;
    }
    // The most task control blocks in use at once since the pool was formatted or the mark reset.
    static int GetTaskPeakCount()
        requires((Config::OPS & POOLOP_COUNTERS) != 0)
    {
        return Pool() != nullptr ? _instance->tasks_.GetPeakCount() : 0;
    }
    static void ResetTaskPeakCount()
        requires((Config::OPS & POOLOP_COUNTERS) != 0)
    {
        if (Pool() != nullptr) _instance->tasks_.ResetPeakCount();
    }
    static constexpr int GetCcbMax() { return CCB_NUM; }
    static int GetCcbFreeCount()
        requires((Config::OPS & POOLOP_COUNTERS) != 0)
    {
        return Pool() != nullptr ? _instance->ccbs_.GetFreeCount() : 0;
    }
    static constexpr int GetSpriteMax() { return SPRITE_NUM; }
    static int GetSpriteFreeCount()
        requires((Config::OPS & POOLOP_COUNTERS) != 0)
    {
        return Pool() != nullptr ? _instance->sprites_.GetFreeCount() : 0;
    }
    // The pool memory's used and free 32-byte units.
    static void GetMemoryUsage(std::uint32_t* pUsed, std::uint32_t* pFree)
        requires((Config::OPS & POOLOP_COUNTERS) != 0)
    {
        if (Pool() != nullptr) _instance->mcb_.GetUsage(pUsed, pFree);
    }

    virtual ~TypeSafeProcess() = default;
    // Pool records go back to their parent's memory with Destroy; a delete is reported.
    static void operator delete(void* pointer) { VM_REPORT("FALSE"); }

private:
    TypeSafeProcess() : ownerTag_(McbNewOwnerTag()), tasks_(Config::NAME, TCB_FIRST, TCB_NUM) {}
    TypeSafeProcess(const TypeSafeProcess&) = delete;
    TypeSafeProcess& operator=(const TypeSafeProcess&) = delete;

    static TypeSafeProcess* Pool() { return GetInstance(); }

    // The four formatting steps of Create and Initialize.
    void Format() {
        mcb_.Init(memory_, memory_ + MEMORY_SIZE, ownerTag_, ownerTag_, ownerTag_, ownerTag_);
        ccbs_.Format();
        tasks_.Format();
        sprites_.Format();
    }

    std::uint32_t ownerTag_;  // the owner words of the pool's MCB, kept across re-initialisation
    MCB mcb_;
    alignas(MCB_UNIT_SIZE) std::byte memory_[MEMORY_SIZE];
    CcbPool ccbs_;
    // Sprite part: the sprite store and draw lists (Format runs with the pool's).
    SpritePool<SPRITE_NUM> sprites_;
    TaskList tasks_;

    static inline TypeSafeProcess* _instance = nullptr;
};
