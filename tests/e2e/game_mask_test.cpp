// The shadow mask on the sample world, headless: the stage's "*shadowmask" event gives the hero
// mask 0 to wear and three magic and starts the scene again; he comes back in shadow, which costs
// one magic at once and one every 90 frames until none is left 180 frames later. Worn again with
// magic, "*maskoff" takes the mask away and gives him his model back.
#include <gtest/gtest.h>

#include "e2e_game.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"

namespace {

class E2eMaskTest : public E2eGameTest {
protected:
    static bool InShadow() { return IsPlayerAlive() && (s_pPlayerWork->nStatus & PLAYER_STATUS_SHADOW) != 0; }
    static int Magic() { return GetGameDataRecord().status.magic; }
};

TEST_F(E2eMaskTest, TheShadowMaskDrainsThreeMagicIn180FramesAndComesOffWithTheMask) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil([] { return IsPlayerAlive() && s_cStateSystem.GetCurrent() == &DescWait; }, 120), 0);
    ASSERT_FALSE(InShadow());

    GetGameRun().stage.RequestEvent("*shadowmask");
    ASSERT_GT(RunUntil([] { return InShadow(); }, 240), 0) << "back in the scene wearing the mask";
    EXPECT_EQ(0, GetGameDataRecord().status.mask.equip);
    EXPECT_EQ(2, Magic()) << "one magic at once";
    ASSERT_EQ(89, App().RunFrames(89));
    EXPECT_EQ(2, Magic());
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(1, Magic());
    ASSERT_EQ(90, App().RunFrames(90));
    EXPECT_EQ(0, Magic()) << "the last magic 180 frames after the first";
    EXPECT_FALSE(InShadow()) << "no magic, no shadow";

    // Magic again: the shadow comes back, then the mask is taken away.
    GetGameRun().stage.RequestEvent("*shadowmask");
    ASSERT_GT(RunUntil([] { return InShadow(); }, 240), 0);
    GetGameRun().stage.RequestEvent("*maskoff");
    ASSERT_GT(RunUntil([] { return !InShadow(); }, 10), 0) << "the model back within a few frames";
    EXPECT_EQ(OUTFIT_EQUIP_NONE, GetGameDataRecord().status.mask.equip);
    EXPECT_FALSE(GetGameDataRecord().status.mask.owned[0]);
    const int magic = Magic();
    ASSERT_EQ(200, App().RunFrames(200));
    EXPECT_EQ(magic, Magic()) << "nothing spent once the mask is off";
    EXPECT_FALSE(InShadow());
}

}  // namespace
