// Task control blocks: the program-wide table `RESTCB` of 700 blocks, split into index ranges per
// pool. Each block carries its index, the magic of the task that occupies it (0 while free) and
// the task record the owning pool works with.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/structentrytable.h"
#include "typesafeprocess/p_system/taskmessage.h"

// Request flags of a task record.
constexpr std::int32_t TASKREQ_LINK = 1;    // link into the list of the requested priority
constexpr std::int32_t TASKREQ_UNLINK = 2;  // leave the priority list (the task was killed)
constexpr std::int32_t TASKREQ_MOVE = 4;    // move to the list of the requested priority

struct TaskRecord;

// A pending link, unlink or move of one task; queued in its pool at most once.
struct TaskRequest : StructEntry {
    std::int32_t flags = 0;
    TaskRecord* pTask = nullptr;          // the record this request belongs to
    std::int32_t requestedPriority = 0;   // of the last link or move asked for
    std::int32_t linked = 0;              // 1 while the task is in a priority list
};

// The task part of a block. Its own links place it in one of its pool's priority lists.
struct TaskRecord : StructEntry {
    TaskRequest request;
    TaskProc process = nullptr;
    Handle handle;            // the task's own handle; null while the block is free
    TaskMessage message;      // the message being delivered
    std::int32_t priority = -1;
    void* pUser = nullptr;    // the task's work record
    std::int32_t killing = 0; // 1 while the task's kill delivers its message 2

    TaskRecord() { request.pTask = this; }
    TaskRecord(const TaskRecord&) = delete;
    TaskRecord& operator=(const TaskRecord&) = delete;

    // The state of a free block: no handle, process or user pointer, priority -1, no request,
    // not linked.
    void Reset();
};

struct TCB : StructEntry {  // its own links place it in its pool's free list
    std::int32_t index = 0;
    std::uint32_t MagicNumber = 0;  // 0 while free
    TaskRecord task;
};

class RESTCB {
public:
    static constexpr int DATA_MAX = 700;

    // Takes the table from mcb and constructs all blocks free; null (after a report) when the
    // block has no room.
    static RESTCB* Create(MCB& mcb);
    static RESTCB* GetInstance();
    // Forgets the table without touching its memory; used when the whole task system is built
    // again over a re-formatted gMCB in the same process.
    static void DiscardInstance() { _instance = nullptr; }

    // The live task named by the handle in the whole table, or null. An index of 700 or more
    // stops the program.
    static TaskRecord* GetTask(const Handle& handle);
    static bool EnableHandle(const Handle& handle) { return GetTask(handle) != nullptr; }

    TCB* GetTcb(int index) { return &tcb_[index]; }

    virtual ~RESTCB() = default;
    // The table lives in gMCB and is never released: a delete is reported and frees nothing.
    static void operator delete(void* pointer);

private:
    RESTCB() = default;

    TCB tcb_[DATA_MAX];
    static RESTCB* _instance;
};
using Resource_T = RESTCB;

// Delivers a message to a live task: writes the three words into its task record and calls its
// process at once with its own handle; returns the process's reply.
Param DeliverTaskMessage(TaskRecord& task, Param type, Param param1, const Handle& sender);

// Sends to a task of any pool (looked up in the whole table). A handle that names no live task is
// reported and answered with 0; no process is called.
Param SendTaskMessage(const Handle& receiver, Param type, Param param1, const Handle& sender);
