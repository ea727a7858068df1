// The screen manager on the started game: "gamen.txt" starts a stub screen by name, the screen
// ends itself with a result, the manager ends it in its own turn and clears PG, and the script
// goes on two frames after the end and reads the result; the manager's stops and reports.
#include "task/task_gamen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orv_fixture.h"
#include "orvcore.h"
#include "orvservice.h"
#include "support/stop_matchers.h"
#include "system/script/script_command.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// What the stub screen saw, by the frame number the test counts (the first frame run is 1).
struct StubRecord {
    GamenManager* manager = nullptr;  // kept from MsgGamenStart until MsgGamenEnd
    GamenManager* startedBy = nullptr;
    bool finishedThisRun = false;
    int starts = 0, ends = 0, probes = 0;
    int startFrame = -1, finishFrame = -1, endFrame = -1, probeFrame = -1;
    Handle hPgTask;             // made in PG at every start
    bool pgTaskAtEnd = false;   // still there when MsgGamenEnd arrived
    // Set by the test: frames after its start at which the screen ends, and with what.
    int finishAfter = 0;
    std::uint8_t finishResult = 7;
};

StubRecord g_stub;
int g_frame = 0;

Param StubPgProc(Handle self) { return 0; }

// "@PROBE": notes the frame in which the script reached it.
class ProbeCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@PROBE") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& context) override {
        ++g_stub.probes;
        g_stub.probeFrame = g_frame;
        return 1;
    }
} s_probe;

// The screen "STUB": a resident task answering the screen contract and the "@PROBE" lookup.
Param StubScreenProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "STUB") == 0 ? 1 : 0;
    if (type == MsgGamenStart.GetId()) {
        g_stub.manager = g_stub.startedBy = MsgGamenStart.FromParam(message);
        g_stub.finishedThisRun = false;
        ++g_stub.starts;
        g_stub.startFrame = g_frame;
        g_stub.hPgTask = PG::CreateTask(StubPgProc, 14, nullptr);
        return 0;
    }
    if (type == MsgGamenEnd.GetId()) {
        EXPECT_EQ(g_stub.manager, MsgGamenEnd.FromParam(message));
        ++g_stub.ends;
        g_stub.endFrame = g_frame;
        g_stub.pgTaskAtEnd = PG::EnableTaskHandle(g_stub.hPgTask);
        g_stub.manager = nullptr;
        return 0;
    }
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(s_probe.IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    return 0;
}

// The stub's control task in P1 at priority 4, as the front-end screens end themselves.
Param StubControlProc(Handle self) {
    if (P1::GetTaskMessage(self).GetType() != TASKMSG_FRAME) return 0;
    if (g_stub.manager == nullptr || g_stub.finishedThisRun) return 0;
    if (g_frame - g_stub.startFrame < g_stub.finishAfter) return 0;
    g_stub.finishedThisRun = true;
    g_stub.finishFrame = g_frame;
    g_stub.manager->Finish(g_stub.finishResult);
    return 0;
}

ServiceLink s_stubLink;  // lives as long as the registration tables that may link it

class GamenTest : public OrvTest {
protected:
    GamenTest() {
        g_stub = StubRecord();
        g_frame = 0;
    }
    ~GamenTest() override {
        if (started_) EndGame();
    }

    // Starts the game (which queues "gamen.txt" at "*init") and registers the stub screen with
    // the P1 service before the first frame; the stub's control task at the priority given.
    void Start(int controlPriority = 4) {
        ASSERT_TRUE(StartGame(backend));
        started_ = true;
        hStub = P0::CreateTask(StubScreenProc, 14, nullptr);
        s_stubLink.Reset();
        gServiceP1.GetRegistrationTable().AddEntry(s_stubLink, hStub);
        P1::CreateTask(StubControlProc, controlPriority, nullptr);
        hManager = gServiceP0.FindTask("GAMENMGR", true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++g_frame;
            GetPlatform().GetApplication().RunFrames(1);
        }
    }
    // A line for a direct lookup through the services, as the forwarding command asks.
    static ScriptContext Line(const char* head, const char* argument) {
        ScriptContext context;
        std::strcpy(context.head, head);
        std::strcpy(context.token1, argument);
        return context;
    }
    static int Execute(ScriptContext& context) {
        ScriptCommand* command = gServiceP0.FindCommand(context);
        EXPECT_NE(nullptr, command) << context.head;
        return command != nullptr ? command->Execute(context) : -99;
    }
    // A screen ended outside the frame loop: the manager's turn done by hand.
    static void EndScreen(std::uint8_t n) {
        GetGamenManager().Finish(n);
        GetGamenManager().Update();
    }

    Handle hStub;
    Handle hManager;

private:
    bool started_ = false;
};

// ---- The flow ----

class GamenTiming : public GamenTest, public ::testing::WithParamInterface<int> {};

TEST_P(GamenTiming, TheScreenEndsInTheFrameItFinishesAndTheScriptGoesOnTwoFramesLaterWithItsResult) {
    WriteGamenScript({"*init", "@GAMEN STUB", "@IF GAMEN = 7", "@PROBE", "@ENDIF", "@END"});
    g_stub.finishAfter = GetParam();
    Start();
    Frames(2);  // the runner takes the request, then runs "@GAMEN"
    ASSERT_EQ(1, g_stub.starts);
    EXPECT_EQ(&GetGamenManager(), g_stub.startedBy);
    if (GetParam() > 0) {
        EXPECT_EQ(hStub, GetGamenManager().GetGamen());
        EXPECT_EQ(1, GetGamenManager().IsRunning());
    }

    while (g_stub.finishFrame < 0 && g_frame < 20) Frames(1);
    ASSERT_EQ(g_stub.startFrame + GetParam(), g_stub.finishFrame);
    EXPECT_EQ(g_stub.finishFrame, g_stub.endFrame) << "MsgGamenEnd in the frame of the finish";
    EXPECT_TRUE(GetGamenManager().GetGamen().IsNull());
    EXPECT_EQ(0, GetGamenManager().IsFinished());
    EXPECT_EQ(7, GetGamenManager().Result());

    Frames(1);
    EXPECT_EQ(0, g_stub.probes) << "the runner only stops waiting in frame N + 1";
    Frames(1);
    EXPECT_EQ(1, g_stub.probes);
    EXPECT_EQ(g_stub.finishFrame + 2, g_stub.probeFrame);
    EXPECT_EQ(1, g_stub.ends);
}

INSTANTIATE_TEST_SUITE_P(FinishAfter, GamenTiming, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Frames"; });

// A screen ended by a task whose turn comes before the flow's runner (as a stage event's
// "@ENDGAMEN" on a runner of its own): the manager still ends it in that frame, the runner sees
// no screen running in its turn of the same frame, and the next line runs one frame after.
TEST_F(GamenTest, AScreenEndedBeforeTheRunnersTurnLetsTheScriptGoOnOneFrameLater) {
    WriteGamenScript({"*init", "@GAMEN STUB", "@IF GAMEN = 7", "@PROBE", "@ENDIF", "@END"});
    g_stub.finishAfter = 3;
    Start(0);
    while (g_stub.finishFrame < 0 && g_frame < 20) Frames(1);
    ASSERT_LT(0, g_stub.finishFrame);
    EXPECT_EQ(g_stub.finishFrame, g_stub.endFrame) << "MsgGamenEnd in the frame of the finish";
    EXPECT_EQ(0, g_stub.probes);
    Frames(1);
    EXPECT_EQ(1, g_stub.probes);
    EXPECT_EQ(g_stub.finishFrame + 1, g_stub.probeFrame);
}

TEST_F(GamenTest, TheScriptBranchesOnTheResultAndGamenReadsZeroBeforeAnyScreen) {
    WriteGamenScript({"*init", "@IF GAMEN = 0", "@PROBE", "@ENDIF",  //
                      "@GAMEN STUB", "@IF GAMEN = 7", "@PROBE", "@ENDIF", "@END"});
    g_stub.finishResult = 3;
    Start();
    Frames(8);
    EXPECT_EQ(1, g_stub.ends);
    EXPECT_EQ(1, g_stub.probes) << "only the probe before the screen";
    EXPECT_EQ(g_stub.startFrame, g_stub.probeFrame) << "the lines before a screen run in its frame";
    EXPECT_EQ(3, GetGamenManager().Result());
}

TEST_F(GamenTest, ScreensFollowOneAnotherAndEachEmptiesPg) {
    WriteGamenScript({"*init", "@GAMEN STUB", "@GAMEN STUB", "@PROBE", "@END"});
    g_stub.finishAfter = 1;
    Start();
    const Handle hBefore = PG::CreateTask(StubPgProc, 14, nullptr);
    Frames(3);
    ASSERT_EQ(1, g_stub.ends);
    EXPECT_TRUE(g_stub.pgTaskAtEnd) << "PG is re-initialised only after MsgGamenEnd";
    EXPECT_FALSE(PG::EnableTaskHandle(g_stub.hPgTask));
    EXPECT_FALSE(PG::EnableTaskHandle(hBefore));
    Frames(6);
    EXPECT_EQ(2, g_stub.starts);
    EXPECT_EQ(2, g_stub.ends);
    EXPECT_FALSE(PG::EnableTaskHandle(g_stub.hPgTask));
    EXPECT_EQ(1, g_stub.probes);
}

TEST_F(GamenTest, AMissingScreenFlowIsNamedAndTheGameRunsOn) {
    std::filesystem::remove(folder / GAMEN_SCRIPT_NAME);
    ::testing::internal::CaptureStderr();
    Start();
    Frames(5);
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, output.find("\"gamen.txt\"")) << output;
    EXPECT_EQ(0, GetGamenManager().IsRunning());
    EXPECT_EQ(0u, GetGamenManager().QueuedRequests());
}

TEST_F(GamenTest, ASecondResetWhileIdleLeavesOneServingTaskAndRunsTheFlowOnce) {
    WriteGamenScript({"*init", "@PROBE", "@END"});
    Start();
    const Handle hFirstRunner = GetGamenManager().GetTask();
    EXPECT_EQ(0, P0::SendTaskMessage(hManager, TASKMSG_RESET, 0, Handle()));
    EXPECT_FALSE(P1::EnableTaskHandle(hFirstRunner));
    EXPECT_TRUE(P1::EnableTaskHandle(GetGamenManager().GetTask()));
    Frames(4);
    EXPECT_EQ(1, g_stub.probes);
}

// ---- Lookups ----

TEST_F(GamenTest, TheManagerAnswersItsNameItsWordsAndNothingElse) {
    Start();
    EXPECT_EQ(1, MsgIsName.Send(hManager, "GAMENMGR", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hManager, "GAMENMG", Handle()));
    EXPECT_EQ(0, P0::SendTaskMessage(hManager, MsgServiceNotice.GetId(), 0, Handle()));

    ScriptVariable* gamen = gServiceP0.FindFlag("GAMEN");
    ASSERT_NE(nullptr, gamen);
    EXPECT_EQ(0, gamen->Get());
    gamen->Set(9);
    EXPECT_EQ(9, GetGamenManager().Result());
    for (const char* name : {"GAMENX", "GAME", "gamen"}) EXPECT_EQ(nullptr, gServiceP0.FindFlag(name)) << name;

    for (const char* head : {"@GAMENX", "@GAME", "@ENDGAMENS"}) {
        ScriptContext context = Line(head, "STUB");
        EXPECT_EQ(nullptr, MsgFindCommand.Send(hManager, &context, Handle())) << head;
    }
    ScriptContext gamenLine = Line("@GAMEN", "STUB");
    ScriptContext endLine = Line("@ENDGAMEN", "1");
    ScriptCommand* gamenCommand = MsgFindCommand.Send(hManager, &gamenLine, Handle());
    ScriptCommand* endCommand = MsgFindCommand.Send(hManager, &endLine, Handle());
    ASSERT_NE(nullptr, gamenCommand);
    ASSERT_NE(nullptr, endCommand);
    EXPECT_NE(gamenCommand, endCommand);
    EXPECT_EQ(0, endCommand->Update());

    ReportCapture capture;
    EXPECT_EQ(-1, P0::SendTaskMessage(hManager, 777, 0, Handle()));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

// ---- "@ENDGAMEN" ----

struct EndGamenCase {
    const char* argument;
    bool stops;
    int result;
};

TEST_F(GamenTest, EndGamenTakesZeroTo255AndEndsItsScript) {
    Start();
    const EndGamenCase cases[] = {
        {"255", false, 255}, {"0", false, 0}, {"abc", false, 0}, {"", false, 0},
        {"256", true, 0},    {"-1", true, 0}, {"99999999999", true, 0},
    };
    for (const EndGamenCase& c : cases) {
        SCOPED_TRACE(c.argument);
        GetGamenManager().SetResult(42);
        GetGamenManager().StartGamen(hStub);
        ScriptContext line = Line("@ENDGAMEN", c.argument);
        if (c.stops) {
            EXPECT_STOP(Execute(line), "n>=0 && n<=255");
            EXPECT_EQ(1, GetGamenManager().IsRunning());
            EXPECT_EQ(0, line.endFlag);
            EndScreen(0);
            continue;
        }
        EXPECT_EQ(1, Execute(line));
        EXPECT_EQ(1, line.endFlag) << "the end request of the running script";
        EXPECT_EQ(c.result, GetGamenManager().Result());
        EXPECT_EQ(0, GetGamenManager().IsRunning());
        EXPECT_EQ(1, GetGamenManager().IsFinished());
        GetGamenManager().Update();
    }
    EXPECT_EQ(7, g_stub.ends);
}

TEST_F(GamenTest, EndGamenInAScriptEndsThatRunLikeEnd) {
    Start();
    GetGamenManager().StartGamen(hStub);
    auto text = MakeScriptText(CrLfLines({"*t", "@ENDGAMEN 5", "@NOPE", "@END"}), "stage.txt");
    EXPECT_EQ(1, GetSystemCore().scriptSystem.RunScript(text.get(), "*t", 0));
    EXPECT_EQ(5, GetGamenManager().Result());
    EXPECT_EQ(0, GetGamenManager().IsRunning());
}

// ---- Stops ----

TEST_F(GamenTest, StartingAndEndingOutOfTurnStops) {
    Start();
    ScriptContext unknown = Line("@GAMEN", "NOPE");
    EXPECT_STOP(Execute(unknown), "0");
    EXPECT_EQ(0, GetGamenManager().IsRunning());

    ScriptContext end = Line("@ENDGAMEN", "1");
    EXPECT_STOP(Execute(end), "0");  // no screen runs
    EXPECT_STOP(GetGamenManager().Finish(1), "0");

    GetGamenManager().StartGamen(hStub);
    EXPECT_STOP(GetGamenManager().StartGamen(hStub), "0");  // still running
    EXPECT_STOP(P0::SendTaskMessage(hManager, TASKMSG_RESET, 0, Handle()), "0");
    GetGamenManager().Finish(2);
    EXPECT_STOP(GetGamenManager().Finish(3), "0");  // a second finish in the same frame
    EXPECT_STOP(GetGamenManager().StartGamen(hStub), "o.hGamen_.IsNull()");  // finished, not yet ended
    EXPECT_EQ(1, g_stub.starts);

    GetGamenManager().Update();
    EXPECT_EQ(1, g_stub.ends);
    GetGamenManager().StartGamen(hStub);
    EXPECT_EQ(2, g_stub.starts);
}

TEST_F(GamenTest, AnUnknownScreenInAScriptStopsTheRun) {
    Start();
    auto text = MakeScriptText(CrLfLines({"*t", "@GAMEN NOPE", "@PROBE", "@END"}), "flow.txt");
    EXPECT_STOP(GetSystemCore().scriptSystem.RunScript(text.get(), "*t", 0), "0");
    EXPECT_EQ(0, g_stub.probes);
    EXPECT_EQ(0, g_stub.starts);
}

TEST_F(GamenTest, DeleteEndsTheTaskAndLeavesARunningScreen) {
    Start();
    GetGamenManager().StartGamen(hStub);
    EXPECT_EQ(0, P0::SendTaskMessage(hManager, MsgDelete.GetId(), 0, Handle()));
    EXPECT_FALSE(P0::EnableTaskHandle(hManager));
    EXPECT_EQ(0, GetGamenManager().IsRunning());
    EXPECT_EQ(0, GetGamenManager().IsFinished());
}

}  // namespace
