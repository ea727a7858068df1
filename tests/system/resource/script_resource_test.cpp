#include "system/resource/script_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/stop_matchers.h"
#include "system/file/test_folder.h"
#include "typesafeprocess/p_system/service_fixture.h"

namespace {

std::uint32_t UsedUnits(MCB& mcb) {
    std::uint32_t used = 0, free = 0;
    mcb.GetUsage(&used, &free);
    return used;
}

class ScriptResourceTest : public ServiceTest {
protected:
    TestFolder folder;
};

// The screen flow's script in P0: created empty, loaded, loaded again with the next script,
// released; the text lives in P0's memory and goes back there.
TEST_F(ScriptResourceTest, AP0ScriptTextLoadsReloadsAndGivesItsMemoryBack) {
    const std::string first = folder.Write("gamen.txt", "*init\r\n@END\r\n");
    const std::string second = folder.Write("stage.txt", "*enter\r\n");
    const std::uint32_t usedBefore = UsedUnits(*P0::GetMcb());
    const int freeTcbs = P0::GetTaskFreeCount();
    const int freeCcbs = P0::GetCcbFreeCount();

    const ScriptTextServiceP0::ResourceHandle hScript = ScriptTextServiceP0::Create();
    EXPECT_TRUE(P0::GetMcb()->Contains(ScriptTextServiceP0::GetData(hScript)));
    EXPECT_EQ(freeCcbs, P0::GetCcbFreeCount());  // the holder is a block of memory, not a control block
    EXPECT_EQ(0, ScriptTextServiceP0::GetData(hScript)->text[0]);

    EXPECT_EQ(1, ScriptTextServiceP0::Load(hScript, first.c_str()));
    EXPECT_STREQ("*init\r\n@END\r\n", ScriptTextServiceP0::GetData(hScript)->text);
    EXPECT_EQ(1, ScriptTextServiceP0::Load(hScript, second.c_str()));
    EXPECT_STREQ("*enter\r\n", ScriptTextServiceP0::GetData(hScript)->text);
    EXPECT_EQ(0, std::strncmp(second.c_str(), ScriptTextServiceP0::GetData(hScript)->name, kScriptFileNameSize - 1));

    ScriptTextServiceP0::Release(hScript);
    EXPECT_FALSE(ScriptTextServiceP0::IsValid(hScript));
    EXPECT_EQ(usedBefore, UsedUnits(*P0::GetMcb()));
    EXPECT_EQ(freeTcbs, P0::GetTaskFreeCount());
}

// The stage script of a game run in P1: a file that cannot be read gives 0 and an empty text.
TEST_F(ScriptResourceTest, AP1ScriptTextThatCannotBeReadLoadsAsZero) {
    const std::string stage = folder.Write("stage01.txt", "*start\r\n");
    const ScriptTextServiceP1::ResourceHandle hStage = ScriptTextServiceP1::Create();
    EXPECT_TRUE(P1::GetMcb()->Contains(ScriptTextServiceP1::GetData(hStage)));
    ASSERT_EQ(1, ScriptTextServiceP1::Load(hStage, stage.c_str()));

    EXPECT_EQ(0, ScriptTextServiceP1::Load(hStage, (folder / "missing.txt").c_str()));
    EXPECT_EQ(0, ScriptTextServiceP1::GetData(hStage)->text[0]);
    EXPECT_TRUE(ScriptTextServiceP1::IsValid(hStage));
}

// P2's reset discards nothing of P1 or P0; P1's scripts survive a new game run's pool resets.
TEST_F(ScriptResourceTest, ScriptTextsOfP0AndP1SurviveResetsOfTheLaterPools) {
    const std::string path = folder.Write("stage.txt", "*enter\r\n");
    const ScriptTextServiceP0::ResourceHandle hGamen = ScriptTextServiceP0::Create();
    const ScriptTextServiceP1::ResourceHandle hStage = ScriptTextServiceP1::Create();
    ScriptTextServiceP1::Load(hStage, path.c_str());

    gServiceP2.Reset();
    gServicePG.Reset();
    EXPECT_TRUE(ScriptTextServiceP0::IsValid(hGamen));
    EXPECT_TRUE(ScriptTextServiceP1::IsValid(hStage));
    EXPECT_STREQ("*enter\r\n", ScriptTextServiceP1::GetData(hStage)->text);

    gServiceP1.Reset();
    EXPECT_FALSE(ScriptTextServiceP1::IsValid(hStage));
    EXPECT_TRUE(ScriptTextServiceP0::IsValid(hGamen));
}

}  // namespace
