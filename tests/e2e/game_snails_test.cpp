// The sample world's JellySnail and Snails in the running game, headless, with replay input: the
// hero comes near the resting JellySnail (it draws into its shell), his sword only clangs on the
// shell, he lifts it with run and, wearing the strength mask, throws it far with attack at a
// walking Snail, which flashes red for 16 frames and loses one point, while the JellySnail bounces
// twice and lands in its shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "common/math3d.h"
#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objmons/mons_jellysnail.h"
#include "task/game/objmons/mons_snail.h"
#include "task/game/objpchar/pchar_lift.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr float kNorth = 0.0f;

TaskProc AiOf(Handle hAI) { return ProcessOf(hAI); }

class E2eSnailsTest : public E2eHeroGameTest {
protected:
    // Into the game, the JellySnail "JS0" and the Snail "SN0" found in the meadow.
    void ReachSnails() {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        hJelly = NamedGameObject("JS0", &jellysnail::Kind::MainProc);
        hSnail = NamedGameObject("SN0", &snail::Kind::MainProc);
        ASSERT_FALSE(hJelly.IsNull());
        ASSERT_FALSE(hSnail.IsNull());
    }
    jellysnail::Work& Jelly() const { return *MonsterWorkOf<jellysnail::Work>(hJelly); }
    snail::Work& Snail() const { return *MonsterWorkOf<snail::Work>(hSnail); }

    Handle hJelly, hSnail;
};

TEST_F(E2eSnailsTest, TheHeroThrowsAShelledJellySnailAtAWalkingSnailWhichFlashes16FramesAndLosesAPoint) {
    ReachSnails();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 at = Jelly().vPos;
    EXPECT_EQ(&jellysnail::RestProc, AiOf(Jelly().hAI)) << "resting when the scene starts";

    // He comes up from the south: with the camera's near sphere on it, it draws into its shell
    // (a crawl first ends in a rest).
    PutHeroAt({at.x, 0.0f, at.z - 3.0f}, kNorth);
    ASSERT_GT(RunUntil([&] { return AiOf(Jelly().hAI) == &jellysnail::ShellProc; }, 200), 0) << "never shelled";
    EXPECT_EQ(jellysnail::SHELL_CATEGORY, Jelly().cSphere.nCategory);
    const Vector3 shelled = Jelly().vPos;

    // A sword cut on the shell only clangs.
    PutHeroAt({shelled.x, 0.0f, shelled.z - 1.3f}, kNorth);
    ASSERT_EQ(3, App().RunFrames(3));
    {
        PlayedSounds sounds;
        Hold(CTLBIT_A, 1);
        Hold(0, 30);
        EXPECT_GE(sounds.Count(26), 1) << "the cut clangs";
    }
    EXPECT_EQ(jellysnail::HIT_POINTS, Jelly().nHitPoints);
    ASSERT_EQ(&jellysnail::ShellProc, AiOf(Jelly().hAI));
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 60), 0);

    // Lifted with run from just south of it, and carried.
    PutHeroAt({shelled.x, 0.0f, shelled.z - 0.9f}, kNorth);
    ASSERT_EQ(3, App().RunFrames(3));
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(&DescLift, Row());
    ASSERT_EQ(hJelly, s_hLiftObject);
    ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 40), 0);
    EXPECT_EQ(&jellysnail::CarriedProc, AiOf(Jelly().hAI));

    // The Snail walking on along his line of throw, 7.5 ahead of him: beyond the camera's near
    // sphere (its centre about 2.5 ahead, the camera swung behind him for the throw). He wears the
    // strength mask and holds attack a moment: the throw carries that far.
    ASSERT_GT(RunUntil([&] { return AiOf(Snail().hAI) == &snail::WalkProc; }, 200), 0) << "the Snail never walked";
    const Vector3 hero = s_pPlayerWork->vPos, facing = s_pPlayerWork->vDir;
    const Vector3 target = hero + facing * 7.5f;
    Snail().cSphere.SetPosition(target.x, 0.0f, target.z);
    Snail().vPrevPos = Snail().cSphere.GetPosition();
    Snail().vDir = facing;
    GetGameDataRecord().status.mask.equip = 3;
    ASSERT_EQ(1, App().RunFrames(1));

    // Frames counted from the throw: the Snail's flash from the frame that struck it to the one
    // that ended it.
    int landings = 0, flying = 0, frame = 0, flashFirst = -1, flashLast = -1;
    float lastY = 1.0f;
    bool struckWalking = false;
    const auto track = [&] {
        const jellysnail::Work& j = Jelly();
        if (AiOf(j.hAI) == &jellysnail::ThrownProc) {
            ++flying;
            EXPECT_EQ(jellysnail::THROWN_CATEGORY, j.cSphere.nCategory);
        }
        if (flying > 0 && j.vPos.y == 0.0f && lastY > 0.0f) ++landings;
        lastY = j.vPos.y;
        ++frame;
        if (AiOf(Snail().hFlash) == &snail::Kind::FlashProc) {
            if (flashFirst < 0) {
                flashFirst = frame;
                struckWalking = AiOf(Snail().hAI) == &snail::WalkProc;
            }
        } else if (flashFirst >= 0 && flashLast < 0) {
            flashLast = frame;
        }
        return flying > 0 && AiOf(j.hAI) == &jellysnail::ShellProc &&
               AiOf(Snail().hFlash) == &snail::Kind::FlashIdleProc;
    };
    Hold(CTLBIT_A, 12, [&] { track(); });
    ASSERT_TRUE(Row() == &DescThrow || Row() == &DescThrowLockOn);
    ASSERT_GT(RunUntil(track, 120), 0) << "the JellySnail never settled";
    std::printf("thrown JellySnail: %d frames in flight, settled at (%.2f, %.2f, %.2f)\n", flying, Jelly().vPos.x,
                Jelly().vPos.y, Jelly().vPos.z);
    EXPECT_EQ(3, landings) << "two rebounds, in at the third landing";
    EXPECT_EQ(jellysnail::SHELL_CATEGORY, Jelly().cSphere.nCategory);
    EXPECT_GT(Length3(Jelly().vPos - hero), 7.0f) << "thrown far with the strength mask";
    EXPECT_TRUE(struckWalking) << "the Snail was struck out of its shell";
    EXPECT_EQ(16, flashLast - flashFirst + 1) << "the flash ends in its 16th frame";
    EXPECT_EQ(snail::HIT_POINTS - 1, Snail().nHitPoints);
    EXPECT_EQ(jellysnail::HIT_POINTS, Jelly().nHitPoints);
}

}  // namespace
