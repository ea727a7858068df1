/*
 * Tests the service chain gServiceP0, gServiceP1, gServiceP2 and gServicePG. Each service owns one
 * pool and a registration table of resident tasks. Broadcast, Reset, ProcessRequests, RunPriority
 * and DrawSprites act on the called service and every later one, with later pools handled first.
 * FindTask, FindSubTask, FindCommand and FindFlag search from the called service onward, earliest
 * first, and stop at the first answer. The ServiceTest fixture registers residents that trace each
 * message and lookup question they receive. The last test builds the chain itself to check
 * Finalize.
 */
#include "typesafeprocess/p_system/typesafeprocessservice.h"

#include <gtest/gtest.h>

#include "recording_drawer.h"
#include "service_fixture.h"
#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

// Distinct addresses that stand for script command and variable objects of the modules.
int g_commandObjects[3];
int g_flagObjects[3];
ScriptCommand* CommandObject(int n) { return reinterpret_cast<ScriptCommand*>(&g_commandObjects[n]); }
ScriptVariable* FlagObject(int n) { return reinterpret_cast<ScriptVariable*>(&g_flagObjects[n]); }

// Gives a cleared command record with only the head word set. The head text must fit the record's
// head array for strcpy.
ScriptCommandRecord Line(const char* head) {
    ScriptCommandRecord record;
    ClearScriptCommandRecord(record);
    std::strcpy(record.head, head);
    return record;
}

// Each pool's record is allocated from the memory of the pool before it in the chain.
TEST_F(ServiceTest, InitializeNestsEachPoolInTheMemoryOfThePoolBefore) {
    EXPECT_TRUE(gMCB.Contains(P0::GetInstance()));
    EXPECT_TRUE(P0::GetMcb()->Contains(P1::GetInstance()));
    EXPECT_TRUE(P1::GetMcb()->Contains(P2::GetInstance()));
    EXPECT_TRUE(P2::GetMcb()->Contains(PG::GetInstance()));
}

// A broadcast reaches the called service's tasks and those of every later service. The latest pool
// goes first, and within a service tasks go in registration order, so A comes before D. From P1,
// P0's A and D are not reached. SendToRegistered reaches only the called service's own tasks.
TEST_F(ServiceTest, BroadcastReachesTheLaterServicesFirst) {
    Register(gServiceP0, "A");
    Register(gServiceP1, "B");
    Register(gServicePG, "C");
    Register(gServiceP0, "D");
    Register(gServiceP2, "E");

    gServiceP0.Broadcast(TASKMSG_RESET, 0);
    EXPECT_EQ("C:10 E:10 B:10 A:10 D:10", TakeTrace());
    gServiceP1.Broadcast(TASKMSG_RESET, 0);
    EXPECT_EQ("C:10 E:10 B:10", TakeTrace());
    gServiceP0.SendToRegistered(TASKMSG_RESET);  // the service's own tasks only
    EXPECT_EQ("A:10 D:10", TakeTrace());
}

// Reset of a service broadcasts message 10 once from that service and once from each later one. A
// task in service Y therefore hears it once per service from the reset one down to Y. Resetting P1
// gives D C B from P1, then D C from P2, then D from PG.
TEST_F(ServiceTest, ResetDeliversMessage10OncePerServiceFromTheResetOneToTheTasksOwn) {
    Register(gServiceP0, "A");
    Register(gServiceP1, "B");
    Register(gServiceP2, "C");
    Register(gServicePG, "D");

    gServiceP2.Reset();
    EXPECT_EQ("D:10 C:10 D:10", TakeTrace());
    gServicePG.Reset();
    EXPECT_EQ("D:10", TakeTrace());
    gServiceP1.Reset();
    EXPECT_EQ("D:10 C:10 B:10 D:10 C:10 D:10", TakeTrace());
}

// Resetting P2 reinitialises P2 and the PG nested in it. Tasks in both go stale, and PG is made
// again, empty, inside P2. The P1 task survives. The game object is no longer found, but the
// registered GAMEHELPER is still found with its handle unchanged.
TEST_F(ServiceTest, ResetOfP2DiscardsP2AndPGButKeepsTheResidentsAndP1) {
    ServiceLink& game = Register(gServicePG, "GAMEHELPER");
    const Handle hP1 = P1::CreateTask(&ResidentProc, 14, &residents.back());
    const Handle hP2 = P2::CreateTask(&ResidentProc, 14, &residents.back());
    const Handle hObject = AddGameObject(game, "ZEL");
    ASSERT_EQ(hObject, gServiceP0.FindSubTask("ZEL", false));

    gServiceP2.Reset();
    EXPECT_FALSE(P2::EnableTaskHandle(hP2));
    EXPECT_FALSE(PG::EnableTaskHandle(hObject));
    EXPECT_TRUE(P1::EnableTaskHandle(hP1));
    EXPECT_TRUE(P2::GetMcb()->Contains(PG::GetInstance()));  // PG made again inside P2
    EXPECT_EQ(PG::GetTaskMax(), PG::GetTaskFreeCount());
    EXPECT_TRUE(gServiceP0.FindSubTask("ZEL", false).IsNull());
    EXPECT_EQ(game.GetTask(), gServiceP0.FindTask("GAMEHELPER", false));
}

// Services are asked in chain order from the called one, and within a service in registration
// order. The search stops at the first task that answers yes to IsName, so only the first DUP in
// P0 is asked.
TEST_F(ServiceTest, FindTaskTakesTheEarliestServiceAndWithinItTheFirstRegistered) {
    const ServiceLink& inPG = Register(gServicePG, "DUP");
    const ServiceLink& inP1 = Register(gServiceP1, "DUP");
    const ServiceLink& first = Register(gServiceP0, "DUP");
    Register(gServiceP0, "DUP");
    Register(gServiceP0, "ONLYP0");
    TakeTrace();

    EXPECT_EQ(first.GetTask(), gServiceP0.FindTask("DUP", true));
    EXPECT_EQ("DUP:IsName", TakeTrace());  // nobody after the first yes is asked
    EXPECT_EQ(inP1.GetTask(), gServiceP1.FindTask("DUP", true));
    EXPECT_EQ(inPG.GetTask(), gServicePG.FindTask("DUP", true));
    // A lookup on a later service never sees the tasks of the services before it.
    EXPECT_TRUE(gServicePG.FindTask("ONLYP0", false).IsNull());
    EXPECT_TRUE(gServiceP1.FindTask("ONLYP0", false).IsNull());
}

// FindTask asks the registered tasks with IsName. FindSubTask searches the game objects without
// asking them, so the trace stays empty. From PG, FindSubTask finds the object, while FindTask
// finds no resident named PCHR there.
TEST_F(ServiceTest, FindTaskAndFindSubTaskSearchDifferentLists) {
    const ServiceLink& resident = Register(gServiceP0, "PCHR");
    ServiceLink& game = Register(gServicePG, "GAMEHELPER");
    const Handle hObject = AddGameObject(game, "PCHR");
    TakeTrace();

    EXPECT_EQ(resident.GetTask(), gServiceP0.FindTask("PCHR", true));
    EXPECT_EQ("PCHR:IsName", TakeTrace());
    EXPECT_EQ(hObject, gServiceP0.FindSubTask("PCHR", true));
    EXPECT_EQ("", TakeTrace());  // the registered tasks are not asked for sub-tasks
    EXPECT_EQ(hObject, gServicePG.FindSubTask("PCHR", true));
    EXPECT_TRUE(gServicePG.FindTask("PCHR", false).IsNull());
}

// From P0, FindSubTask asks the overlays first (both traced) and only then reaches PG's game
// objects. The overlay is found from P0 but not from PG.
TEST_F(ServiceTest, FindSubTaskOnP0ReachesTheGameObjectsAfterTheOverlays) {
    Register(gServiceP0, "ORVPREV");
    ServiceLink& orv = Register(gServiceP0, "ORV");
    ServiceLink& game = Register(gServicePG, "GAMEHELPER");
    Register(gServicePG, "CAMERA");
    AddOverlay(orv, "::MainScreen");
    const Handle hDebug = AddOverlay(orv, "::DebugScreen");
    const Handle hObject = AddGameObject(game, "ZEL");
    TakeTrace();

    EXPECT_EQ(hObject, gServiceP0.FindSubTask("ZEL", true));
    EXPECT_EQ("::MainScreen:IsName ::DebugScreen:IsName", TakeTrace());
    EXPECT_EQ(hDebug, gServiceP0.FindSubTask("::DebugScreen", true));
    EXPECT_TRUE(gServicePG.FindSubTask("::DebugScreen", false).IsNull());
}

// A PG reset empties the game objects. The CAMERA resident and P0's overlay are still found.
TEST_F(ServiceTest, AfterAPGResetNoGameObjectIsFoundButTheResidentsAndOverlaysAre) {
    ServiceLink& orv = Register(gServiceP0, "ORV");
    ServiceLink& game = Register(gServicePG, "GAMEHELPER");
    const ServiceLink& camera = Register(gServicePG, "CAMERA");
    const Handle hOverlay = AddOverlay(orv, "::MainScreen");
    AddGameObject(game, "ZEL");
    AddGameObject(game, "TURTLE");

    gServicePG.Reset();
    EXPECT_TRUE(gServiceP0.FindSubTask("ZEL", false).IsNull());
    EXPECT_TRUE(gServiceP0.FindSubTask("TURTLE", false).IsNull());
    EXPECT_EQ(camera.GetTask(), gServiceP0.FindTask("CAMERA", true));
    EXPECT_EQ(hOverlay, gServiceP0.FindSubTask("::MainScreen", true));

    const Handle hAgain = AddGameObject(game, "ZEL");  // objects register again in the new pool
    EXPECT_EQ(hAgain, gServiceP0.FindSubTask("ZEL", true));
}

// A required lookup that finds nothing in the called service or any later one stops with an empty
// message. A match in a later service avoids the stop, and required = false just returns null.
TEST_F(ServiceTest, RequiredLookupsThatFindNothingStop) {
    Register(gServiceP0, "GAMEDATA");
    EXPECT_STOP(gServiceP0.FindTask("NOBODY", true), "");
    EXPECT_STOP(gServiceP0.FindSubTask("NOBODY", true), "");
    // Found further down the chain: no stop in the service that was called.
    Register(gServicePG, "CAMERA");
    EXPECT_FALSE(gServiceP0.FindTask("CAMERA", true).IsNull());
    EXPECT_TRUE(gServiceP0.FindTask("NOBODY", false).IsNull());
}

// Command lookups ask P0, then P1, then P2, then PG. From P0, "@TURTLE" is found in P1 after
// GAMEDATA says no. From P2 only PG is asked, and an unknown word asks all three. Flags follow the
// same order: GFLG00 from P0 gives P0's object, and from P1 it gives PG's.
TEST_F(ServiceTest, CommandAndFlagLookupsFollowTheChainOrder) {
    ServiceLink& inPG = Register(gServicePG, "MONSMGR");
    ServiceLink& inP0 = Register(gServiceP0, "GAMEDATA");
    ServiceLink& inP1 = Register(gServiceP1, "GAME");
    ResidentOf(inPG) = Resident{"MONSMGR", "@TURTLE", CommandObject(0), "GFLG00", FlagObject(0), true, &trace};
    ResidentOf(inP0) = Resident{"GAMEDATA", "@GAMEDATA", CommandObject(1), "GFLG00", FlagObject(1), true, &trace};
    ResidentOf(inP1) = Resident{"GAME", "@TURTLE", CommandObject(2), "LFLG00", FlagObject(2), true, &trace};
    TakeTrace();

    ScriptCommandRecord turtle = Line("@TURTLE");
    EXPECT_EQ(CommandObject(2), gServiceP0.FindCommand(turtle));  // P1 before PG
    EXPECT_EQ("GAMEDATA:FindCommand GAME:FindCommand", TakeTrace());
    EXPECT_EQ(CommandObject(0), gServiceP2.FindCommand(turtle));
    EXPECT_EQ("MONSMGR:FindCommand", TakeTrace());
    ScriptCommandRecord unknown = Line("@NOTHING");
    EXPECT_EQ(nullptr, gServiceP0.FindCommand(unknown));
    EXPECT_EQ("GAMEDATA:FindCommand GAME:FindCommand MONSMGR:FindCommand", TakeTrace());

    EXPECT_EQ(FlagObject(1), gServiceP0.FindFlag("GFLG00"));  // P0 before PG
    EXPECT_EQ(FlagObject(0), gServiceP1.FindFlag("GFLG00"));
    EXPECT_EQ(FlagObject(2), gServiceP0.FindFlag("LFLG00"));
    EXPECT_EQ(nullptr, gServiceP0.FindFlag("SFLG00"));
}

// A registered task that does not know a lookup kind answers -1 after its report; that is no
// answer, never a found object or a yes.
TEST_F(ServiceTest, ATaskThatDoesNotKnowTheLookupIsPassedOver) {
    // This resident reports and returns -1 for every lookup. Each lookup moves on to GAMEDATA, and
    // FAULTY is not found even by its own name.
    ServiceLink& faulty = Register(gServiceP0, "FAULTY");
    ResidentOf(faulty).answersLookups = false;
    ServiceLink& good = Register(gServiceP0, "GAMEDATA");
    ResidentOf(good).commandWord = "@GAMEDATA";
    ResidentOf(good).command = CommandObject(1);
    ResidentOf(good).flagName = "GOLD";
    ResidentOf(good).flag = FlagObject(1);

    ReportCapture capture;
    EXPECT_EQ(good.GetTask(), gServiceP0.FindTask("GAMEDATA", true));
    EXPECT_TRUE(gServiceP0.FindTask("FAULTY", false).IsNull());
    ScriptCommandRecord line = Line("@GAMEDATA");
    EXPECT_EQ(CommandObject(1), gServiceP0.FindCommand(line));
    EXPECT_EQ(FlagObject(1), gServiceP0.FindFlag("GOLD"));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

// Newly created tasks join the run lists only after ProcessRequests. Then RunPriority(5) from P0
// frames PG, P2, P1 and P0, in that order.
TEST_F(ServiceTest, RequestsAndFramePassesRunTheLaterPoolsFirst) {
    residents.push_back(Resident{"", "", nullptr, "", nullptr, true, &trace});
    // The task gets only its handle, so it reads the message kind from its record and traces its
    // index on frame messages.
    auto frameProc = [](Handle self) -> Param {
        TaskRecord* task = RESTCB::GetTask(self);
        if (task->message.type == TASKMSG_FRAME)
            static_cast<Resident*>(task->pUser)->trace->push_back(std::to_string(self.GetIndex()));
        return 0;
    };
    const Handle h0 = P0::CreateTask(frameProc, 5, &residents.back());
    const Handle h1 = P1::CreateTask(frameProc, 5, &residents.back());
    const Handle h2 = P2::CreateTask(frameProc, 5, &residents.back());
    const Handle hG = PG::CreateTask(frameProc, 5, &residents.back());

    gServiceP0.RunPriority(5);
    EXPECT_EQ("", TakeTrace());  // not linked before the requests are processed
    gServiceP0.ProcessRequests();
    gServiceP0.RunPriority(5);
    const std::string expected = std::to_string(hG.GetIndex()) + " " + std::to_string(h2.GetIndex()) + " " +
                                 std::to_string(h1.GetIndex()) + " " + std::to_string(h0.GetIndex());
    EXPECT_EQ(expected, TakeTrace());
}

// DrawSprites(5) draws sub-layer 0 of priority 5 in the called pool and every later one, later
// pools first. The sub-layer 1 sprite and the priority 6 sprite are not drawn, and from P1 the P0
// sprite is left out.
TEST_F(ServiceTest, DrawSpritesDrawsSubLayer0OfTheLaterPoolsFirst) {
    RecordingDrawer drawer;
    P0::LinkSprite(drawer.Name(P0::NewSprite<Sprite2D>(), "p0"), 5, 0);
    P0::LinkSprite(drawer.Name(P0::NewSprite<Sprite2D>(), "p0s1"), 5, 1);
    P1::LinkSprite(drawer.Name(P1::NewSprite<Sprite2D>(), "p1"), 5, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<Sprite2D>(), "pg"), 5, 0);
    PG::LinkSprite(drawer.Name(PG::NewSprite<Sprite2D>(), "pg6"), 6, 0);

    gServiceP0.DrawSprites(5, drawer);
    EXPECT_EQ("2D:pg 2D:p1 2D:p0", drawer.Take());
    gServiceP1.DrawSprites(5, drawer);
    EXPECT_EQ("2D:pg 2D:p1", drawer.Take());
}

// While an iterator is open on the table, AddEntry stops. End closes the walk.
TEST_F(ServiceTest, RegisteringDuringAWalkOfTheTableStops) {
    Register(gServiceP0, "ORVPREV");
    ServiceLink extra;
    ServiceTable::Iterator it;
    it.Begin(gServiceP0.GetRegistrationTable(), 0);
    EXPECT_STOP(gServiceP0.GetRegistrationTable().AddEntry(extra, Handle()), "0==m_atomicCount");
    it.End();
}

// Finalize from P0 sends message 20 once to every registered task, PG's first. It then gives all
// nested pools back, so the top-level memory usage returns to what it was before
// StartServiceChain. The tables are left empty. Clear and StopTaskSystem tidy up, since no fixture
// does it here.
TEST(ServiceFinalize, FinalizeTellsEveryRegisteredTaskOnceAndGivesThePoolsBack) {
    StartOuterPools();
    std::uint32_t usedBefore = 0, freeBefore = 0;
    gMCB.GetUsage(&usedBefore, &freeBefore);
    StartServiceChain();
    std::vector<std::string> trace;
    std::deque<Resident> residents;
    std::deque<ServiceLink> links;
    TypeSafeProcessService* services[] = {&gServiceP0, &gServiceP1, &gServiceP2, &gServicePG};
    const char* names[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        residents.push_back(Resident{names[i], "", nullptr, "", nullptr, true, &trace});
        links.emplace_back();
        services[i]->GetRegistrationTable().AddEntry(links.back(), P0::CreateTask(&ResidentProc, 14, &residents.back()));
    }

    // The resident tasks live in P0, which goes last: every notice is delivered.
    gServiceP0.Finalize(gMCB);
    std::string text;
    for (const std::string& entry : trace) text += entry + " ";
    EXPECT_EQ("D:20 C:20 B:20 A:20 ", text);
    std::uint32_t usedAfter = 0, freeAfter = 0;
    gMCB.GetUsage(&usedAfter, &freeAfter);
    EXPECT_EQ(usedBefore, usedAfter);
    EXPECT_EQ(freeBefore, freeAfter);
    ServiceTable::Iterator it;
    // On an empty table Begin returns null, and End still closes the walk.
    EXPECT_EQ(nullptr, it.Begin(gServiceP0.GetRegistrationTable(), 0));
    it.End();
    for (TypeSafeProcessService* service : services) service->Clear();
    StopTaskSystem();
}

}  // namespace
