// Running labels synchronously and as requests over frames; the chains and their registration.
#include "system/script/scriptsystem.h"

#include <gtest/gtest.h>

#include "script_system_fixture.h"
#include "support/stop_matchers.h"
#include "system/tools/util.h"

namespace {

using RunScriptTest = ScriptSystemTest;

TEST_F(RunScriptTest, ResultsAtEndAtTheEndOfTheTextAndOnABadLine) {
    struct Case {
        std::vector<std::string> lines;
        int result;
        std::string marks;
        std::string report;
    };
    // A run returns 1 only when it reaches @END. Running off the text gives 0 and also runs the
    // lines after a later label. An unknown command, or an @ADD naming no registered flag, gives 0
    // with a syntax-error report for that line, with the comment line counted.
    const Case cases[] = {
        {{"*a", "@MARK 1", "@END", "@MARK 2"}, 1, "1@0", ""},
        {{"*a", "@MARK 1", "*b", "@MARK 2"}, 0, "1@0 2@0", ""},
        {{"*a", "@MARK 1", "// note", "@NOPE 1", "@MARK 2", "@END"}, 0, "1@0", SyntaxErrorReport("bad.txt", 4)},
        {{"*a", "@ADD X UNKNOWN", "@END"}, 0, "", SyntaxErrorReport("bad.txt", 2)},
    };
    for (const Case& c : cases) {
        marks.clear();
        const ScriptText* text = Text(c.lines, "bad.txt");
        ::testing::internal::CaptureStderr();
        // The run finishes inside the call, so every mark carries frame 0.
        EXPECT_EQ(c.result, system.RunScript(text, "*a", 0)) << c.lines[1];
        EXPECT_EQ(c.report, ::testing::internal::GetCapturedStderr()) << c.lines[1];
        EXPECT_EQ(c.marks, Marks());
        EXPECT_EQ(-1, system.Core().LineNo()) << "the run is finished";
    }
}

TEST_F(RunScriptTest, ARunStartsAfterItsLabelAndGivesEveryLineTheValue) {
    struct ValueCommand : ScriptChainCommand {
        ValueCommand() : ScriptChainCommand("@VALUE") {}
        int Execute(ScriptContext& c) override {
            seen.push_back(c.value);
            return 1;
        }
        std::vector<int> seen;
    } value;
    system.RegisterScriptCommand(&value);
    // *init and *initX come before *run, so their marks never run. The value 7 reaches each @VALUE
    // through the context.
    const ScriptText* text = Text({"*init", "@MARK skipped", "*initX", "@MARK x", "@VALUE", "@END", "*run", "@VALUE", "@VALUE", "@END"});
    EXPECT_EQ(1, system.RunScript(text, "*run", 7));
    EXPECT_EQ((std::vector<int>{7, 7}), value.seen);
    EXPECT_EQ("", Marks());
}

TEST_F(RunScriptTest, BadArgumentsReturnZeroWithoutTouchingTheText) {
    const ScriptText* text = Text({"*a", "@END"});
    ReportCapture capture;
    // A label without '*', an empty or null label, or a null text returns 0 before any text is
    // attached and without any report.
    EXPECT_EQ(0, system.RunScript(text, "a", 0));
    EXPECT_EQ(0, system.RunScript(text, "", 0));
    EXPECT_EQ(0, system.RunScript(text, nullptr, 0));
    EXPECT_EQ(0, system.RunScript(nullptr, "*a", 0));
    EXPECT_EQ(nullptr, system.Core().Text());
    EXPECT_EQ(0u, capture.Count());
}

TEST_F(RunScriptTest, AMissingLabelIsReportedAndStops) {
    const ScriptText* text = Text({"*a", "@END"}, "stage.txt");
    ::testing::internal::CaptureStderr();
    // A missing label writes a report naming the file with the label in place of a line number,
    // then stops.
    EXPECT_STOP(system.RunScript(text, "*zz", 0), "!\"ア）スクリプトが実行中の可能性があります。非同期タイプで実行中では？\"");
    const std::string rule = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";
    EXPECT_EQ(rule + CurrentFolder() + "/stage.txt(*zz) : 指定のラベルが見つかりません\n" + rule,
              ::testing::internal::GetCapturedStderr());
}

TEST_F(RunScriptTest, ARunWhileARequestIsQueuedOrRunningStops) {
    const ScriptText* text = Text({"*a", "@WAIT 3", "@END"});
    const Handle marker = system.RequestScript(text, "*a", 0);
    // While the request's marker handle is enabled, whether queued or waiting, a synchronous run
    // stops.
    EXPECT_STOP(system.RunScript(text, "*a", 0), "FALSE==P1::EnableTaskHandle(hhhhh)");
    RunFrames(2);
    ASSERT_TRUE(P1::EnableTaskHandle(marker)) << "waiting";
    EXPECT_STOP(system.RunScript(text, "*a", 0), "FALSE==P1::EnableTaskHandle(hhhhh)");
    // Frame 2 started @WAIT 3, and by frame 5 @END has ended the request and removed the marker.
    RunFrames(3);
    EXPECT_FALSE(P1::EnableTaskHandle(marker));
    EXPECT_EQ(1, system.RunScript(text, "*a", 0)) << "a synchronous run never waits";
}

using RequestScriptTest = ScriptSystemTest;

TEST_F(RequestScriptTest, ARequestRunsFromTheNextFrameAndItsMarkerLivesUntilTheEnd) {
    const ScriptText* text = Text({"*a", "@MARK 1", "@MARK 2", "@END", "@MARK never"});
    // Bad requests return a null handle and queue nothing.
    EXPECT_TRUE(system.RequestScript(text, "b", 0).IsNull());
    EXPECT_TRUE(system.RequestScript(nullptr, "*a", 0).IsNull());
    EXPECT_TRUE(system.RequestScript(text, "", 0).IsNull());
    EXPECT_EQ(0u, system.QueuedRequests());

    const Handle marker = system.RequestScript(text, "*a", 0);
    ASSERT_FALSE(marker.IsNull());
    EXPECT_EQ(marker, system.Context().requestMarker);
    RunFrame();
    EXPECT_EQ("", Marks()) << "the first frame finds the label";
    EXPECT_TRUE(P1::EnableTaskHandle(marker));
    RunFrame();
    // Both marks run on frame 2, so a request runs line after line within one frame until it
    // reaches a wait or @END.
    EXPECT_EQ("1@2 2@2", Marks());
    EXPECT_FALSE(P1::EnableTaskHandle(marker));
    // @END drops the marker and puts the task back in its idle process, so the line after @END
    // never runs.
    EXPECT_EQ(ScriptIdleProc, RESTCB::GetTask(system.GetTask())->process);
}

TEST_F(RequestScriptTest, TwoRequestsRunOneAfterTheOther) {
    const ScriptText* first = Text({"*a", "@MARK a1", "@END"});
    const ScriptText* second = Text({"*b", "@MARK b1", "@END"});
    system.RequestScript(first, "*a", 0);
    system.RequestScript(second, "*b", 0);
    // Frame 1 finds *a, frame 2 runs a1 and @END, frame 3 finds *b, and frame 4 runs b1.
    RunFrames(5);
    EXPECT_EQ("a1@2 b1@4", Marks()) << "the second is picked up on the frame after the first one's @END";
}

TEST_F(RequestScriptTest, WaitDelaysTheNextLineByItsFrames) {
    const struct {
        const char* count;
        int nextFrame;
    } cases[] = {{"0", 2}, {"1", 2}, {"-4", 2}, {"2", 4}, {"3", 5}, {"5", 7}};
    for (const auto& c : cases) {
        marks.clear();
        // The frame counter restarts for each case so that each request begins at frame 0. The
        // previous request has already ended within its 10 frames.
        frame = 0;
        system.RequestScript(Text({"*w", "@MARK before", std::string("@WAIT ") + c.count, "@MARK after", "@END"}), "*w", 0);
        RunFrames(10);
        EXPECT_EQ("before@2 after@" + std::to_string(c.nextFrame), Marks()) << "@WAIT " << c.count;
    }
}

TEST_F(RequestScriptTest, ACommandThatAsksToWaitHoldsTheRunUntilItsUpdateAnswersZero) {
    // Update is called once a frame from frame 3. The answers 1 and 1 keep waiting, and the 0 on
    // frame 5 lets @MARK after run on that same frame, which makes three calls.
    hold.answers = {1, 1, 0};
    system.RequestScript(Text({"*h", "@MARK before", "@HOLD", "@MARK after", "@END"}), "*h", 0);
    RunFrames(2);
    EXPECT_EQ(ScriptWaitProc, RESTCB::GetTask(system.GetTask())->process);
    RunFrames(4);
    EXPECT_EQ("before@2 after@5", Marks()) << "the line after runs three frames after the command's frame";
    EXPECT_EQ(3, hold.updates);
}

TEST_F(RequestScriptTest, ASyntaxErrorEndsTheRunAndTheSystemServesNoMore) {
    const ScriptText* text = Text({"*a", "@MARK 1", "@NOPE", "@MARK 2", "@END"}, "gamen.txt");
    const Handle marker = system.RequestScript(text, "*a", 0);
    RunFrame();
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(RunFrame(), "0");
    EXPECT_EQ(SyntaxErrorReport("gamen.txt", 3), ::testing::internal::GetCapturedStderr());
    EXPECT_EQ("1@2", Marks());
    EXPECT_FALSE(P1::EnableTaskHandle(marker));
    EXPECT_EQ(ScriptErrorProc, RESTCB::GetTask(system.GetTask())->process);

    // After the error the task stays in ScriptErrorProc, so a new request is queued but its marker
    // is never removed and nothing runs.
    const Handle next = system.RequestScript(text, "*a", 0);
    RunFrames(3);
    EXPECT_TRUE(P1::EnableTaskHandle(next)) << "an errored system serves no further requests";
    EXPECT_EQ("1@2", Marks());
}

TEST_F(RequestScriptTest, ATextWithoutEndOrWithoutTheLabelStops) {
    system.RequestScript(Text({"*a", "@MARK 1"}), "*a", 0);
    RunFrame();
    // Running off a text without @END stops on frame 2 and leaves the system in its error process.
    EXPECT_STOP(RunFrame(), "!\"ｽｸﾘﾌﾟﾄﾖﾐｺﾐｴﾗｰ\"");
    EXPECT_EQ(ScriptErrorProc, RESTCB::GetTask(system.GetTask())->process);

    // A second system, with nothing registered, shows that a request's missing label is reported
    // and stops on the first frame, dropping the marker and turning the task to ScriptErrorProc.
    ScriptSystem other;
    other.Init();
    other.Start();
    const Handle marker = other.RequestScript(Text({"*a", "@END"}, "s.txt"), "*b", 0);
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(RunFrame(), "0");
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("/s.txt(*b) : 指定のラベルが見つかりません\n"));
    EXPECT_FALSE(P1::EnableTaskHandle(marker));
    EXPECT_EQ(ScriptErrorProc, RESTCB::GetTask(other.GetTask())->process);
}

TEST_F(RequestScriptTest, TheTasksAnswerUnknownMessagesWithInvalidState) {
    const Handle marker = system.RequestScript(Text({"*a", "@END"}), "*a", 0);
    ReportCapture capture;
    // The system's task and the marker each answer the unknown message 77 with -1 and a report.
    // The marker answers a frame message with 0.
    EXPECT_EQ(-1, P1::SendTaskMessage(system.GetTask(), 77, 0, Handle()));
    EXPECT_EQ(-1, P1::SendTaskMessage(marker, 77, 0, Handle()));
    EXPECT_EQ(0, P1::SendTaskMessage(marker, TASKMSG_FRAME, 0, Handle()));
    EXPECT_EQ(2u, capture.Count());
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

using ScriptChainsTest = ScriptSystemTest;

TEST_F(ScriptChainsTest, BuiltInsComeFirstThenTheRegisteredCommandsInOrder) {
    std::vector<std::string> names;
    // Following Next from the head lists the built-in commands ahead of the registered ones, in
    // the order they were registered. A command with a null name shows as "-".
    for (ScriptChainCommand* c = system.CommandChain(); c != nullptr; c = c->Next())
        names.push_back(c->Name() != nullptr ? c->Name() : "-");
    EXPECT_EQ((std::vector<std::string>{"@ADD", "@GOTO", "-", "@SET", "@SUB", "@XXX", "@XXX", "@END", "@MARK", "@HOLD"}), names);
    ASSERT_NE(nullptr, system.FlagChain());
    // The flag chain has one entry ahead of the registered flags, so x is its second link and y
    // follows x.
    EXPECT_EQ(&x, system.FlagChain()->Next());
    EXPECT_EQ(&y, x.Next());
}

TEST_F(ScriptChainsTest, ALinkedCommandOrFlagIsRefused) {
    EXPECT_STOP(system.RegisterScriptCommand(&mark), "FALSE==pCom->IsRegistered()");
    // The last command of the chain has no next link, but appending it again would link it to
    // itself and every later dispatch would loop.
    EXPECT_STOP(system.RegisterScriptCommand(&hold), "FALSE==pCom->IsRegistered()");
    // Flags already in the chain are refused in the same way, including y at the chain's end.
    EXPECT_STOP(system.RegisterScriptFlag(&x), "FALSE==pFlag->IsRegistered()");
    EXPECT_STOP(system.RegisterScriptFlag(&y), "FALSE==pFlag->IsRegistered()");
    // The refused calls left both chain ends unlinked.
    EXPECT_EQ(nullptr, hold.Next());
    EXPECT_EQ(nullptr, y.Next());
}

TEST_F(ScriptChainsTest, DispatchGivesTheLineToTheFirstMatchAndRecordsIt) {
    ScriptContext& context = system.Context();
    // An empty record gives the context a known start before the head and token are written.
    context.SetRecord(ScriptCommandRecord{});
    std::strcpy(context.head, "@MARK");
    std::strcpy(context.token1, "m");
    // Dispatch walks from the chain's head, and the first command whose name matches the head
    // executes. That command and its result are stored in the context.
    EXPECT_EQ(1, system.CommandChain()->Dispatch(context));
    EXPECT_EQ(&mark, context.command);
    EXPECT_EQ(1, context.result);
    std::strcpy(context.head, "@OTHER");
    // A head that no command matches returns 0 and leaves the command null and the result 0.
    EXPECT_EQ(0, system.CommandChain()->Dispatch(context));
    EXPECT_EQ(nullptr, context.command);
    EXPECT_EQ(0, context.result);
}

}  // namespace
