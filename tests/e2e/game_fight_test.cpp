// The hero fights on the sample world, headless: reached through the title and the data select,
// the new game's sword and shield worn, the sword combo and the shield played through the replay
// device frame by frame while his position and the sounds asked for are recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_equipitem.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

class E2eFightTest : public E2eHeroGameTest {
protected:
    static const SpaceEntry& ShieldSphere() {
        const Handle h = s_pPlayerWork->hShield;
        return static_cast<CcbClass<ShieldItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h)->sphere;
    }
    // Into the game until the hero stands after his walk-in.
    void ReachStandingHero() {
        E2eHeroGameTest::ReachStandingHero();
        if (HasFatalFailure()) return;
        ASSERT_EQ(3, App().RunFrames(3));
    }
    // Plays one control word a frame, recording the position and the sounds of each frame.
    struct Trace {
        std::vector<Vector3> positions;
        std::vector<std::vector<int>> sounds;
        std::vector<const StateDesc*> rows;
    };
    Trace PlayTraced(const std::vector<std::uint32_t>& words) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i)
            entries[i] = i < static_cast<int>(words.size()) ? static_cast<std::int32_t>(words[i]) : 0;
        gReplayDevice.StartPlayback();
        Trace trace;
        PlayedSounds sounds;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(1, App().RunFrames(1));
            trace.positions.push_back(Position());
            trace.sounds.push_back(sounds.Take());
            trace.rows.push_back(s_cStateSystem.GetCurrent());
        }
        gReplayDevice.Stop();
        return trace;
    }
};

TEST_F(E2eFightTest, AFullComboCuesFourCriesAndLungesThreeTimes) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // X pressed, then again in the attack's frames 3, 12 and 20 (each press released after it).
    std::vector<std::uint32_t> words(70, 0);
    for (int f : {0, 3, 12, 20}) words[static_cast<std::size_t>(f)] = CTLBIT_A;
    const Vector3 start = Position();
    const Trace trace = PlayTraced(words);

    std::vector<int> cries, swings;
    std::vector<int> lunges;
    int run = 0;
    Vector3 last = start;
    for (std::size_t i = 0; i < trace.positions.size(); ++i) {
        for (int s : trace.sounds[i]) {
            if (s == 34 || s == 35) cries.push_back(static_cast<int>(i));
            if (s == SOUND_SWING) swings.push_back(static_cast<int>(i));
        }
        const float step = Length3(trace.positions[i] - last);
        last = trace.positions[i];
        if (step > 0.0f) {
            EXPECT_NEAR(0.16f, step, 1e-3f) << i;
            ++run;
        } else if (run > 0) {
            lunges.push_back(run);
            run = 0;
        }
    }
    // The cues after the attack's frames 5, 11, 23 and 34, the sword's swing sound with each.
    EXPECT_EQ((std::vector<int>{5, 11, 23, 34}), cries);
    EXPECT_EQ(cries, swings);
    EXPECT_EQ((std::vector<int>{6, 7, 8}), lunges);
    EXPECT_EQ(&DescAttack, trace.rows[1]);
    EXPECT_EQ(&DescWait, trace.rows.back());
    EXPECT_NEAR(21 * 0.16f, Length3(trace.positions.back() - start), 1e-2f);
    std::printf("combo: cries in frames %d %d %d %d, lunges %d %d %d frames, %.3f forward\n", cries[0], cries[1],
                cries[2], cries[3], lunges[0], lunges[1], lunges[2], Length3(trace.positions.back() - start));
}

TEST_F(E2eFightTest, SpaceRaisesTheShieldWhichGuardsUntilItComesDown) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const std::uint32_t defend = ControlBit(CTLID_RS2);
    std::vector<std::uint32_t> words(30, defend);
    const Trace held = PlayTraced(words);
    EXPECT_EQ(&DescDefend, held.rows.back());
    EXPECT_EQ((std::vector<int>{18}), held.sounds[0]);
    EXPECT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory);
    const Trace released = PlayTraced(std::vector<std::uint32_t>(20, 0));
    EXPECT_EQ(&DescDefend, released.rows[0]);  // lowering
    EXPECT_NE(&DescDefend, released.rows.back());
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, ShieldSphere().nCategory);
    EXPECT_EQ(held.positions[0].z, released.positions.back().z);  // he stood his ground
}

// On the hill's ramp (ground with the letter S) the closing cut's blade goes into the ground: one
// strike, with its spark sound 26, and none in the cuts before.
TEST_F(E2eFightTest, TheClosingCutStrikesSparksFromTheHillsGround) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // East, behind the camera, then running up onto the ramp (it begins at x 150).
    MsgSetYaw.Send(gServiceP0.FindSubTask(PLAYER_TASK_NAME, true), 1.5707963f, Handle());
    PlayTraced({ControlBit(CTLID_LS)});
    PlayTraced(std::vector<std::uint32_t>(15, 0));
    PlayTraced({CTLBIT_UP});  // walking first: run pressed while standing would orbit the camera
    PlayTraced(std::vector<std::uint32_t>(220, CTLBIT_UP | CTLBIT_B));
    PlayTraced(std::vector<std::uint32_t>(5, 0));
    const Vector3 on = Position();
    ASSERT_GT(on.x, 155.0f);
    ASSERT_LT(on.x, 185.0f);
    ASSERT_GT(on.y, 0.5f);  // up the ramp
    std::vector<std::uint32_t> words(70, 0);
    for (int f : {0, 3, 12, 20}) words[static_cast<std::size_t>(f)] = CTLBIT_A;
    const Trace trace = PlayTraced(words);
    std::vector<int> strikes;
    for (std::size_t i = 0; i < trace.sounds.size(); ++i)
        for (int s : trace.sounds[i])
            if (s == SOUND_STRIKE_S) strikes.push_back(static_cast<int>(i));
    ASSERT_EQ(1u, strikes.size());
    EXPECT_GT(strikes[0], 34);  // in the closing cut
    std::printf("on the ramp at (%.2f, %.2f, %.2f): the blade struck the ground in frame %d\n", on.x, on.y, on.z,
                strikes[0]);
}

}  // namespace
