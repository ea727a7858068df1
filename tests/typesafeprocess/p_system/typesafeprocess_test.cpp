/*
 * Checks which static operations each pool class offers, using concepts fixed by static_asserts.
 * It then checks the configured task, ccb and sprite counts and each pool's range of handle
 * indices. Each pool's record lives in the memory of the pool before it: gMCB holds P0, P0 holds
 * P1, P1 holds P2 and P2 holds PG. So Initialize, Create, Destroy and DiscardInstance on one pool
 * change what the outer pool's memory holds. MemoryOf and UnitsOf express usage and record sizes
 * in memory units so rows compare directly.
 */
#include "typesafeprocess/p_system/typesafeprocess.h"

#include <gtest/gtest.h>

#include "support/stop_matchers.h"
#include "task_system_fixture.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Which operation exists in which pool.
template <class P> concept CanCreate = requires(Handle h) { P::CreateTask(nullptr, 1, nullptr); P::GetTaskMessage(h); };
// Each concept is true only when every listed call compiles for P. The asserts below fix the exact
// set for each pool, so adding or removing an operation from any pool fails compilation here.
template <class P> concept CanKill = requires(Handle h) {
    P::KillTask(h); P::SetTaskParam(h, nullptr); P::GetTaskParam(h); P::EnableTaskHandle(h);
    P::SendTaskMessage(h, 1, 0, h);
};
template <class P> concept CanChangeProcess = requires(Handle h) { P::ChangeTaskProcess(h, nullptr); };
template <class P> concept CanChangeProcessAndUser = requires(Handle h) { P::ChangeTaskProcess(h, nullptr, nullptr); };
template <class P> concept CanChangePriority = requires(Handle h) { P::ChangeTaskPriority(h, 1); };
template <class P> concept CanRun = requires { P::FlushTaskRequests(); P::ExecuteTasks(0); };
template <class P> concept CanInitialize = requires { P::Initialize(); };
template <class P> concept HasCounters = requires(std::uint32_t* u) {
    P::GetTaskFreeCount(); P::GetCcbFreeCount(); P::GetSpriteFreeCount(); P::GetMemoryUsage(u, u);
};

// PF offers only Initialize and the counters. PSys can create, change process and run, but cannot
// kill, change priority, initialize or count. P2 lacks both kinds of process change and the
// priority change. Only PG has the three-argument ChangeTaskProcess.
static_assert(CanCreate<P0> && CanCreate<P1> && CanCreate<P2> && CanCreate<PG> && CanCreate<PSys> && !CanCreate<PF>);
static_assert(CanKill<P0> && CanKill<P1> && CanKill<P2> && CanKill<PG> && !CanKill<PSys> && !CanKill<PF>);
static_assert(CanChangeProcess<P0> && CanChangeProcess<P1> && !CanChangeProcess<P2> && CanChangeProcess<PG> &&
              CanChangeProcess<PSys> && !CanChangeProcess<PF>);
static_assert(!CanChangeProcessAndUser<P0> && !CanChangeProcessAndUser<P1> && !CanChangeProcessAndUser<P2> &&
              CanChangeProcessAndUser<PG> && !CanChangeProcessAndUser<PSys> && !CanChangeProcessAndUser<PF>);
static_assert(CanChangePriority<P0> && CanChangePriority<P1> && !CanChangePriority<P2> && CanChangePriority<PG> &&
              !CanChangePriority<PSys> && !CanChangePriority<PF>);
static_assert(CanRun<P0> && CanRun<P1> && CanRun<P2> && CanRun<PG> && CanRun<PSys> && !CanRun<PF>);
static_assert(CanInitialize<P0> && CanInitialize<P1> && CanInitialize<P2> && CanInitialize<PG> && !CanInitialize<PSys> &&
              CanInitialize<PF>);
static_assert(HasCounters<P0> && HasCounters<P1> && HasCounters<P2> && HasCounters<PG> && !HasCounters<PSys> &&
              HasCounters<PF>);

// Defaulted == lets one EXPECT_EQ compare used and free together.
struct Usage {
    std::uint32_t used = 0, free = 0;
    bool operator==(const Usage&) const = default;
};
template <class P>
Usage MemoryOf() {
    Usage u;
    P::GetMemoryUsage(&u.used, &u.free);
    return u;
}
// McbBlockSize gives the bytes a record occupies in an MCB. Dividing by MCB_UNIT_SIZE gives the
// units that GetMemoryUsage reports.
std::uint32_t UnitsOf(std::size_t recordBytes) { return static_cast<std::uint32_t>(McbBlockSize(recordBytes) / MCB_UNIT_SIZE); }

using Pools = TaskSystemTest;

// The rows are P0, P1, P2, PG and PF; PSys has no counters and is checked after the loop. A pool's
// used units equal the record of the pool nested in it: P0 holds P1, P1 holds P2 and P2 holds PG.
// PG and PF hold nothing. Used plus free is one below the configured size, for example 900000 - 1
// for P0.
TEST_F(Pools, SizesAndCountsAsConfigured) {
    const struct {
        int taskMax, taskFree, ccbMax, ccbFree, spriteMax;
        Usage memory;
    } expected[] = {
        {90, 90, 60, 60, 64, {UnitsOf(sizeof(P1)), 900000 - 1 - UnitsOf(sizeof(P1))}},
        {60, 60, 128, 128, 256, {UnitsOf(sizeof(P2)), 800000 - 1 - UnitsOf(sizeof(P2))}},
        {100, 100, 128, 128, 64, {UnitsOf(sizeof(PG)), 200000 - 1 - UnitsOf(sizeof(PG))}},
        {300, 300, 256, 256, 1024, {0, 79999}},
        {50, 50, 256, 256, 16, {0, 9999}},
    };
    const struct {
        int taskMax, taskFree, ccbMax, ccbFree, spriteMax;
        Usage memory;
    } actual[] = {
        {P0::GetTaskMax(), P0::GetTaskFreeCount(), P0::GetCcbMax(), P0::GetCcbFreeCount(), P0::GetSpriteMax(), MemoryOf<P0>()},
        {P1::GetTaskMax(), P1::GetTaskFreeCount(), P1::GetCcbMax(), P1::GetCcbFreeCount(), P1::GetSpriteMax(), MemoryOf<P1>()},
        {P2::GetTaskMax(), P2::GetTaskFreeCount(), P2::GetCcbMax(), P2::GetCcbFreeCount(), P2::GetSpriteMax(), MemoryOf<P2>()},
        {PG::GetTaskMax(), PG::GetTaskFreeCount(), PG::GetCcbMax(), PG::GetCcbFreeCount(), PG::GetSpriteMax(), MemoryOf<PG>()},
        {PF::GetTaskMax(), PF::GetTaskFreeCount(), PF::GetCcbMax(), PF::GetCcbFreeCount(), PF::GetSpriteMax(), MemoryOf<PF>()},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].taskMax, actual[i].taskMax) << i;
        EXPECT_EQ(expected[i].taskFree, actual[i].taskFree) << i;
        EXPECT_EQ(expected[i].ccbMax, actual[i].ccbMax) << i;
        EXPECT_EQ(expected[i].ccbFree, actual[i].ccbFree) << i;
        EXPECT_EQ(expected[i].spriteMax, actual[i].spriteMax) << i;
        EXPECT_EQ(expected[i].memory, actual[i].memory) << i;
    }
    EXPECT_EQ(100, PSys::GetTaskMax());
    EXPECT_EQ(3, PSys::GetCcbMax());
    EXPECT_EQ(16, PSys::GetSpriteMax());
    std::uint32_t used = 0, free = 0;
    gMCB.GetUsage(&used, &free);
    // The top-level memory holds RESTCB, PSys, PF and P0, and its used plus free is 999999.
    EXPECT_EQ(UnitsOf(sizeof(RESTCB)) + UnitsOf(sizeof(PSys)) + UnitsOf(sizeof(PF)) + UnitsOf(sizeof(P0)), used);
    EXPECT_EQ(999999u, used + free);
}

// Each first index is the previous pool's first index plus that pool's task maximum: P0 0, P1 90,
// P2 150 and PG 250. PSys starts at 600.
TEST_F(Pools, EachPoolHandsOutItsOwnRange) {
    Probe& probe = MakeProbe("t");
    const Handle handles[] = {
        P0::CreateTask(ProbeProc, 14, &probe), P1::CreateTask(ProbeProc, 14, &probe),
        P2::CreateTask(ProbeProc, 14, &probe), PG::CreateTask(ProbeProc, 14, &probe),
        PSys::CreateTask(ProbeProc, 14, &probe),
    };
    const std::uint32_t firstIndex[] = {0, 90, 150, 250, 600};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(firstIndex[i], handles[i].GetIndex()) << i;
    EXPECT_EQ(89, P0::GetTaskFreeCount());
    EXPECT_EQ(299, PG::GetTaskFreeCount());
    // A handle from another pool makes the call stop rather than report the handle as stale.
    EXPECT_STOP(PG::EnableTaskHandle(handles[1]), "0");  // a P1 handle given to PG
    EXPECT_TRUE(P1::EnableTaskHandle(handles[1]));
}

// Initialize drops PG's tasks, ccbs and memory blocks without sending any message 2. Both handles
// go stale, and the counts and memory are back to full. A new task gets index 250 again, but its
// handle differs from the old one.
TEST_F(Pools, InitializeDiscardsEverythingWithoutMessages) {
    Probe& probe = MakeProbe("g");
    const Handle a = PG::CreateTask(ProbeProc, 5, &probe);
    const Handle b = PG::CreateTask(ProbeProc, 14, &probe);
    PG::GetCcbPool()->Alloc();
    void* block = PG::GetMcb()->McbAlloc(1000);
    ASSERT_NE(nullptr, block);
    Frame();
    TakeTrace();

    PG::Initialize();
    EXPECT_EQ("", TakeTrace());
    EXPECT_FALSE(PG::EnableTaskHandle(a));
    EXPECT_FALSE(PG::EnableTaskHandle(b));
    EXPECT_EQ(300, PG::GetTaskFreeCount());
    EXPECT_EQ(256, PG::GetCcbFreeCount());
    EXPECT_EQ((Usage{0, 79999}), MemoryOf<PG>());
    Frame();
    EXPECT_EQ("", TakeTrace()) << "the discarded task no longer runs";
    {
        ReportCapture capture;  // the old block is gone with the old format
        // Freeing a block from before the reformat is reported and returns 0.
        EXPECT_EQ(0, PG::GetMcb()->McbFree(block));
    }
    const Handle c = PG::CreateTask(ProbeProc, 5, &probe);
    EXPECT_EQ(250u, c.GetIndex());
    EXPECT_NE(a, c);
}

// P2::Initialize formats P2's memory, which held PG's record. PG must then be made again with
// Create on P2's MCB. Its old task stays stale, and the new PG starts with all 300 tasks free.
TEST_F(Pools, ReinitialisingAnOuterPoolDiscardsTheNestedOnes) {
    Probe& probe = MakeProbe("g");
    const Handle inG = PG::CreateTask(ProbeProc, 14, &probe);
    const Handle inP2 = P2::CreateTask(ProbeProc, 14, &probe);
    P2::Initialize();
    EXPECT_EQ((Usage{0, 199999}), MemoryOf<P2>());
    EXPECT_FALSE(P2::EnableTaskHandle(inP2));
    // PG's record was in P2's memory: it is made again there, as a service's reset does.
    ASSERT_NE(nullptr, PG::Create(*P2::GetMcb()));
    EXPECT_FALSE(PG::EnableTaskHandle(inG));
    EXPECT_EQ((Usage{UnitsOf(sizeof(PG)), 200000 - 1 - UnitsOf(sizeof(PG))}), MemoryOf<P2>());
    EXPECT_EQ(300, PG::GetTaskFreeCount());
}

// There are no reports while PG::Initialize runs before the capture starts. Create reports
// "pMemory" when the record does not fit. After DiscardInstance, GetInstance and GetMcb are null.
// CreateTask then returns a null handle, and Initialize reports "_instance" instead of running.
TEST_F(Pools, CreateWithoutRoomReportsAndAMissingPoolIsReported) {
    PG::Initialize();
    ReportCapture capture;
    // P2's memory holds PG already; a second record does not fit beside it.
    EXPECT_EQ(nullptr, P1::Create(*P2::GetMcb()));
    EXPECT_TRUE(capture.Has("pMemory"));
    capture.Clear();
    PG::DiscardInstance();
    EXPECT_EQ(nullptr, PG::GetInstance());
    EXPECT_TRUE(capture.Has("_instance"));
    EXPECT_TRUE(PG::CreateTask(ProbeProc, 1, nullptr).IsNull());
    EXPECT_EQ(nullptr, PG::GetMcb());
    PG::Initialize();
    EXPECT_TRUE(capture.Has("_instance"));
}

// P2::Destroy gives P2's record back to P1's memory, leaving it empty at {0, 799999}. Reading P2's
// instance afterwards gives null with a report. Deleting a pool instance directly is reported with
// "FALSE".
TEST_F(Pools, DestroyReturnsTheRecordAndDeleteIsReported) {
    P2::Destroy(*P1::GetMcb());
    EXPECT_EQ((Usage{0, 799999}), MemoryOf<P1>());
    {
        ReportCapture capture;
        EXPECT_EQ(nullptr, P2::GetInstance());
    }
    ReportCapture capture;
    delete PF::GetInstance();
    EXPECT_TRUE(capture.Has("FALSE"));
}

}  // namespace
