// The sky, the weather and the spotlight on the sample world, headless, steered through the
// replay device: the meadow starts under the day sky's dome; walking north along the east field's
// east edge starts the sun and moon, the rain, the leaves and the spotlight from their spheres and
// the last sphere puts them out (the scene starts afresh under the dome); the rain falls round the hero with its sound, the leaves drift down; the spotlight is
// lit by the lamp (item 15) on an item button and by "@SENDMSG SPOTLIGHT 666 1", and lettered
// ground softens it. Golden pictures of the spotlight dark and lit and of the dome with the sun's
// glare and flares (without rain or leaves, which draw at random).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "platform/sdl/gl_test_support.h"
#include "system/sound/played_sounds.h"
#include "task/game/effect_common.h"
#include "task/game/game_run.h"
#include "task/game/map_spotlight.h"
#include "task/game/map_weather.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sky_objects.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;

class E2eSkyTest : public E2eGameTest {
protected:
    E2eSkyTest() {
        // Labels of the test's own in the copied stage: the script lights and darkens the spotlight.
        std::ofstream stage(std::filesystem::path(world.path()) / "script/stage0/stage0x.txt",
                            std::ios::binary | std::ios::app);
        stage << "*lampon\r\n@SENDMSG SPOTLIGHT 666 1\r\n@END\r\n*lampoff\r\n@SENDMSG SPOTLIGHT 666 0\r\n@END\r\n";
    }
    static Handle Hero() { return gServiceP0.FindSubTask(PLAYER_TASK_NAME, true); }
    static Vector3 Position() { return *MsgGetPosition.Send(Hero(), Handle()); }
    static Handle Named(const char* name) { return gServiceP0.FindSubTask(name, false); }
    static SpotLight* Light() {
        const Handle h = Named(SPOTLIGHT_NAME);
        return h.IsNull() ? nullptr : EffectWorkOf<SpotLight>(h);
    }
    void ReachStandingHero() {
        ReachGame();
        if (HasFatalFailure()) return;
        ASSERT_GT(RunUntil([] { return IsPlayerAlive(); }, 120), 0);
        ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0);
    }
    // The hero put down at the point facing the yaw, the camera swung behind him.
    void PutHero(Vector3 p, float yaw) {
        PutHeroAt(p, yaw);
        Hold(ControlBit(CTLID_LS), 1);
        Hold(0, 15);
    }
    // A label of the stage run as an event, and a frame for it.
    void Event(const char* label) {
        GetGameRun().stage.RequestEvent(label);
        Hold(0, 3);
    }
};

TEST_F(E2eSkyTest, TheEastEdgesSpheresStartTheSkyWeatherAndSpotlightAndTheLastPutsThemOut) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Named("SKYDOOM").IsNull()) << "the meadow starts under the day sky";
    for (const char* name : {"SUN", "MOON", RAIN_NAME, FALLENLEAVES_NAME, SPOTLIGHT_NAME})
        EXPECT_TRUE(Named(name).IsNull()) << name << " is not on at the start";
    PutHero({240.0f, 0.0f, 69.0f}, 0.0f);
    const struct {
        const char* name;
        float z;
    } spheres[] = {{"SUN", 74}, {RAIN_NAME, 82}, {FALLENLEAVES_NAME, 90}, {SPOTLIGHT_NAME, 98}};
    Hold(CTLBIT_UP, 1);
    for (const auto& s : spheres) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = static_cast<std::int32_t>(CTLBIT_UP);
        gReplayDevice.StartPlayback();
        const char* name = s.name;
        ASSERT_GT(RunUntil([name] { return !Named(name).IsNull(); }, 200), 0) << name;
        gReplayDevice.Stop();
        EXPECT_GT(Position().z, s.z - 2.5f) << name << " starts at its sphere's edge";
        EXPECT_LT(Position().z, s.z - 1.0f) << name;
    }
    EXPECT_FALSE(Named("MOON").IsNull());
    // On into the last sphere: the scene starts again and every one of them is gone.
    std::int32_t* entries = GetSystemCore().replayRecord.entries;
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = static_cast<std::int32_t>(CTLBIT_UP);
    gReplayDevice.StartPlayback();
    ASSERT_GT(RunUntil([] { return Named(SPOTLIGHT_NAME).IsNull(); }, 200), 0);
    gReplayDevice.Stop();
    for (const char* name : {"SUN", "MOON", RAIN_NAME, FALLENLEAVES_NAME})
        EXPECT_TRUE(Named(name).IsNull()) << name;
    EXPECT_FALSE(Named("SKYDOOM").IsNull()) << "the fresh scene has its day sky again";
}

TEST_F(E2eSkyTest, RainFallsRoundTheHeroWithItsSoundAndLeavesDriftDown) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHero({222.0f, 0.0f, 95.0f}, 0.0f);
    PlayedSounds sounds;
    Event("*rain");
    Event("*leaves");
    const Handle hRain = Named(RAIN_NAME);
    ASSERT_FALSE(hRain.IsNull());
    const FieldEffectRain& rain = *EffectWorkOf<FieldEffectRain>(hRain);
    const Vector3 hero = Position();
    for (const LineSprite* drop : rain.pDrops) {
        EXPECT_EQ(0u, drop->rec.attribute & ATR_HIDE);
        EXPECT_LT(std::fabs(drop->rec.pointA.x - hero.x), 4.01f);
        EXPECT_LT(std::fabs(drop->rec.pointA.z - (hero.z + 1.0f)), 3.01f) << "ahead of him";
    }
    const int objects = [] {
        int n = 0;
        SubTaskTable::Iterator it;
        for (Handle* h = it.FirstData(GetGameObjectRegistryLink()->subTasks); h != nullptr; h = it.NextData()) ++n;
        it.End();
        return n;
    }();
    Hold(0, 400);
    EXPECT_GE(sounds.Count(34), 1) << "the rain's patter";
    int now = 0;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(GetGameObjectRegistryLink()->subTasks); h != nullptr; h = it.NextData()) ++now;
    it.End();
    EXPECT_GT(now, objects) << "leaves have fallen";
}

TEST_F(E2eSkyTest, TheSpotlightDarkLitByTheLampAndByTheScriptAndSoftenedByLetteredGround) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // Before the waymark stone, within the lit room's reach.
    PutHero({224.0f, 0.0f, 109.0f}, 0.0f);
    Event("*spot");
    ASSERT_NE(nullptr, Light());
    EXPECT_FALSE(Light()->IsLit());
    Hold(0, 5);
    EXPECT_TRUE(MatchesGolden("e2e_spotlight_dark", kWindow, kWindow, Frame(), kTolerance));

    // The lamp on item button 1, pressed: lit with its sound.
    GetGameDataRecord().status.selectItem[0] = SPOTLIGHT_LAMP_ITEM;
    PlayedSounds sounds;
    Hold(ControlBit(CTLID_X), 1);
    Hold(0, 3);
    EXPECT_TRUE(Light()->IsLit());
    EXPECT_EQ(1, sounds.Count(SPOTLIGHT_LIGHT_SOUND));
    Hold(0, 2);
    EXPECT_TRUE(MatchesGolden("e2e_spotlight_lit", kWindow, kWindow, Frame(), kTolerance));
    Hold(ControlBit(CTLID_X), 1);
    Hold(0, 3);
    EXPECT_FALSE(Light()->IsLit()) << "pressed again it darkens";

    // The stage's script lights it too.
    Event("*lampon");
    EXPECT_TRUE(Light()->IsLit());
    Event("*lampoff");
    EXPECT_FALSE(Light()->IsLit());

    // On the L0 patch the darkness falls by 60 over 15 frames.
    PutHero({240.0f, 0.0f, 135.0f}, 0.0f);
    EXPECT_EQ(SPOTLIGHT_DARKNESS + SPOTLIGHT_SOFT_BIT20, Light()->pMask->rec.alpha);
    PutHero({240.0f, 0.0f, 145.0f}, 0.0f);
    EXPECT_EQ(SPOTLIGHT_DARKNESS + SPOTLIGHT_SOFT_BIT21, Light()->pMask->rec.alpha);
}

TEST_F(E2eSkyTest, TheDomeWithTheSunsGlareAndFlares) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    Event("*sky");
    const Handle hSun = Named("SUN");
    ASSERT_FALSE(hSun.IsNull());
    const Vector3 sun = *MsgGetPosition.Send(hSun, Handle());
    const Vector3 at{222.0f, 0.0f, 100.0f};
    PutHero(at, std::atan2(sun.x - at.x, sun.z - at.z));
    // Through his eyes, looking level toward the sun.
    Hold(ControlBit(CTLID_RS), 1);
    Hold(0, 5);
    const SunWork& w = *EffectWorkOf<SunWork>(hSun);
    std::printf("the sun at (%.1f, %.1f, %.1f), %.1f degrees from the line of sight\n", sun.x, sun.y, sun.z,
                w.viewAngle * 180.0f / 3.14159265f);
    EXPECT_EQ(0u, w.pGlare->rec.attribute & ATR_HIDE) << "the glare";
    EXPECT_EQ(0u, w.pVeil->rec.attribute & ATR_HIDE) << "the veil";
    for (const Sprite2D* flare : w.pFlares) EXPECT_EQ(0u, flare->rec.attribute & ATR_HIDE) << "the flares";
    EXPECT_TRUE(MatchesGolden("e2e_sky_sun", kWindow, kWindow, Frame(), kTolerance));
}

}  // namespace
