// Test support for the shelled monsters: which forwarded carrier messages each AI state answers
// (the lift probe's 1, else 0), which it reports as "Invalid State" with -1, and where a position
// order stops the game on "0".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "common/report.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

enum ShelledMsg { SHELLED_PROBE, SHELLED_LIFT, SHELLED_SET_POSITION, SHELLED_LIFT_DONE, SHELLED_DROP, SHELLED_THROW,
                  SHELLED_PUT_AT, SHELLED_MSG_NUM };

struct ShelledAnswers {
    const char* name;
    TaskProc state;
    int answers[SHELLED_MSG_NUM];  // 1 answered, 0 "Invalid State", 2 the stop "0"
};

// Each message sent (as words, so that the replies of the messages that have none can be read) to
// the main task with the AI task put into each state first; `reset` puts the monster back at `at`
// before each message, whose point is `at` too.
inline void ExpectShelledAnswers(Handle hMain, Handle hAI, const Vector3& at, const std::function<void()>& reset,
                                 std::initializer_list<ShelledAnswers> cases) {
    const ThrowParam toss{0.0f, 0.0f, 1.0f, 0.1f};
    const auto send = [&](int m) -> Param {
        const auto raw = [&](Param id, Param argument) { return SendTaskMessage(hMain, id, argument, Handle()); };
        switch (m) {
            case SHELLED_PROBE: return raw(MsgLiftProbe.GetId(), ParamFrom(&at));
            case SHELLED_LIFT: return raw(MsgLift.GetId(), 0);
            case SHELLED_SET_POSITION: return raw(MsgSetPosition.GetId(), ParamFrom(&at));
            case SHELLED_LIFT_DONE: return raw(MsgLiftDone.GetId(), 0);
            case SHELLED_DROP: return raw(MsgDrop.GetId(), 0);
            case SHELLED_THROW: return raw(MsgThrow.GetId(), ParamFrom(&toss));
            default: return raw(MsgPutAt.GetId(), ParamFrom(&at));
        }
    };
    for (const ShelledAnswers& c : cases) {
        for (int m = 0; m < SHELLED_MSG_NUM; ++m) {
            reset();
            PG::ChangeTaskProcess(hAI, c.state);
            ReportCapture reports;
            if (c.answers[m] == 2) {
                EXPECT_THROW(send(m), StopError) << c.name << " message " << m;
                EXPECT_TRUE(reports.Has("0")) << c.name << " message " << m;
                continue;
            }
            const Param reply = send(m);
            if (c.answers[m] != 0) {
                EXPECT_EQ(m == SHELLED_PROBE ? 1 : 0, reply) << c.name << " message " << m;
                EXPECT_FALSE(reports.Has("!\"Invalid State\"")) << c.name << " message " << m;
            } else {
                EXPECT_EQ(-1, reply) << c.name << " message " << m;
                EXPECT_TRUE(reports.Has("!\"Invalid State\"")) << c.name << " message " << m;
            }
        }
    }
}
