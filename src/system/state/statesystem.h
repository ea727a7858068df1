// The table-driven state system: one owner task in PG runs the process of its current state, and
// a watcher task tests the current state's transitions once per frame and switches the owner to
// the target of the first one that leads somewhere. The states do their own work; this only
// decides when to switch.
//
// Each frame the owner's process (priority 4) runs before the watcher (priority 11), so a switch
// made by the watcher takes effect from the next frame.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/typedmessage.h"

constexpr int STATE_PROCESS_PRIORITY = 4;
constexpr int STATE_WATCHER_PRIORITY = 11;
constexpr int STATE_TARGET_NUM = 8;  // targets of a transition, chosen by the state's answer 0 to 7

// A transition's test: non-zero when it fires. Predicates read the owner's state, usually the
// event flags of its state system.
using StatePredicate = int (*)();

struct StateTransition;

// A state: static table data.
struct StateDesc {
    std::int32_t transitionCount;
    const StateTransition* transitions;
    TaskProc process;  // run by the owner task while this state is current
    void* parameter;   // the owner task's user pointer while this state is current
};

struct StateTransition {
    StatePredicate predicate;
    // Indexed by the current state's answer; a null entry means that answer does not switch.
    const StateDesc* targets[STATE_TARGET_NUM];
};

// What the current state is told when one of its transitions fires: the transition's predicate
// identifies it, and the state may set the answer (0 to 7) to choose a target. Valid only while
// the event message is being delivered.
struct StateEvent {
    StatePredicate predicate = nullptr;
    std::uint8_t answer = 0;
    const StateTransition* transition = nullptr;  // the transition that fired, to read its targets

    void Set(const StateTransition& firing) {
        predicate = firing.predicate;
        answer = 0;
        transition = &firing;
    }
};

// Sent to the owner task (program-wide, sender the watcher) when a transition of its current
// state fires; no reply.
extern TypedMessage<StateEvent*, void> MsgStateEvent;

// One per owner; static, since the watcher task keeps a pointer to it.
class StateSystem {
public:
    // Starts in `initial`: the owner task in PG with the state's process and parameter (it gets
    // message 1 at once), then the watcher task. Returns the owner task's handle.
    Handle Create(const StateDesc* initial);
    // Kills the owner task, then the watcher task.
    void Release();
    // Switches the owner task to the target of Evaluate, when there is one: the old process gets
    // message 2, the new state's parameter becomes the user pointer, the new process gets 1.
    void Step();
    // Tests the current state's transitions in table order and returns the target of the first
    // one that fires and leads somewhere (the event flags are cleared then), or null (the flags
    // keep their bits). An answer outside 0 to 7 is reported and switches nothing.
    const StateDesc* Evaluate();

    // Event bits set by the owner (a button press, a landing, ...); 0 after every switch.
    void SetEventFlags(std::int32_t bits) { eventFlags_ |= bits; }
    void ClearEventFlags(std::int32_t bits) { eventFlags_ &= ~bits; }
    std::int32_t GetEventFlags() const { return eventFlags_; }
    const StateDesc* GetCurrent() const { return current_; }
    Handle GetProcessTask() const { return processTask_; }
    Handle GetWatcherTask() const { return watcherTask_; }

private:
    const StateDesc* current_ = nullptr;
    Handle processTask_;
    Handle watcherTask_;
    std::int32_t eventFlags_ = 0;
};
