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

// The task control blocks of one pool: the index range [first, first + num) of the table, handed
// out oldest free block first. Every look-up accepts only handles of this range.
class TaskList {
public:
    TaskList(int first, int num) : first_(first), num_(num) {}
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // The live task named by the handle, or null (null handle or stale magic). A handle outside
    // the pool's range is a programming error and stops the program.
    TaskRecord* FindTask(const Handle& handle) const;
    // Takes the oldest free block and issues its handle; stops when the pool has none.
    TaskRecord* AllocTcb(Handle& handle);
    // Frees the block of a live task (its handle goes stale) to the end of the free list.
    void ReleaseTcb(const Handle& handle);
    // Frees and resets every block of the range in ascending order.
    void InitTcbRange();

    int GetFirstIndex() const { return first_; }
    int GetTcbNum() const { return num_; }
    int GetAllocatedCount() const { return allocNum_; }

private:
    int first_;
    int num_;
    StructEntryTable<TCB, 1> freeList_;
    int allocNum_ = 0;
};
