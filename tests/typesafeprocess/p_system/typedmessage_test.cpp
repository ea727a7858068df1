/*
 * Tests TypedMessage, a message kind whose id is the address of its own object. Send converts the
 * argument into the param1 word, passes the sender handle in param2, and converts the returned
 * word into the reply type. When the reply type is void, Send returns nothing. On the receiving
 * side, Answerer dispatches on GetId and converts with FromParam and ToParam. The tests follow
 * values through word conversion, unknown kinds, stale handles, handles from the wrong pool, and a
 * nested send back to the sender. The nested send shows why a handler works on a copy of its
 * message.
 */
#include "typesafeprocess/p_system/typedmessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "support/stop_matchers.h"
#include "task_system_fixture.h"

namespace {

// Its address travels as the pointer reply of MsgGetRecord.
struct Record {
    int value = 0;
};

TypedMessage<float, float> MsgScale;           // float argument, float reply
TypedMessage<std::int8_t, int> MsgSignedByte;  // one-byte argument
TypedMessage<int, void> MsgNotify;             // no reply
TypedMessage<int, void> MsgNotifyOther;        // same class, another kind
TypedMessage<void, Record*> MsgGetRecord;      // no argument, pointer reply
TypedMessage<Handle, Handle> MsgEcho;          // one-word class both ways
// PoolDelivery<P1> binds the kind to P1. A handle from any other pool stops the send, as
// StaleAndForeignHandles checks.
TypedMessage<int, int, PoolDelivery<P1>> MsgP1Only;

static_assert(std::is_void_v<decltype(MsgNotify.Send(Handle(), 1, Handle()))>, "a kind without reply returns nothing");

using TypedMessages = TaskSystemTest;

// Values travel bit for bit as words: 1.5f becomes 0x3FC00000 and back. An int8_t takes only the
// low byte, so 0xFF and 0x7A5B12FF both read as -1. Handles and pointers round-trip by value.
TEST(TypedMessageWords, ValuesTravelAsTheirWords) {
    EXPECT_EQ(0x3FC00000, ParamFrom(1.5f));
    EXPECT_EQ(1.5f, ParamTo<float>(0x3FC00000));
    EXPECT_EQ(-2.0f, ParamTo<float>(ParamFrom(-2.0f)));
    EXPECT_EQ(-1, ParamTo<std::int8_t>(0xFF));
    EXPECT_EQ(-1, ParamTo<std::int8_t>(0x7A5B12FF));
    EXPECT_EQ(-7, ParamTo<int>(ParamFrom(-7)));
    EXPECT_EQ(65626u, ParamTo<Handle>(ParamFrom(Handle::FromValue(65626))).GetValue());
    Record r;
    EXPECT_EQ(&r, ParamTo<Record*>(ParamFrom(&r)));
}

// An id is the address of its message object. So two objects of the same class still have distinct
// ids, all above 1000. The object is one byte: it holds no data, and only its address counts.
TEST(TypedMessageWords, IdsAreDistinctAddressesAbovePlainNumbers) {
    EXPECT_NE(MsgNotify.GetId(), MsgNotifyOther.GetId());
    EXPECT_EQ(reinterpret_cast<Param>(&MsgNotify), MsgNotify.GetId());
    for (Param id : {MsgScale.GetId(), MsgNotify.GetId(), MsgGetRecord.GetId()}) EXPECT_GT(static_cast<std::uintptr_t>(id), 1000u);
    EXPECT_EQ(1u, sizeof(MsgNotify));
}

// The answering side: a process that knows MsgScale, MsgSignedByte, MsgNotify, MsgGetRecord and
// MsgEcho, and reports every other message as "Invalid State".
struct Answerer {
    Record record{7};
    std::vector<Param> seenParam1;
    Handle lastSender;
    // Returns the reply word for each known kind and 0 for create and destroy. Any other kind is
    // reported through VM_ASSERT and answered with -1. Every message's param1 and sender are
    // recorded so the tests can read them back.
    Param Answer(Handle self, const TaskMessage& in) {
        const TaskMessage m = in;  // a nested delivery may overwrite the record's words
        seenParam1.push_back(m.param1);
        lastSender = m.GetParam2();
        if (m.GetType() == TASKMSG_CREATE || m.GetType() == TASKMSG_DESTROY) return 0;
        // Doubles the float: 1.5 arrives as 0x3FC00000 and 3.0 is sent back.
        if (m.GetType() == MsgScale.GetId()) return MsgScale.ToParam(MsgScale.FromParam(m) * 2.0f);
        // The byte is sign-extended, so 0xFF replies -1.
        if (m.GetType() == MsgSignedByte.GetId()) return MsgSignedByte.ToParam(static_cast<int>(MsgSignedByte.FromParam(m)));
        if (m.GetType() == MsgNotify.GetId()) return 99;  // dropped by the sender's Send
        if (m.GetType() == MsgGetRecord.GetId()) return MsgGetRecord.ToParam(&record);
        // Replies with the receiver's own handle, not the sender's.
        if (m.GetType() == MsgEcho.GetId()) return MsgEcho.ToParam(self);
        // Works on the raw word: 10 gives 11.
        if (m.GetType() == MsgP1Only.GetId()) return m.param1 + 1;
        VM_ASSERT(!"Invalid State");
        return -1;
    }
};

TEST_F(TypedMessages, ArgumentsAndRepliesConvertOnBothSides) {
    Answerer answerer;
    Probe& probe = MakeProbe("a");
    probe.act = [&](Handle self, const TaskMessage& m) { return answerer.Answer(self, m); };
    const Handle h = PG::CreateTask(ProbeProc, 14, &probe);
    const Handle me = P0::CreateTask(ProbeProc, 14, &MakeProbe("me"));
    // Creating the tasks delivered message 1. Clearing here means back() only ever sees the sends
    // below.
    answerer.seenParam1.clear();

    EXPECT_EQ(3.0f, MsgScale.Send(h, 1.5f, me));
    // The float arrives in param1 as its bits, and param2 carries the sender handle.
    EXPECT_EQ(0x3FC00000, answerer.seenParam1.back());
    EXPECT_EQ(me, answerer.lastSender);
    EXPECT_EQ(-1, MsgSignedByte.Send(h, static_cast<std::int8_t>(0xFF), Handle()));
    MsgNotify.Send(h, 5, me);
    EXPECT_EQ(5, answerer.seenParam1.back());
    Record* record = MsgGetRecord.Send(h, me);
    EXPECT_EQ(0, answerer.seenParam1.back()) << "a kind without argument delivers 0";
    ASSERT_EQ(&answerer.record, record);
    EXPECT_EQ(h, MsgEcho.Send(h, me, me));
    // A P1-bound kind needs a task in P1, so one is made inline with the same probe.
    EXPECT_EQ(11, MsgP1Only.Send(P1::CreateTask(ProbeProc, 14, &probe), 10, me));
}

// Three kinds reach the fallback, and each makes one report. The int kind gets -1. The pointer
// kind gets nullptr, because the -1 word converts to a null pointer. MsgNotifyOther shares
// MsgNotify's class but has its own id, so Answerer does not know it.
TEST_F(TypedMessages, AKindTheReceiverDoesNotKnowIsInvalidState) {
    Answerer answerer;
    Probe& probe = MakeProbe("a");
    probe.act = [&](Handle self, const TaskMessage& m) { return answerer.Answer(self, m); };
    const Handle h = P1::CreateTask(ProbeProc, 14, &probe);
    TypedMessage<void, Record*> unknownPointerKind;
    TypedMessage<int, int> unknownIntKind;
    ReportCapture capture;
    EXPECT_EQ(-1, unknownIntKind.Send(h, 3, Handle()));
    EXPECT_EQ(nullptr, unknownPointerKind.Send(h, Handle())) << "-1 is never a found object";
    MsgNotifyOther.Send(h, 1, Handle());
    EXPECT_EQ(3u, capture.Count());
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

// Sends to a killed task report and give a zero-value reply: nullptr for the pointer kind and 0
// for the int kind. A handle from the wrong pool stops instead of reporting.
TEST_F(TypedMessages, StaleAndForeignHandles) {
    Answerer answerer;
    Probe& probe = MakeProbe("a");
    probe.act = [&](Handle self, const TaskMessage& m) { return answerer.Answer(self, m); };
    const Handle h = P1::CreateTask(ProbeProc, 14, &probe);
    P1::KillTask(h);
    {
        ReportCapture capture;
        EXPECT_EQ(nullptr, MsgGetRecord.Send(h, Handle()));
        EXPECT_EQ(0, MsgP1Only.Send(h, 1, Handle()));
        EXPECT_EQ(2u, capture.Count());
    }
    const Handle inG = PG::CreateTask(ProbeProc, 14, &probe);
    EXPECT_STOP(MsgP1Only.Send(inG, 1, Handle()), "0");  // a PG handle given to a P1-bound kind
}

// Outer receives MsgScale and sends MsgNotify back to inner. Inner answers with a nested
// MsgSignedByte to outer. When that returns, outer's message record holds MsgSignedByte, while its
// local copy still says MsgScale. The original sender still gets outer's reply 2.0.
TEST_F(TypedMessages, ASendBackToTheSenderIsAnsweredFromFreshWords) {
    Probe& inner = MakeProbe("inner");
    Probe& outer = MakeProbe("outer");
    Handle outerHandle;
    Param outerSawAfter = 0;
    Param outerLocalAfter = 0;
    outer.act = [&](Handle self, const TaskMessage& in) {
        const TaskMessage m = in;
        if (m.GetType() == MsgScale.GetId()) {
            // Ask the sender back, which asks us with MsgSignedByte in turn.
            MsgNotify.Send(m.GetParam2(), 1, self);
            // Read from the record after the nested delivery, to show that it was overwritten.
            outerSawAfter = P0::GetTaskMessage(self).GetType();
            outerLocalAfter = m.GetType();
            return MsgScale.ToParam(2.0f);
        }
        if (m.GetType() == MsgSignedByte.GetId()) return Param{0};
        return Param{0};
    };
    inner.act = [&](Handle self, const TaskMessage& m) {
        if (m.GetType() == MsgNotify.GetId()) MsgSignedByte.Send(m.GetParam2(), 1, self);
        return Param{0};
    };
    outerHandle = P0::CreateTask(ProbeProc, 14, &outer);
    const Handle innerHandle = P0::CreateTask(ProbeProc, 14, &inner);
    EXPECT_EQ(2.0f, MsgScale.Send(outerHandle, 1.0f, innerHandle));
    EXPECT_EQ(MsgSignedByte.GetId(), outerSawAfter);
    EXPECT_EQ(MsgScale.GetId(), outerLocalAfter);
}

}  // namespace
