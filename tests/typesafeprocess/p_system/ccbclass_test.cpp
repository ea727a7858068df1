// Work records in control blocks (CcbClass) and in pool memory (PcbClass).
#include "typesafeprocess/p_system/ccbclass.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/stop_matchers.h"
#include "task_system_fixture.h"
#include "typesafeprocess/p_system/namebuffer.h"
#include "typesafeprocess/p_system/pcbclass.h"

namespace {

// Counts how many Work records have been constructed and destroyed, so a test can tell whether
// Create, Destroy or a pool reset ran the record's constructor or destructor.
struct Counters {
    int constructed = 0;
    int destroyed = 0;
};
Counters g_counts;

// The record under test. Its constructor and destructor bump g_counts, and a fresh record shows a
// null owner and an empty name.
struct Work {
    NameBuffer name;
    Handle hOwner;
    int hp;
    Work() { ++g_counts.constructed; }
    ~Work() { ++g_counts.destroyed; }
};

// A record of exactly N bytes, used to find each pool's largest record.
template <std::size_t N>
struct Bytes {
    unsigned char data[N];
};

// The holder adds its table pointer and _pCcb: 16 bytes on 64-bit.
static_assert(sizeof(CcbClass<Bytes<360>, PG>) == 376);
static_assert(CcbFits<Bytes<360>, PG>, "a 376-byte object fits in PG");
static_assert(!CcbFits<Bytes<368>, PG>, "a 384-byte object does not: strictly smaller");
static_assert(CcbFits<Bytes<176>, P1> && !CcbFits<Bytes<177>, P1>);  // 192 fits; 193 pads to 200
static_assert(CcbFits<Bytes<104>, P0> && !CcbFits<Bytes<105>, P0>);  // 120 fits; 121 pads to 128

// A task procedure that does nothing; it is used only to obtain a real task handle.
Param QuietProc(Handle) { return 0; }

// A creator as the game's creators are written: its own stop when no holder comes back.
using Holder = CcbClass<Work, PG>;
Holder* CreateThing() {
    Holder* pCcb = Holder::Create();
    VM_VERIFY(pCcb);
    return pCcb;
}

class WorkRecords : public TaskSystemTest {
protected:
    // g_counts is global and outlives each test, so it is zeroed here before every test.
    void SetUp() override {
        TaskSystemTest::SetUp();
        g_counts = {};
    }
};

TEST_F(WorkRecords, AHolderLivesInAControlBlockUntilDestroyed) {
    Holder* holder = Holder::Create();
    ASSERT_NE(nullptr, holder);
    // Create takes one of PG's 256 control blocks and constructs the Work record in it exactly
    // once.
    EXPECT_EQ(255, PG::GetCcbFreeCount());
    EXPECT_EQ(1, g_counts.constructed);
    const Handle h = PG::CreateTask(QuietProc, 14, nullptr);
    PG::SetTaskParam(h, holder);
    Work* work = static_cast<Holder*>(PG::GetTaskParam(h))->GetWork(h);
    EXPECT_TRUE(work->hOwner.IsNull());
    EXPECT_EQ('\0', work->name.szName[0]);
    work->hOwner = h;
    // Killing the task does not touch the holder: the record stays reachable through the holder
    // itself.
    PG::KillTask(h);
    EXPECT_EQ(work, holder->GetWork(h)) << "GetWork ignores the handle";

    Holder::Destroy(holder);
    EXPECT_EQ(1, g_counts.destroyed);
    EXPECT_EQ(256, PG::GetCcbFreeCount());
    // The block freed last is the next one taken, by any type of the pool.
    auto* other = CcbClass<Bytes<40>, PG>::Create();
    EXPECT_EQ(static_cast<void*>(holder), static_cast<void*>(other));
}

// Destroying the holder a second time reports, but it returns no block and runs no destructor.
// GetWork on the dead holder reports and still returns a pointer. Destroy(nullptr) reports as
// well, so three reports in all.
TEST_F(WorkRecords, DestroyingTwiceOrNullReportsAndChangesNothing) {
    Holder* holder = Holder::Create();
    Holder::Destroy(holder);
    ReportCapture capture;
    Holder::Destroy(holder);
    EXPECT_TRUE(capture.Has("pCcbClass->_pCcb"));
    EXPECT_EQ(256, PG::GetCcbFreeCount());
    EXPECT_EQ(1, g_counts.destroyed);
    Work* work = holder->GetWork(Handle());
    EXPECT_TRUE(capture.Has("_pCcb"));
    EXPECT_NE(nullptr, work);
    Holder::Destroy(nullptr);
    EXPECT_TRUE(capture.Has("pCcbClass"));
    EXPECT_EQ(3u, capture.Count());
}

// With all 256 PG blocks taken, the 257th Create reports and returns null without constructing
// anything. CreateThing turns that null into a stop. P0 has room for exactly 60 of these 64-byte
// records.
TEST_F(WorkRecords, AnEmptyPoolReportsAndTheCreatorStops) {
    for (int i = 0; i < 256; ++i) ASSERT_NE(nullptr, Holder::Create());
    EXPECT_EQ(0, PG::GetCcbFreeCount());
    {
        ReportCapture capture;
        EXPECT_EQ(nullptr, Holder::Create());
        EXPECT_TRUE(capture.Has("pCcb && \"ＣＣＢプールが空！\""));
    }
    EXPECT_EQ(256, g_counts.constructed) << "nothing is constructed for the refused holder";
    EXPECT_STOP(CreateThing(), "pCcb");
    EXPECT_EQ(0, PG::GetCcbFreeCount());

    using P0Holder = CcbClass<Bytes<64>, P0>;
    for (int i = 0; i < 60; ++i) ASSERT_NE(nullptr, P0Holder::Create());
    ReportCapture capture;
    EXPECT_EQ(nullptr, P0Holder::Create());  // the 61st
    EXPECT_EQ(1u, capture.Count());
}

// PG::Initialize returns every control block and all pool memory at once, without running any
// record's destructor. used starts at 1 so the test can see it being written.
TEST_F(WorkRecords, APoolResetFreesHoldersWithoutDestructors) {
    for (int i = 0; i < 10; ++i) Holder::Create();
    PcbClass<Work, PG>::Create();
    PG::Initialize();
    EXPECT_EQ(256, PG::GetCcbFreeCount());
    EXPECT_EQ(0, g_counts.destroyed);
    std::uint32_t used = 1, free = 0;
    PG::GetMemoryUsage(&used, &free);
    EXPECT_EQ(0u, used);
}

// A PF holder is never destroyed; the next Frame() alone gives its block back.
TEST_F(WorkRecords, PerFrameHoldersLastUntilTheNextFrame) {
    auto* label = CcbClass<NameBuffer, PF>::Create();
    ASSERT_NE(nullptr, label);
    std::snprintf(label->GetWork(Handle())->szName, NameBuffer::NAME_BUFFER_SIZE, "*%s", "GRASS01");
    EXPECT_STREQ("*GRASS01", label->GetWork(Handle())->szName);
    EXPECT_EQ(255, PF::GetCcbFreeCount());
    Frame();
    EXPECT_EQ(256, PF::GetCcbFreeCount());
}

// Pool-memory holders take MCB units of 32 bytes plus one header unit. For example, a 40-byte
// holder takes 1 + (40+31)/32 = 3 units. Destroy gives every unit back.
TEST_F(WorkRecords, PoolMemoryHoldersComeFromTheMcb) {
    using Big = PcbClass<Bytes<5000>, P1>;
    std::uint32_t used0 = 0, free0 = 0;
    P1::GetMemoryUsage(&used0, &free0);
    Big* big = Big::Create();
    ASSERT_NE(nullptr, big);
    std::uint32_t used = 0, free = 0;
    P1::GetMemoryUsage(&used, &free);
    EXPECT_EQ(used0 + 1 + (sizeof(Big) + 31) / 32, used);
    Big::Destroy(big);
    P1::GetMemoryUsage(&used, &free);
    EXPECT_EQ(used0, used);

    auto* work = PcbClass<Work, PG>::Create();
    ASSERT_NE(nullptr, work);
    EXPECT_EQ(1, g_counts.constructed);
    PcbClass<Work, PG>::Destroy(work);
    EXPECT_EQ(1, g_counts.destroyed);
}

// Taking 319000 bytes of PF's memory leaves too little for Large, which is at least 2000 bytes,
// but enough for a plain Work holder. The failed Create reports, constructs nothing and leaves the
// usage unchanged.
TEST_F(WorkRecords, APoolMemoryHolderWithoutRoomIsNullAndConstructsNothing) {
    using Huge = PcbClass<Work, PF>;
    PF::GetMcb()->McbAlloc(319000);
    std::uint32_t used = 0, free = 0;
    PF::GetMemoryUsage(&used, &free);
    {
        struct Large {
            Work w;
            unsigned char pad[2000];
        };
        ReportCapture capture;
        EXPECT_EQ(nullptr, (PcbClass<Large, PF>::Create()));
        EXPECT_TRUE(capture.Has("!\"空きメモリー領域がなかった \""));
    }
    EXPECT_EQ(0, g_counts.constructed);
    std::uint32_t usedAfter = 0, freeAfter = 0;
    PF::GetMemoryUsage(&usedAfter, &freeAfter);
    EXPECT_EQ(used, usedAfter);
    EXPECT_NE(nullptr, Huge::Create());
}

struct Throwing {
    Throwing() { throw std::runtime_error("no"); }
};

// The constructor's exception leaves Create, and the memory taken for the record is given back
// first.
TEST_F(WorkRecords, AThrowingConstructorGivesThePoolMemoryBack) {
    std::uint32_t used0 = 0, free0 = 0, used = 0, free = 0;
    P2::GetMemoryUsage(&used0, &free0);
    EXPECT_THROW((PcbClass<Throwing, P2>::Create()), std::runtime_error);
    P2::GetMemoryUsage(&used, &free);
    EXPECT_EQ(used0, used);
}

// NameBuffer zeroes all of its bytes both when it is constructed and when it is destroyed. The 'x'
// and 'y' fills prove that each of those writes actually happened.
TEST(NameBufferTest, ZeroAfterConstructionAndDestruction) {
    alignas(NameBuffer) unsigned char memory[sizeof(NameBuffer)];
    std::memset(memory, 'x', sizeof(memory));
    auto* name = ::new (memory) NameBuffer;
    for (unsigned char c : memory) EXPECT_EQ(0, c);
    std::memset(name->szName, 'y', 25);
    name->~NameBuffer();
    for (unsigned char c : memory) EXPECT_EQ(0, c);
}

// This runs in the death test's child process, so it starts its own task system. Plain delete on a
// pool-memory holder ends the program.
void DeleteAPoolMemoryHolder() {
    StartTaskSystem();
    auto* holder = PcbClass<Bytes<8>, P0>::Create();
    delete holder;
}

// Unlike the PcbClass case above, a constructor that throws inside a control-block holder ends the
// program instead of passing the exception on.
void CreateAThrowingControlBlockHolder() {
    StartTaskSystem();
    CcbClass<Throwing, P0>::Create();
}

TEST(WorkRecordsDeathTest, DeletingAPoolMemoryHolderOrAThrowingControlBlockRecordEndsTheProgram) {
    EXPECT_DEATH(DeleteAPoolMemoryHolder(), "");
    EXPECT_DEATH(CreateAThrowingControlBlockHolder(), "");
}

}  // namespace
