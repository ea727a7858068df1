// The message repeater: a task of PG (priority 11) that sends `MsgRepeaterTick` to a target every
// interval + 1 frames, a given number of times or for ever, until the target answers 0. Event
// timers, the hero's damage blink, magic flash and poison tick count with it.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

constexpr int REPEATER_TASK_PRIORITY = 11;

// A tick of a repeater: its value (the creator's code) and the ticks left (-1: for ever).
struct RepeaterTick {
    std::int32_t value = 0;
    std::int32_t remaining = 0;
};
// The repeater's tick; the reply is 0 when the ticking should end.
extern TypedMessage<const RepeaterTick*, int> MsgRepeaterTick;

// The repeater's record, in a control block of PG.
struct MessageRepeater {
    Handle hTarget;
    std::int32_t interval = 0;   // frames between two ticks, less one
    std::int32_t value = 0;
    std::int32_t counter = 0;    // frames since the last tick
    std::int32_t remaining = 0;  // ticks still to send; negative: for ever
};

// Takes a control block of PG (stops on "pCcb" when none is left) and creates the repeater; count
// k sends k times, a negative count for ever, and a count of 0 stops on "0!=num". The repeater's
// task: it ends after its last tick, when the target answers 0 or when the target is gone.
Handle CreateMessageRepeater(Handle hTarget, int value, int interval, int count);

// 1: counter 0; each frame counter + 1, and past the interval a tick; 2: the block given back.
Param MessageRepeaterTaskProc(Handle self);
