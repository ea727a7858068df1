// Handles and the per-pool look-up of task control blocks.
//
// A `Handle` is 32 bits: the task control block's index in the low 16 bits and a magic number in
// the high 16 bits; 0 is the null handle. A block carries the magic of its task while the task
// lives, so a handle that outlived its task no longer matches and is stale, even after the block
// has been reused. Magics come from one program-wide counter that runs from 1 to 65535 and then
// starts at 1 again (0 is never issued): a handle kept across a whole cycle of 65,535 new handles
// can therefore match a newer task in the same block.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/structentrytable.h"

class Handle {
public:
    static constexpr std::uint32_t MAX_INDEX = 65535;
    static constexpr std::uint32_t MAX_MAGIC = 65535;

    Handle() = default;
    // The handle whose 32-bit value this is (a handle carried in a message word).
    static Handle FromValue(std::uint32_t value) {
        Handle handle;
        handle.value_ = value;
        return handle;
    }

    // Issues the handle of block `index` with the next magic; a handle is set only once.
    void Set(std::uint32_t index);
    void Clear() { value_ = 0; }

    bool IsNull() const { return value_ == 0; }
    std::uint32_t GetIndex() const { return value_ & 0xFFFFu; }
    std::uint32_t GetMagic() const { return value_ >> 16; }
    std::uint32_t GetValue() const { return value_; }
    bool operator==(const Handle& other) const = default;

private:
    std::uint32_t value_ = 0;
};
static_assert(sizeof(Handle) == 4, "a handle is one 32-bit word");

// Handles left before the magic counter starts at 1 again (65535 before the first handle).
int GetRemainingMagic();
// Puts the magic counter back to its start-up state: the next handle carries magic 1.
void ResetMagicCounter();

struct TCB;
struct TaskRecord;
struct TaskRequest;
struct TaskMessage;
// A task process: receives its task's own handle, reads its message with GetTaskMessage and
// returns its reply.
using TaskProc = Param (*)(Handle);

// The task part of one pool: its task control blocks (the index range [first, first + num) of
// the table, handed out oldest free block first), its 15 priority lists and its queue of pending
// link, unlink and move requests. Every operation accepts only handles of this range.
class TaskList {
public:
    static constexpr int PRIORITY_NUM = 15;  // priorities 0 to 14
    static constexpr int RUN_PRIORITY_MAX = 12;  // the frame pass runs 0 to 12

    // `name` is the pool's as reports give it ("PG"); it must outlive the list.
    TaskList(const char* name, int first, int num) : name_(name), first_(first), num_(num) {}
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // The live task named by the handle, or null (null handle or stale magic). A handle outside
    // the pool's range is a programming error and stops the program.
    TaskRecord* FindTask(const Handle& handle) const;
    // Takes the oldest free block and issues its handle; stops when the pool has none, naming
    // the pool and its size ("PG: no free task (300 in use)").
    TaskRecord* AllocTcb(Handle& handle);
    // Frees the block of a live task (its handle goes stale) to the end of the free list.
    void ReleaseTcb(const Handle& handle);
    // Frees and resets every block of the range in ascending order.
    void InitTcbRange();
    // InitTcbRange, and the priority lists and request queue emptied, task count 0.
    void Format();

    // Task operations (the pools' static operations forward here).
    Handle CreateTask(TaskProc process, int priority, void* pUser);
    void KillTask(Handle handle);
    void ChangeTaskProcess(const Handle& handle, TaskProc process);
    void ChangeTaskProcess(const Handle& handle, TaskProc process, void* pUser);
    void ChangeTaskPriority(const Handle& handle, int priority);
    TaskMessage GetTaskMessage(const Handle& handle) const;
    Param SendTaskMessage(const Handle& receiver, Param type, Param param1, const Handle& sender);
    TaskRecord* SetTaskParam(const Handle& handle, void* pUser);
    void* GetTaskParam(const Handle& handle) const;

    // Applies and empties the request queue, oldest request first.
    void FlushTaskRequests();
    // Sends message 3 to the tasks of one priority list, oldest first.
    void ExecuteTasks(int priority);

    int GetFirstIndex() const { return first_; }
    int GetTcbNum() const { return num_; }
    int GetAllocatedCount() const { return allocNum_; }
    // The most blocks in use at once since the range was last formatted or the mark was reset.
    int GetPeakCount() const { return peakNum_; }
    // Starts the mark again from the blocks in use now.
    void ResetPeakCount() { peakNum_ = allocNum_; }
    int GetTaskCount() const { return taskNum_; }

private:
    void Request(TaskRecord& task, std::int32_t flag, int priority);
    void ApplyRequest(TaskRequest& request);
    void ChangeProcess(const Handle& handle, TaskProc process, bool setUser, void* pUser);

    const char* name_;
    int first_;
    int num_;
    StructEntryTable<TCB, 1> freeList_;
    int allocNum_ = 0;
    int peakNum_ = 0;
    StructEntryTable<TaskRecord, PRIORITY_NUM> priorityLists_;
    StructEntryTable<TaskRequest, 1> requests_;
    int taskNum_ = 0;
};
