// The one answer of a task state: messages 1, 2 and 3 run entry, exit and frame; other messages
// go to the state's own taker; whatever nobody takes is reported "Invalid State" and answered -1.
#include "task/task_state.h"

#include <gtest/gtest.h>

#include <string>

#include "common/report.h"

namespace {

// Two message ids the Take callback below tells apart: MSG_TAKEN is accepted and MSG_DECLINED is
// refused.
constexpr Param MSG_TAKEN = 2001;
constexpr Param MSG_DECLINED = 2002;

// g_trace records which callbacks ran, in order; g_seen holds the handle that Enter was given.
std::string g_trace;
Handle g_seen;

void Enter(Handle self) {
    g_trace += "enter ";
    g_seen = self;
}
void Leave(Handle) { g_trace += "leave "; }
void Frame(Handle) { g_trace += "frame "; }
// Logs the first parameter, 7 in every case, then accepts only MSG_TAKEN.
bool Take(Handle, const TaskMessage& message) {
    g_trace += "take:" + std::to_string(message.GetParam1()) + " ";
    return message.GetType() == MSG_TAKEN;
}

const TaskStateCalls kFull{&Enter, &Leave, &Frame, &Take};
// No callbacks at all. The entry, exit and frame cases are then answered 0 without a report, and
// any other message is reported.
const TaskStateCalls kEmpty{nullptr, nullptr, nullptr};

struct Case {
    const char* name;
    const TaskStateCalls* calls;
    Param type;
    const char* trace;
    Param answer;
    bool reported;
};

TEST(TaskStateTest, EachMessageRunsItsPartOrIsReportedInvalid) {
    const Case cases[] = {
        {"entry", &kFull, TASKMSG_CREATE, "enter ", 0, false},
        {"exit", &kFull, TASKMSG_DESTROY, "leave ", 0, false},
        {"frame", &kFull, TASKMSG_FRAME, "frame ", 0, false},
        {"taken by the state", &kFull, MSG_TAKEN, "take:7 ", 0, false},
        {"declined by the state", &kFull, MSG_DECLINED, "take:7 ", -1, true},
        {"numeric command nobody takes", &kEmpty, TASKMSG_NUMBER, "", -1, true},
        {"missing entry", &kEmpty, TASKMSG_CREATE, "", 0, false},
        {"missing exit", &kEmpty, TASKMSG_DESTROY, "", 0, false},
        {"missing frame", &kEmpty, TASKMSG_FRAME, "", 0, false},
    };
    // Any value serves; it is compared only against what Enter receives.
    const Handle self = Handle::FromValue(0x00030002);
    for (const Case& c : cases) {
        g_trace.clear();
        ReportCapture reports;
        const TaskMessage message{c.type, 7, Handle()};
        EXPECT_EQ(c.answer, AnswerTaskState(self, message, *c.calls)) << c.name;
        EXPECT_EQ(c.trace, g_trace) << c.name;
        EXPECT_EQ(c.reported, reports.Has("!\"Invalid State\"")) << c.name;
        // A failing case yields exactly one report, and every other case yields none.
        EXPECT_EQ(c.reported ? 1u : 0u, reports.Count()) << c.name;
    }
    EXPECT_TRUE(g_seen == self) << "the parts are given the task's own handle";
}

}  // namespace
