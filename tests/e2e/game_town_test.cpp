// The town of the sample world, headless: the hero set down before the talker faces her and
// presses run, and her label runs (LFLG01); from behind nothing runs. The walker's "~" label comes
// at each far end of its route, 201 frames a segment out and back (and the two frames its talk
// holds the game pools), and the hero in its way holds it 150 frames. The man, the wrestler and
// the walker each say a line when talked to. The pig runs from the hero
// and falls on its back when his sword strikes it. Checked with run (Z) where they stand, the guide
// and the pig lying on its back run their labels, a line in the window; locked on to from afar,
// the guide cannot be talked to, while a townsperson can.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/objnpc/npc_buta.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/objnpc/npc_generalpublic.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_scripttalk.h"
#include "task/task_msg.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class E2eTownTest : public E2eHeroGameTest {
protected:
    // The message window has typed its page and waits for a key.
    static bool Waiting() { return RESTCB::GetTask(GetMessageWindow().hDisplayTask)->process == &MsgWaitKeyState; }
    // The hero set down at (x, z) facing `yaw`, standing.
    static void SetHero(float x, float z, float yaw) { PutHeroAt({x, 0.0f, z}, yaw); }
    static Handle Task(const char* name) { return gServiceP0.FindSubTask(name, true); }
    static GeneralPubWork& Person(const char* name) { return *static_cast<GeneralPubWork*>(MsgNpcGetWork.Send(Task(name), Handle())); }
    static bool Flag(int n) { return (GetGameRun().lflg & (1u << n)) != 0; }
    // Run (the check) pressed while standing before it: the hero talks, the label of `label` runs
    // and shows `line` in the window; attack closes it and play comes back.
    void CheckRunsLabel(const char* label, const wchar_t* line) {
        ASSERT_EQ(30, App().RunFrames(30));
        ASSERT_EQ(&DescWait, Row()) << label;
        Hold(CTLBIT_B, 1);
        Hold(0, 1);
        ASSERT_EQ(&DescTalk, Row()) << label;
        const Handle hTalk = s_hTalkScript;
        const ScriptTalk* talk = FindScriptTalk(hTalk);
        ASSERT_NE(nullptr, talk) << label;
        EXPECT_STREQ(label, talk->label);
        ASSERT_GT(RunUntil([] { return RESTCB::GetTask(GetMessageWindow().hDisplayTask)->process == &MsgWaitKeyState; }, 200), 0)
            << label;
        EXPECT_EQ(std::wstring(line), GetMessageWindow().lines[0]->rec.text) << label;
        Hold(CTLBIT_A, 1);
        ASSERT_GT(RunUntil([&] { return ScriptTalk::IsScriptDone(hTalk); }, 10), 0) << label;
        ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 30), 0) << label;
    }
    // Locked on to the target from 2.0 east of it (too far for the check), run pressed: the talk
    // asks the target first, and the pig and the guide answer no, so for 20 frames nothing talks.
    void LockOnTalkFails(Handle hTarget, Vector3 target, const char* what) {
        SetHero(target.x + 2.0f, target.z, -PI / 2);
        ASSERT_EQ(20, App().RunFrames(20));
        Hold(ControlBit(CTLID_LS), 1);
        Hold(0, 2);
        ASSERT_EQ(hTarget, GetLockOnTarget()) << what;
        ASSERT_EQ(&DescLockOn, Row()) << what;
        Hold(CTLBIT_B, 1);
        for (int frame = 0; frame < 20; ++frame) {
            EXPECT_NE(&DescTalk, Row()) << what << ", frame " << frame;
            ASSERT_EQ(1, App().RunFrames(1));
        }
        EXPECT_EQ(&DescLockOn, Row()) << what;
        Hold(ControlBit(CTLID_LS), 1);
        Hold(0, 2);
    }
};

TEST_F(E2eTownTest, FacingTheTalkerRunStartsHerLabelAndFromBehindNothingRuns) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // The talker stands at (100, 0, 15) facing north, her facing fixed.
    EXPECT_NE(0u, Person("TALKER0").nOption & NPC_OPTION_FIXED_FACING);
    // Behind her, facing her back: refused.
    SetHero(100.0f, 14.0f, 0.0f);
    ASSERT_EQ(30, App().RunFrames(30));
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(10, App().RunFrames(10));
    EXPECT_NE(&DescTalk, s_cStateSystem.GetCurrent());
    EXPECT_FALSE(Flag(1));
    ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 120), 0);
    // In front of her, facing her: the talk and her label.
    SetHero(100.0f, 16.0f, PI);
    ASSERT_EQ(30, App().RunFrames(30));
    Hold(CTLBIT_B, 1);
    const int frames = RunUntil([] { return Flag(1); }, 30);
    EXPECT_GT(frames, 0) << "*TALKER0 ran";
    const Vector3 facing = s_pPlayerWork->vDir;
    EXPECT_NEAR(-1.0f, facing.z, 1e-3f) << "the hero faces the talker";
    std::printf("talker's label after %d frames\n", frames);
}

// Z before the waving man and the wrestler shows the person's first line in the message window
// (the talker's and the walker's are below and above); attack pages on until the talk ends.
TEST_F(E2eTownTest, EachPersonTalkedToShowsALineInTheMessageWindow) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        const wchar_t* first;
    };
    const Case cases[] = {{"MAN0", L"やあ、旅の人！"}, {"WRESTLER0", L"力くらべなら"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One step in front of the person, facing it.
        const Vector3 at = *MsgGetPosition.Send(Task(c.name), Handle());
        const Vector3 view = Person(c.name).vView;
        SetHero(at.x + view.x, at.z + view.z, std::atan2(-view.x, -view.z));
        ASSERT_EQ(30, App().RunFrames(30));
        Hold(CTLBIT_B, 1);
        const int typed = RunUntil([] { return IsMessageWindowOpen() != 0 && Waiting(); }, 120);
        ASSERT_GT(typed, 0) << "a line typed out";
        EXPECT_EQ(std::wstring(c.first), GetMessageWindow().lines[0]->rec.text);
        for (int page = 0; page < 3 && IsMessageWindowOpen() != 0; ++page) {
            Hold(CTLBIT_A, 1);
            RunUntil([] { return IsMessageWindowOpen() == 0 || Waiting(); }, 120);
        }
        EXPECT_EQ(0, IsMessageWindowOpen());
        ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0) << "play given back";
    }
}

TEST_F(E2eTownTest, TheWalkersTildeLabelComesEvery403FramesAndTheHeroInItsWayHoldsIt150) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    GeneralPubWork& walker = Person("WALKER0");  // 85 -> 95 at z 6, BIT(3,11)
    EXPECT_EQ(&GeneralPubIdleProc, ProcessOf(walker.hAI)) << "it stands until talked to";
    // Talked to from the east, the walker says its line (attack closes the window) and starts its
    // walk; the hero then steps out of its way.
    SetHero(86.0f, 6.0f, -PI / 2);
    ASSERT_EQ(5, App().RunFrames(5));
    Hold(CTLBIT_B, 1);
    ASSERT_GT(RunUntil(&Waiting, 60), 0);
    EXPECT_EQ(std::wstring(L"いっしょに歩こうよ！"), GetMessageWindow().lines[0]->rec.text);
    EXPECT_FALSE(Flag(4)) << "the walk waits for the line to be read";
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([] { return Flag(4); }, 30), 0);
    SetHero(86.0f, 12.0f, 0.0f);
    ASSERT_GT(RunUntil([&] { return ProcessOf(walker.hAI) == &GeneralPubRouteWalkProc; }, 30), 0);
    GetGameRun().lflg &= ~4u;
    ASSERT_GT(RunUntil([] { return Flag(2); }, 500), 0);
    GetGameRun().lflg &= ~4u;
    const int interval = RunUntil([] { return Flag(2); }, 600);
    std::printf("between two route ends: %d frames\n", interval);
    EXPECT_EQ(2 * 201 + 1, interval) << "two segments of 201 frames and the frame the label's talk pauses the walk";
    GetGameRun().lflg &= ~4u;

    // Walking back now, from 95: the hero stands in its way at 90.
    SetHero(90.0f, 6.0f, PI / 2);
    ASSERT_GT(RunUntil([&] { return ProcessOf(walker.hAI) == &GeneralPubRouteWaitProc; }, 200), 0);
    const float stopped = walker.vPos.x;
    EXPECT_NEAR(90.6f, stopped, 0.1f);
    SetHero(90.0f, 12.0f, 0.0f);  // he steps aside
    int held = 0;
    while (ProcessOf(walker.hAI) == &GeneralPubRouteWaitProc && held < 400) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++held;
    }
    EXPECT_EQ(150, held);
    EXPECT_EQ(stopped, walker.vPos.x);
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_LT(walker.vPos.x, stopped) << "on toward 85";
}

TEST_F(E2eTownTest, ThePigRunsFromTheHeroAndFallsOnItsBackWhenHisSwordStrikesIt) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    ButaWork& pig = *MonsterWorkOf<ButaWork>(Task("BUTA0"));
    SetHero(pig.vPos.x, pig.vPos.z - 1.5f, 0.0f);
    ASSERT_GT(RunUntil([&] { return ProcessOf(pig.hAI) == &ButaFleeProc; }, 120), 0);
    const Vector3 start = pig.vPos;
    ASSERT_EQ(20, App().RunFrames(20));
    EXPECT_GT(std::hypot(pig.vPos.x - start.x, pig.vPos.z - start.z), 1.0f) << "it ran";
    // The hero keeps just behind it and swings.
    const auto follow = [&] {
        const Vector2 d = NormalizeXZ(pig.vStep);
        const float yaw = YawOfDirection(d);
        SetHero(pig.vPos.x - d.x * 0.45f, pig.vPos.z - d.y * 0.45f, yaw);
    };
    follow();
    PlayControls({CTLBIT_A});
    int frames = 0;
    while (ProcessOf(pig.hAI) != &ButaFlippedProc && frames < 40) {
        ASSERT_EQ(1, App().RunFrames(1));
        if (ProcessOf(pig.hAI) != &ButaFlippedProc) follow();
        ++frames;
    }
    gReplayDevice.Stop();
    EXPECT_EQ(&ButaFlippedProc, ProcessOf(pig.hAI)) << "struck by the sword";
    EXPECT_EQ(1, pig.cSphere.nCategory);
    const Vector3 lying = pig.vPos;
    ASSERT_EQ(30, App().RunFrames(30));
    EXPECT_EQ(lying.x, pig.vPos.x) << "it lies still";
    std::printf("the pig flipped %d frames after the swing began\n", frames);
    // Lying among the people (category 1) it is examined: its grunt. (That it refuses every
    // lock-on code, so a talk fails at its first step, the pig's own tests show.)
    SetHero(pig.vPos.x, pig.vPos.z - 0.6f, 0.0f);
    CheckRunsLabel("*BUTA0", L"ブヒッ、ブヒブヒッ！");
}

TEST_F(E2eTownTest, TheGuideIsExaminedForItsHintButCannotBeTalkedTo) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 guide = *MsgGetPosition.Send(Task("GUIDE0"), Handle());
    SetHero(guide.x, guide.z - 0.6f, 0.0f);
    CheckRunsLabel("*GUIDE0", L"町の西の看板で");
    LockOnTalkFails(Task("GUIDE0"), guide, "the guide");
}

// The lock-on talk that fails for the pig and the guide starts a townsperson's label: the same
// approach, locked on to the talker from 2.0 east of her, turned to face him.
TEST_F(E2eTownTest, LockedOnToATalkerFromAfarRunStartsHerLabel) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle hTalker = Task("TALKER0");
    const Vector3 talker = *MsgGetPosition.Send(hTalker, Handle());
    MsgSetYaw.Send(hTalker, PI / 2, Handle());  // facing east, towards where the hero will stand
    SetHero(talker.x + 2.0f, talker.z, -PI / 2);
    ASSERT_EQ(20, App().RunFrames(20));
    Hold(ControlBit(CTLID_LS), 1);
    Hold(0, 2);
    ASSERT_EQ(hTalker, GetLockOnTarget());
    Hold(CTLBIT_B, 1);
    EXPECT_GT(RunUntil([] { return Flag(1); }, 30), 0) << "*TALKER0 ran";
}

}  // namespace
