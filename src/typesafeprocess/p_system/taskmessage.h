// The message a task process reads: its type, its argument and the sender's handle.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

// The plain message numbers of the task system and the program (all below 1000; every other
// message type is the id of a typed-message kind, the address of a static object).
constexpr Param TASKMSG_CREATE = 1;     // the task or its new process starts
constexpr Param TASKMSG_DESTROY = 2;    // the task ends or its old process is left
constexpr Param TASKMSG_FRAME = 3;      // one frame of work at the task's priority
constexpr Param TASKMSG_RESET = 10;     // the pool a service owns was (re-)initialised
constexpr Param TASKMSG_NUMBER = 666;   // a numeric command with one integer
constexpr Param TASKMSG_NUMBER2 = 667;  // the second numeric command with one integer

struct TaskMessage {
    Param type = 0;    // a plain message number or a typed-message kind's id
    Param param1 = 0;  // the argument; 0 when there is none
    Handle param2;     // the sender, null when the sender names none

    Param GetType() const { return type; }
    Param GetParam1() const { return param1; }
    Handle GetParam2() const { return param2; }
};
