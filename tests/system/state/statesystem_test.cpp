// The state system driven frame by frame: transitions, answers, event flags and the two tasks.
#include "system/state/statesystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

// Event bits of the test owner.
constexpr std::int32_t EV_WALK = 1, EV_JUMP = 2, EV_NOTICE = 4;

// The one system under test; the predicates read its event flags, so each test starts it with
// Start and ends it before the next round.
StateSystem gStates;
// Gets one entry per message that a state process receives, in arrival order; Take joins the
// entries with spaces and empties the list.
std::vector<std::string> gTrace;
// Keyed by predicate function pointer. A predicate that has no entry leaves the event's answer as
// the system set it, which the tests show as choosing target 0.
std::map<StatePredicate, int> gAnswers;  // what the states answer per firing transition
// Set to the event message's second parameter, so a test can check that the watcher task sent the
// event.
Handle gEventSender;

// Each predicate returns nonzero when its bit is set in the current flags; the system calls them
// while testing transitions.
int IsWalk() { return gStates.GetEventFlags() & EV_WALK; }
int IsJump() { return gStates.GetEventFlags() & EV_JUMP; }
int IsNotice() { return gStates.GetEventFlags() & EV_NOTICE; }

// Maps a predicate back to a trace name; any other function prints as "?".
std::string NameOf(StatePredicate predicate) {
    return predicate == IsWalk ? "walk" : predicate == IsJump ? "jump" : predicate == IsNotice ? "notice" : "?";
}

// A state process: traces "state:type" (the parameter at message 1, the transition of an event)
// and answers events from gAnswers. `answersEvents` false makes it a state that knows no event.
Param TraceState(Handle self, const char* name, bool answersEvents) {
    const TaskMessage message = PG::GetTaskMessage(self);
    std::string entry = std::string(name) + ":";
    Param reply = 0;
    // An event counts only when the state answers events; for a mute state it falls through to the
    // last branch, which reports "Invalid State" and replies -1.
    if (message.GetType() == MsgStateEvent.GetId() && answersEvents) {
        StateEvent* event = MsgStateEvent.FromParam(message);
        entry += NameOf(event->predicate);
        gEventSender = message.GetParam2();
        auto it = gAnswers.find(event->predicate);
        // The answer is narrowed to a byte, so 8, 9 and 255 reach the system unchanged and can
        // exercise its range check.
        if (it != gAnswers.end()) event->answer = static_cast<std::uint8_t>(it->second);
    } else if (message.GetType() == TASKMSG_CREATE) {
        // The task parameter is the work pointer of the state's description; Mute has none and
        // prints "null".
        const char* parameter = static_cast<const char*>(PG::GetTaskParam(self));
        entry += std::string("1(") + (parameter != nullptr ? parameter : "null") + ")";
    } else if (message.GetType() == TASKMSG_DESTROY || message.GetType() == TASKMSG_FRAME) {
        // Frame and destroy messages are traced by their type number, which the expectations show
        // as 3 for each frame and 2 for the end.
        entry += std::to_string(message.GetType());
    } else {
        entry += "?";
        VM_ASSERT(!"Invalid State");
        reply = -1;
    }
    gTrace.push_back(entry);
    return reply;
}

Param IdleProc(Handle self) { return TraceState(self, "idle", true); }
Param WalkProc(Handle self) { return TraceState(self, "walk", true); }
Param JumpProc(Handle self) { return TraceState(self, "jump", true); }
Param MuteProc(Handle self) { return TraceState(self, "mute", false); }

char gIdleParam[] = "idle-work";
char gWalkParam[] = "walk-work";
char gJumpParam[] = "jump-work";

// Declared ahead because the transition tables point at descriptions that are defined after them.
extern const StateDesc Idle, Walk, Jump, Mute;

// idle: jump (target 7 left null, as the real tables do), then walk, then a notice that never
// switches; walk: jump; jump: walk at answer 1 only; mute: walk.
const StateTransition kIdle[] = {
    {IsJump, {&Jump, &Jump, &Jump, &Jump, &Jump, &Jump, &Jump, nullptr}},
    {IsWalk, {&Walk}},
    {IsNotice, {}},
};
const StateTransition kWalk[] = {{IsJump, {&Jump}}};
// Target slot 0 is null, so answer 0 fires the transition without switching; slot 1 holds Walk.
const StateTransition kJump[] = {{IsWalk, {nullptr, &Walk}}};
const StateTransition kMute[] = {{IsWalk, {&Walk}}};

// The first field is the number of transitions and matches the table's length: 3 for kIdle and 1
// for each of the others.
const StateDesc Idle = {3, kIdle, IdleProc, gIdleParam};
const StateDesc Walk = {1, kWalk, WalkProc, gWalkParam};
const StateDesc Jump = {1, kJump, JumpProc, gJumpParam};
const StateDesc Mute = {1, kMute, MuteProc, nullptr};

class States : public TaskSystemTest {
protected:
    // The globals outlive each test, so they are reset here before a new owner is created.
    void SetUp() override {
        TaskSystemTest::SetUp();
        gTrace.clear();
        gAnswers.clear();
        gEventSender = Handle();
    }
    void Start(const StateDesc& initial) {
        // Create sends the owner its create message at once; Take then drops that entry so each
        // test's trace starts empty.
        owner = gStates.Create(&initial);
        Take();
    }
    std::string Take() {
        std::string text;
        for (const std::string& entry : gTrace) text += (text.empty() ? "" : " ") + entry;
        gTrace.clear();
        return text;
    }

    Handle owner;
};

// The watcher's task parameter is the StateSystem itself, while the owner's parameter is the
// initial state's work pointer.
TEST_F(States, CreateStartsTheOwnerInItsInitialStateAndTheWatcherAfterIt) {
    owner = gStates.Create(&Idle);
    EXPECT_EQ("idle:1(idle-work)", Take()) << "the owner gets message 1 at once";
    EXPECT_EQ(owner, gStates.GetProcessTask());
    EXPECT_EQ(gIdleParam, PG::GetTaskParam(owner));
    EXPECT_EQ(&gStates, PG::GetTaskParam(gStates.GetWatcherTask()));
    EXPECT_EQ(&Idle, gStates.GetCurrent());
    Frame();
    Frame();
    EXPECT_EQ("idle:3 idle:3", Take()) << "nothing fires while no event is set";
}

// Within one frame the order is the state's own frame, the event to the current state, the old
// state's end and then the new state's create message.
TEST_F(States, AFiringTransitionSwitchesAfterTheStatesFrameAndTakesEffectNextFrame) {
    Start(Idle);
    gStates.SetEventFlags(EV_WALK);
    Frame();
    EXPECT_EQ("idle:3 idle:walk idle:2 walk:1(walk-work)", Take());
    EXPECT_EQ(gStates.GetWatcherTask(), gEventSender) << "the watcher is the sender";
    EXPECT_EQ(&Walk, gStates.GetCurrent());
    EXPECT_EQ(0, gStates.GetEventFlags());
    EXPECT_EQ(gWalkParam, PG::GetTaskParam(owner));
    Frame();
    EXPECT_EQ("walk:3", Take());
}

// Answer 7 selects kIdle's null eighth target, so the jump transition switches nothing and the
// walk transition, tested next, switches.
TEST_F(States, AnswerSevenRefusesAndALaterTransitionSwitchesInTheSameFrame) {
    Start(Idle);
    gAnswers[IsJump] = 7;
    gStates.SetEventFlags(EV_JUMP | EV_WALK);
    Frame();
    EXPECT_EQ("idle:3 idle:jump idle:walk idle:2 walk:1(walk-work)", Take());
    EXPECT_EQ(0, gStates.GetEventFlags()) << "every bit clears on a switch";
}

// In the first frame the default answer 0 meets a null target and EV_WALK stays set; in the second
// frame answer 1 selects Walk.
TEST_F(States, TheAnswerChoosesTheTarget) {
    Start(Jump);
    gStates.SetEventFlags(EV_WALK);
    Frame();
    EXPECT_EQ("jump:3 jump:walk", Take()) << "answer 0 has no target here";
    EXPECT_EQ(EV_WALK, gStates.GetEventFlags());
    gAnswers[IsWalk] = 1;
    Frame();
    EXPECT_EQ("jump:3 jump:walk jump:2 walk:1(walk-work)", Take());
}

TEST_F(States, ATransitionWithoutTargetsOnlyTellsTheStateAndTheFlagsStay) {
    Start(Idle);
    gStates.SetEventFlags(EV_NOTICE);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ("idle:3 idle:notice", Take());
        EXPECT_EQ(EV_NOTICE, gStates.GetEventFlags());
        EXPECT_EQ(&Idle, gStates.GetCurrent());
    }
    gStates.ClearEventFlags(EV_NOTICE);
    Frame();
    EXPECT_EQ("idle:3", Take());
}

// Mute writes no answer, so target 0 (Walk) is taken; the unanswered event also raises the report.
TEST_F(States, AStateThatKnowsNoEventGetsTargetZero) {
    Start(Mute);
    gStates.SetEventFlags(EV_WALK);
    ReportCapture capture;
    Frame();
    EXPECT_EQ("mute:3 mute:? mute:2 walk:1(walk-work)", Take());
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

// An answer beyond the eight targets is reported and counts as no target; without that check the
// target would be read from past the end of the transition.
TEST_F(States, AnAnswerOutsideZeroToSevenIsReportedAndSwitchesNothing) {
    // Each round needs a fresh owner, so the round ends with Release, an emptied trace and cleared
    // answers.
    for (int answer : {8, 9, 255}) {
        SCOPED_TRACE(answer);
        Start(Idle);
        gAnswers[IsJump] = answer;
        gStates.SetEventFlags(EV_JUMP);
        ReportCapture capture;
        Frame();
        EXPECT_EQ("idle:3 idle:jump", Take());
        EXPECT_EQ(&Idle, gStates.GetCurrent());
        EXPECT_EQ(EV_JUMP, gStates.GetEventFlags());
        ASSERT_EQ(1u, capture.Count());
        EXPECT_EQ("answer<STATE_TARGET_NUM", capture.records()[0].expr);
        gStates.SetEventFlags(EV_WALK);
        Frame();
        // The report from the first frame was already counted, so clearing it leaves the second
        // frame judged only by its trace.
        capture.Clear();
        EXPECT_EQ("idle:3 idle:jump idle:walk idle:2 walk:1(walk-work)", Take()) << "a later transition still switches";
        gStates.Release();
        Take();
        gAnswers.clear();
    }
}

// Evaluate sends the event and returns the chosen target without ending or starting a state, yet
// it still clears the flags.
TEST_F(States, EvaluateAloneReturnsTheTargetWithoutSwitching) {
    Start(Idle);
    EXPECT_EQ(nullptr, gStates.Evaluate());
    gStates.SetEventFlags(EV_WALK);
    EXPECT_EQ(&Walk, gStates.Evaluate());
    EXPECT_EQ("idle:walk", Take());
    EXPECT_EQ(&Idle, gStates.GetCurrent());
    EXPECT_EQ(0, gStates.GetEventFlags());
}

// Only the owner traces its end message; the watcher is a task of the system, and its handle is
// checked separately afterwards.
TEST_F(States, ReleaseEndsTheOwnerThenTheWatcher) {
    Start(Walk);
    Handle watcher = gStates.GetWatcherTask();
    gStates.Release();
    EXPECT_EQ("walk:2", Take());
    EXPECT_FALSE(PG::EnableTaskHandle(owner));
    EXPECT_FALSE(PG::EnableTaskHandle(watcher));
    gStates.SetEventFlags(EV_JUMP);
    Frame();
    EXPECT_EQ("", Take());
}

TEST_F(States, TheWatcherReportsMessagesItDoesNotKnow) {
    Start(Idle);
    ReportCapture capture;
    // The watcher knows no TASKMSG_NUMBER message, so it replies -1 and reports.
    EXPECT_EQ(-1, PG::SendTaskMessage(gStates.GetWatcherTask(), TASKMSG_NUMBER, 5, Handle()));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

}  // namespace
