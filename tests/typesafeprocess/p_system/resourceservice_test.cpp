/*
 * Tests ResourceService with a test asset kind. Create takes one task block and one control block
 * from the pool. Load fills the record through the kind's Load, using the pool's memory. Release
 * gives back all three and makes every copy of the handle stale. Unknown messages are reported and
 * answered -1, and misuse such as a released handle, a handle from another pool or an empty
 * control-block pool stops the program. PoolUse snapshots let a test compare the whole pool state
 * before and after.
 */
#include "typesafeprocess/p_system/resourceservice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "service_fixture.h"
#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/structset.h"

namespace {

// A stand-in for the asset kinds (their readers come later): a counted set of items taken from
// the pool's memory. "Loading" the path "n" makes n items.
struct TestAsset {
    // The items Load makes, taken from the MCB that Load receives.
    StructSet<std::int32_t> items;
};
struct TestAssetKind {
    using Data = TestAsset;
    template <class W, class Pool>
    using Holder = CcbClass<W, Pool>;
    // Releases any earlier items first, so a second load does not keep the old ones. The path is
    // read with atoi as the item count, and Load returns 1 only when Create made at least one
    // item; "0" or text that is not a number gives 0.
    static int Load(TestAsset& data, const char* path, MCB& mcb) {
        data.items.Release(mcb);
        return data.items.Create(std::atoi(path), mcb) > 0 ? 1 : 0;
    }
    static void Release(TestAsset& data, MCB& mcb) { data.items.Release(mcb); }
};
using AssetsP1 = ResourceService<P1, TestAssetKind>;
using AssetsP2 = ResourceService<P2, TestAssetKind>;

using ResourceServiceTest = ServiceTest;

TEST_F(ResourceServiceTest, LoadAndReleaseGiveBackTheTaskBlockControlBlockAndMemory) {
    // Snapshot of the free task blocks, free control blocks and used memory units of P2.
    const PoolUse<P2> before;
    const AssetsP2::ResourceHandle hAsset = AssetsP2::Create();
    EXPECT_TRUE(AssetsP2::IsValid(hAsset));
    EXPECT_EQ(0, AssetsP2::GetData(hAsset)->items.GetNum());  // a new record is empty
    // Create takes one task block and one control block.
    EXPECT_EQ(before.freeTcbs - 1, P2::GetTaskFreeCount());
    EXPECT_EQ(before.freeCcbs - 1, P2::GetCcbFreeCount());

    EXPECT_EQ(1, AssetsP2::Load(hAsset, "1000"));
    EXPECT_EQ(1000, AssetsP2::GetData(hAsset)->items.GetNum());
    EXPECT_GT(PoolUse<P2>::Used(), before.usedUnits);

    const AssetsP2::ResourceHandle copy = hAsset;
    AssetsP2::Release(hAsset);
    // Release returns the pool exactly to the snapshot, including the memory Load used.
    EXPECT_EQ(before, PoolUse<P2>());
    EXPECT_FALSE(AssetsP2::IsValid(hAsset));
    EXPECT_FALSE(AssetsP2::IsValid(copy));  // every copy is stale at once
}

TEST_F(ResourceServiceTest, ReleaseOfANullReleasedOrDiscardedHandleDoesNothing) {
    const AssetsP2::ResourceHandle hReleased = AssetsP2::Create();
    AssetsP2::Release(hReleased);
    const AssetsP2::ResourceHandle hDiscarded = AssetsP2::Create();
    AssetsP2::Load(hDiscarded, "10");
    // Resetting the service discards the loaded resource, so hDiscarded goes stale without a
    // Release.
    gServiceP2.Reset();
    EXPECT_FALSE(AssetsP2::IsValid(hDiscarded));
    const PoolUse<P2> before;

    ReportCapture capture;
    AssetsP2::Release(AssetsP2::ResourceHandle());
    AssetsP2::Release(hReleased);
    AssetsP2::Release(hDiscarded);
    // None of the three releases reports anything or changes the pool.
    EXPECT_EQ(0u, capture.Count());
    EXPECT_EQ(before, PoolUse<P2>());
    EXPECT_EQ(P2::GetTaskMax(), P2::GetTaskFreeCount());
    EXPECT_EQ(P2::GetCcbMax(), P2::GetCcbFreeCount());
}

TEST_F(ResourceServiceTest, TwoLoadsOfOneFileAreIndependentRecords) {
    const AssetsP2::ResourceHandle a = AssetsP2::Create();
    const AssetsP2::ResourceHandle b = AssetsP2::Create();
    AssetsP2::Load(a, "5");
    AssetsP2::Load(b, "5");
    ASSERT_NE(AssetsP2::GetData(a), AssetsP2::GetData(b));
    *AssetsP2::GetData(b)->items.Get(4) = 44;

    AssetsP2::Release(a);
    EXPECT_TRUE(AssetsP2::IsValid(b));
    EXPECT_EQ(5, AssetsP2::GetData(b)->items.GetNum());
    EXPECT_EQ(44, *AssetsP2::GetData(b)->items.Get(4));
}

TEST_F(ResourceServiceTest, TheSharedAndTheOwnGetMessageGiveTheSameRecord) {
    const AssetsP1::ResourceHandle hAsset = AssetsP1::Create();
    void* untyped = MsgGetResourceData.Send(hAsset, Handle());  // program-wide, any pool
    EXPECT_EQ(static_cast<void*>(AssetsP1::GetData(hAsset)), untyped);
    // The shared message and this instantiation's own message reach the same record.
    EXPECT_EQ(AssetsP1::GetData(hAsset), AssetsP1::SendGetData(hAsset));
    // Each instantiation owns messages of its own.
    EXPECT_NE(AssetsP1::MsgGetData.GetId(), AssetsP2::MsgGetData.GetId());
    EXPECT_NE(AssetsP1::MsgRelease.GetId(), AssetsP2::MsgRelease.GetId());
    EXPECT_NE(AssetsP1::MsgRelease.GetId(), AssetsP1::MsgGetData.GetId());
}

TEST_F(ResourceServiceTest, AMessageTheResourceDoesNotKnowIsAnsweredMinusOne) {
    const AssetsP2::ResourceHandle hAsset = AssetsP2::Create();
    AssetsP2::Load(hAsset, "3");
    ReportCapture capture;
    // A reset message is not a resource message; like another instantiation's release id, it is
    // reported and answered -1.
    EXPECT_EQ(-1, SendTaskMessage(hAsset, TASKMSG_RESET, 0, Handle()));
    EXPECT_EQ(-1, SendTaskMessage(hAsset, AssetsP1::MsgRelease.GetId(), 0, Handle()));  // another instantiation's
    EXPECT_EQ(2u, capture.Count());
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
    // The refused messages leave the resource and its 3 items in place.
    EXPECT_TRUE(AssetsP2::IsValid(hAsset));
    EXPECT_EQ(3, AssetsP2::GetData(hAsset)->items.GetNum());
}

TEST_F(ResourceServiceTest, TouchingAReleasedResourceStops) {
    const AssetsP2::ResourceHandle hAsset = AssetsP2::Create();
    AssetsP2::Release(hAsset);
    // Each stops on the failed check whose text is "pData".
    EXPECT_STOP(AssetsP2::GetData(hAsset), "pData");
    EXPECT_STOP(AssetsP2::Load(hAsset, "1"), "pData");
    EXPECT_STOP(AssetsP2::GetData(AssetsP2::ResourceHandle()), "pData");
}

TEST_F(ResourceServiceTest, AHandleOfAnotherPoolStops) {
    const AssetsP1::ResourceHandle hInP1 = AssetsP1::Create();
    // Handles of different pools convert only explicitly; IsValid and Release then stop on a check
    // whose text is "0".
    const AssetsP2::ResourceHandle mixed(hInP1);  // only by an explicit conversion
    EXPECT_STOP(AssetsP2::IsValid(mixed), "0");
    EXPECT_STOP(AssetsP2::Release(mixed), "0");
    EXPECT_TRUE(AssetsP1::IsValid(hInP1));
}

TEST_F(ResourceServiceTest, AnEmptyControlBlockPoolStopsCreate) {
    // Drains P2's control-block pool.
    while (P2::GetCcbPool()->Alloc() != nullptr) {
    }
    const int freeTcbs = P2::GetTaskFreeCount();
    ReportCapture capture;
    try {
        AssetsP2::Create();
        ADD_FAILURE() << "expected a stop";
    } catch (const StopError& stop) {
        // Create stops on the null holder, after the pool reports that it is empty.
        EXPECT_EQ("pHolder", stop.record().expr);
    }
    EXPECT_TRUE(capture.Has("pCcb && \"ＣＣＢプールが空！\""));
    // No task block is kept after the failure.
    EXPECT_EQ(freeTcbs, P2::GetTaskFreeCount());
}

// A stand-in for the player's resource set: 33 handles of the P1 instantiation.
struct PlayerSet {
    // Each handle gets its own resource, loaded with 4 items.
    AssetsP1::ResourceHandle handles[33];
    void Create() {
        for (AssetsP1::ResourceHandle& handle : handles) {
            handle = AssetsP1::Create();
            AssetsP1::Load(handle, "4");
        }
    }
    void Release() {
        for (const AssetsP1::ResourceHandle& handle : handles) AssetsP1::Release(handle);
    }
};

TEST_F(ResourceServiceTest, A33ResourceSetNeeds33FreeTaskBlocksOfP1) {
    // The screens' tasks leave 33 free blocks: the set fits, and its release gives all back.
    while (P1::GetTaskFreeCount() > 33) P1::CreateTask(&ResidentProc, 14, nullptr);
    const PoolUse<P1> before;
    PlayerSet set;
    set.Create();
    // All 33 blocks are used, one per resource.
    EXPECT_EQ(0, P1::GetTaskFreeCount());
    EXPECT_EQ(before.freeCcbs - 33, P1::GetCcbFreeCount());
    set.Release();
    EXPECT_EQ(before, PoolUse<P1>());

    // One block fewer: the 33rd resource stops the program.
    P1::CreateTask(&ResidentProc, 14, nullptr);
    PlayerSet second;
    EXPECT_STOP(second.Create(), "P1: no free task (60 in use)");
    // The first 32 handles are set; the last stays null because the stop comes before the
    // assignment.
    EXPECT_TRUE(AssetsP1::IsValid(second.handles[31]));
    EXPECT_TRUE(second.handles[32].IsNull());
}

}  // namespace
