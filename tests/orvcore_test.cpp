// The system object as a work record of P0.
#include "orvcore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

using SystemCoreRecord = TaskSystemTest;

TEST_F(SystemCoreRecord, FreshlyBuiltItHoldsTheConstructorsValuesAndTakesItsSizeFromP0) {
    std::uint32_t usedBefore = 0, freeBefore = 0;
    P0::GetMcb()->GetUsage(&usedBefore, &freeBefore);
    SystemCorePcb* pPcb = SystemCorePcb::Create();
    ASSERT_NE(nullptr, pPcb);
    SystemCore* core = pPcb->GetWork(Handle());
    EXPECT_TRUE(P0::GetMcb()->Contains(core));
    std::uint32_t usedAfter = 0, freeAfter = 0;
    P0::GetMcb()->GetUsage(&usedAfter, &freeAfter);
    // Usage is counted in MCB units. The rise must equal one block of the holder's size, rounded
    // up by McbBlockSize.
    EXPECT_EQ(McbBlockSize(sizeof(SystemCorePcb)) / MCB_UNIT_SIZE, usedAfter - usedBefore)
        << "the object, its holder and one block header";

    const OptionData constructed;
    unsigned char expected[OptionData::RECORD_SIZE], actual[OptionData::RECORD_SIZE];
    constructed.Serialize(expected);
    core->optionData.Serialize(actual);
    // A default-constructed OptionData must serialise to the same bytes as the one inside the
    // newly created object.
    EXPECT_EQ(0, std::memcmp(expected, actual, sizeof expected)) << "the defaults come only with start-up";
    EXPECT_EQ(0, core->optionData.vibration);
    EXPECT_EQ(nullptr, core->spellSystem.pRoot) << "the spell system waits for its initialisation";
    EXPECT_EQ(0u, core->properties.Count());
    EXPECT_EQ(nullptr, core->scriptSystem.CommandChain());
    SystemCorePcb::Destroy(pPcb);
}

TEST(SystemCorePointer, AskingBeforeStartUpStops) {
    // The global pointer is saved and restored, so other tests still see the system object. The
    // stop message has to name gpSystemCore.
    SystemCore* saved = gpSystemCore;
    gpSystemCore = nullptr;
    EXPECT_STOP(GetSystemCore(), "gpSystemCore");
    gpSystemCore = saved;
}

}  // namespace
