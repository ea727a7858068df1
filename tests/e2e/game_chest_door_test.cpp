// Chests, doors of type B, a signboard and a hole north of the meadow in the running game,
// headless, steered through the replay device: the hero examines BOX0 from behind (nothing runs)
// and from the front (its label opens the lid in 20 frames, gives an item with a message, and
// says the chest is empty the next time); TRAP0 blinks 20 frames and its blast breaks the pot
// beside it; GATE0 rattles while locked, SIGN1's label unlocks it, the action opens it in 10
// frames and then runs its label; the event *struggle sets GATE1 struggling until it bursts open;
// HOLE0's label takes the hero back to the walk-in; golden pictures of the open chest and the
// open door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "orvcore_random.h"
#include "platform/sdl/gl_test_support.h"
#include "system/script/script_test_text.h"
#include "system/sound/played_sounds.h"
#include "system/tools/frame_timer.h"
#include "task/game/effect_blast.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_doorb.h"
#include "task/game/objfield/obj_hole.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_treasure.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_game.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_scripttalk.h"
#include "task/gamedata_service.h"
#include "task/task_msg.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr std::uint32_t STRUGGLE_SEED = 1;

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr float kNorth = 0.0f;
constexpr float kSouth = 3.14159265f;

class E2eChestDoorTest : public E2eHeroGameTest {
protected:
    static Handle Named(const char* name) { return gServiceP0.FindSubTask(name, false); }
    template <class W>
    static W& Work(const char* name) {
        return *static_cast<FieldCcb<W>*>(PG::GetTaskParam(Named(name)))->GetWork(Handle());
    }
    template <class W>
    static W& PoolWork(const char* name) {
        return *static_cast<PcbClass<W, PG>*>(PG::GetTaskParam(Named(name)))->GetWork(Handle());
    }
    static bool Flag(int n) { return (GetGameRun().lflg & (1u << n)) != 0; }
    static int Open(const char* name) { return MsgQueryString.Send(Named(name), "open", Handle()); }
    static bool Waiting() {
        const MessageWindow& w = GetMessageWindow();
        return IsMessageWindowOpen() != 0 && RESTCB::GetTask(w.hDisplayTask)->process == &MsgWaitKeyState;
    }
    // Set down facing the yaw, the camera swung behind him and settled.
    void PutHero(float x, float z, float yaw) {
        PutHeroAt({x, 0.0f, z}, yaw);
        Face(yaw, 20);
    }
    // Run pressed by the standing hero: his check of what stands before him.
    void Examine() {
        Hold(CTLBIT_B, 1);
        Hold(0, 1);
    }
    // The action: run pressed by the standing hero.
    void Act() {
        Hold(CTLBIT_B, 1);
        Hold(0, 2);
    }
    // A camera line of the stage's own, then 20 frames for the view to settle.
    void LookAt(const char* line) {
        ASSERT_EQ(1, RunLinesAsLabel(GetSystemCore().scriptSystem, {line}));
        Hold(0, 20);
    }
    // The message window's lines read once it waits, then closed with attack.
    std::vector<std::wstring> ReadAndClose() {
        std::vector<std::wstring> lines;
        if (RunUntil(&Waiting, 300) < 0) return lines;
        const MessageWindow& w = GetMessageWindow();
        for (const TextSprite* line : w.lines)
            if (line != nullptr && line->rec.text[0] != L'\0') lines.emplace_back(line->rec.text);
        Hold(CTLBIT_A, 1);
        Hold(0, 2);
        return lines;
    }
};

TEST_F(E2eChestDoorTest, TheChestOpensOnlyFromItsFrontGivesItsItemAndIsEmptyAfterwards) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle box = Named("BOX0");
    ASSERT_TRUE(PG::EnableTaskHandle(box));
    TreasureWork& chest = Work<TreasureWork>("BOX0");

    // From behind (north of it, facing south at its back): nothing runs.
    PutHero(130.0f, 181.0f, kSouth);
    const Handle talkBefore = s_hTalkScript;
    Examine();
    Hold(0, 30);
    EXPECT_NE(&DescTalk, s_cStateSystem.GetCurrent());
    EXPECT_EQ(talkBefore, s_hTalkScript);
    EXPECT_EQ(0, Open("BOX0"));
    EXPECT_EQ(&TreasureIdleState, ProcessOf(chest.hIdle));

    // From the front: its label opens it (the game's objects wait while a talk runs), gives the
    // item and says so; once the talk has ended the lid swings open in 20 frames.
    PutHero(130.0f, 179.0f, kNorth);
    ASSERT_EQ(&DescWait, s_cStateSystem.GetCurrent());
    ASSERT_FALSE(GetGameDataRecord().status.item.Test(5));
    Examine();
    ASSERT_EQ(&DescTalk, s_cStateSystem.GetCurrent());
    const Handle hTalk = s_hTalkScript;
    ASSERT_GT(RunUntil([&] { return ProcessOf(chest.hIdle) == &TreasureOpeningState; }, 10), 0);
    EXPECT_EQ(1, Open("BOX0"));
    const std::vector<std::wstring> found = ReadAndClose();
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(L"宝箱を開けた。", found[0]);
    EXPECT_EQ(L"薬草を手に入れた！", found[1]);
    EXPECT_TRUE(GetGameDataRecord().status.item.Test(5));
    ASSERT_GT(RunUntil([&] { return ScriptTalk::IsScriptDone(hTalk); }, 10), 0);
    int swing = 0;
    while (ProcessOf(chest.hIdle) == &TreasureOpeningState && swing < 60) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++swing;
    }
    EXPECT_GE(swing, 19);
    EXPECT_LE(swing, 20) << "the lid's 20 frames, the first of them perhaps in the talk's last frame";
    EXPECT_FLOAT_EQ(-1.0f, chest.timer);
    EXPECT_EQ(1, Open("BOX0"));

    // The golden picture: the open chest from its front left, the hero beside the view.
    ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 30), 0);
    PutHero(132.0f, 177.0f, kNorth);
    LookAt("@CAMERA LOOKAT 128.6 1.5 177.6 130 0.35 180");
    EXPECT_TRUE(MatchesGolden("e2e_chest_open", kWindow, kWindow, Frame(), kTolerance));
    LookAt("@CAMERA LOOKAT END");

    // Examined again: IS(BOX0,open) is 1, and the label says it is empty.
    PutHero(130.0f, 179.0f, kNorth);
    Examine();
    ASSERT_EQ(&DescTalk, s_cStateSystem.GetCurrent());
    const std::vector<std::wstring> empty = ReadAndClose();
    ASSERT_GE(empty.size(), 1u);
    EXPECT_EQ(L"宝箱は空っぽだ。", empty[0]);
    EXPECT_EQ(&TreasureIdleState, ProcessOf(chest.hIdle)) << "not opened again";
}

TEST_F(E2eChestDoorTest, TheTrappedChestBlinksTwentyFramesThenItsBlastBreaksThePotBesideIt) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    TreasureWork& chest = Work<TreasureWork>("TRAP0");
    const Handle pot = Named("POTT");  // 1.2 east of the chest
    ASSERT_TRUE(PG::EnableTaskHandle(pot));
    ASSERT_EQ(&PotGroundState, ProcessOf(pot));
    const int magic = CountGameObjects(&FieldItemMagicBounceProc);
    PlayedSounds sounds;
    PutHero(138.0f, 179.0f, kNorth);
    const int blasts = CountGameObjects(&BlastTaskProc);
    Examine();
    ASSERT_GT(RunUntil([&] { return ProcessOf(chest.hIdle) == &TreasureTrapState; }, 10), 0);
    // "open" and the blink colour after each of the trap's frames.
    std::vector<int> open, colour;
    int frames = 0;
    while (ProcessOf(chest.hIdle) == &TreasureTrapState && frames < 40) {
        open.push_back(Open("TRAP0"));
        colour.push_back((chest.pBody->rec.attribute & ATR_ENABLE_COLOR) != 0 ? 1 : 0);
        EXPECT_EQ(blasts, CountGameObjects(&BlastTaskProc));
        EXPECT_EQ(&PotGroundState, ProcessOf(pot)) << "whole while the chest blinks";
        ASSERT_EQ(1, App().RunFrames(1));
        ++frames;
    }
    // The trap's first frame runs in the frame the check starts it; twenty more follow, the blink
    // changing every five.
    EXPECT_EQ(20, frames);
    EXPECT_EQ(std::vector<int>(20, 0), open);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}), colour);
    EXPECT_EQ(&TreasureOpeningState, ProcessOf(chest.hIdle));
    EXPECT_EQ(1, Open("TRAP0"));
    // The blast (bit 3) 0.1 below the chest's point, and within its reach the pot breaks: dust,
    // debris, five magic pick-ups and its sound.
    ASSERT_EQ(blasts + 1, CountGameObjects(&BlastTaskProc));
    EXPECT_EQ(0u, chest.pBody->rec.attribute & ATR_ENABLE_COLOR);
    EXPECT_EQ(0, sounds.Count(POT_BREAK_SOUND));
    ASSERT_GT(RunUntil([pot] { return !PG::EnableTaskHandle(pot); }, 5), 0);
    EXPECT_EQ(1, sounds.Count(POT_BREAK_SOUND));
    EXPECT_EQ(magic + POT_MAGIC_NUM, CountGameObjects(&FieldItemMagicBounceProc));
}

TEST_F(E2eChestDoorTest, TheLockedDoorRattlesTheSignUnlocksItItOpensInTenFramesThenRunsItsLabel) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    DoorBWork& door = PoolWork<DoorBWork>("GATE0");
    PlayedSounds sounds;

    // Locked: the action in the doorway only rattles.
    PutHero(150.0f, 199.3f, kNorth);
    Act();
    EXPECT_EQ(1, sounds.Count(DOORB_SOUND));
    EXPECT_EQ(&DoorBIdleState, ProcessOf(door.hIdle));
    EXPECT_EQ(0.0f, door.angle);
    EXPECT_FALSE(Flag(26));

    // The signboard's label unlocks it (sound 5 again).
    PutHero(146.0f, 195.2f, kNorth);
    Examine();
    ASSERT_EQ(&DescTalk, s_cStateSystem.GetCurrent());
    const std::vector<std::wstring> sign = ReadAndClose();
    ASSERT_GE(sign.size(), 1u);
    EXPECT_EQ(L"門の鍵が開いた。", sign[0]);
    EXPECT_TRUE(Flag(25));
    EXPECT_EQ(0u, door.flags & DOORB_LOCKED);
    EXPECT_EQ(2, sounds.Count(DOORB_SOUND));
    ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 30), 0);

    // Unlocked: the action opens it fast, in 10 frames.
    PutHero(150.0f, 199.3f, kNorth);
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(&DoorBOpeningState, ProcessOf(door.hIdle));
    EXPECT_EQ(1, Open("GATE0"));
    int frames = 0;
    while (ProcessOf(door.hIdle) == &DoorBOpeningState && frames < 200) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++frames;
    }
    EXPECT_EQ(10, frames);
    EXPECT_EQ(1.0f, door.angle);
    EXPECT_FALSE(Flag(26)) << "opening runs no label";

    // Fully open: the same action runs "*GATE0".
    Act();
    ASSERT_GT(RunUntil([] { return Flag(26); }, 10), 0);

    // The golden picture: the open door from the south-west, the hero beside the view.
    PutHero(152.0f, 194.0f, kNorth);
    LookAt("@CAMERA LOOKAT 147.5 2.2 193 150 1.1 200");
    EXPECT_TRUE(MatchesGolden("e2e_doorb_open", kWindow, kWindow, Frame(), kTolerance));
    LookAt("@CAMERA LOOKAT END");
}

TEST_F(E2eChestDoorTest, AnEventStartsAStruggleThatTheDoorWinsWhenTheHeroStopsPushing) {
    // The gauge's falls are drawn from the run's random numbers, which the monsters draw from too:
    // a fixed seed, and monsters that have drawn the same since the game's start, keep the struggle
    // the same in every run.
    const FixedRunClock clock;
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    SeedRandom(STRUGGLE_SEED);
    DoorBWork& door = PoolWork<DoorBWork>("GATE1");
    // Walking into the sphere south of the door starts the event *struggle.
    PutHero(165.0f, 208.0f, kNorth);
    Hold(CTLBIT_UP, 1);
    Hold(CTLBIT_UP, 40);
    ASSERT_EQ(&DoorBStruggleState, ProcessOf(door.hIdle));
    EXPECT_TRUE(Flag(27));
    EXPECT_EQ(DOORB_STRUGGLE_CATEGORY, door.sphere.nCategory);
    EXPECT_TRUE(PG::EnableTaskHandle(door.hOverlay));

    // Pushing north against it: pushes raise the gauge again, never above 1.0.
    int raised = 0;
    float last = door.gauge;
    Hold(CTLBIT_UP, 200, [&] {
        if (door.gauge > last) ++raised;
        last = door.gauge;
        EXPECT_LE(door.gauge, 1.0f);
    });
    EXPECT_EQ(&DoorBStruggleState, ProcessOf(door.hIdle)) << "held while pushed";
    EXPECT_GT(raised, 0);

    // Left alone it bursts open and runs "*GATE1~".
    const Handle overlay = door.hOverlay;
    const int frames = RunUntil([&] { return ProcessOf(door.hIdle) != &DoorBStruggleState; }, 3000);
    ASSERT_GT(frames, 0);
    std::printf("the struggle ended %d frames after the last push\n", frames);
    EXPECT_EQ(&DoorBOpeningState, ProcessOf(door.hIdle));
    EXPECT_LT(door.gauge, 0.0f);
    ASSERT_GT(RunUntil([] { return Flag(31); }, 10), 0);
    EXPECT_EQ(DOORB_AFTER_STRUGGLE_CATEGORY, door.sphere.nCategory);
    EXPECT_FALSE(PG::EnableTaskHandle(overlay));
    ASSERT_EQ(10, App().RunFrames(10));
    EXPECT_EQ(1.0f, door.angle);
}

TEST_F(E2eChestDoorTest, TheHolesLabelOnTheActionTakesTheHeroBackToTheWalkIn) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHero(135.0f, 229.5f, kNorth);
    const HoleWork& hole = PoolWork<HoleWork>("HOLE0");
    EXPECT_EQ(0u, hole.pModel->rec.attribute & ATR_HIDE);
    // Standing in it: a mark over the hole every 30 frames, and no label without the action.
    const auto collectMarks = [](std::vector<Handle>& marks) {
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
            if (ProcessOf(*h) == &MarkTaskProc && std::find(marks.begin(), marks.end(), *h) == marks.end()) marks.push_back(*h);
        it.End();
    };
    std::vector<Handle> marks;
    collectMarks(marks);
    const std::size_t before = marks.size();
    for (int n = 0; n < 60; ++n) {
        ASSERT_EQ(1, App().RunFrames(1));
        collectMarks(marks);
    }
    EXPECT_EQ(before + 2, marks.size());
    EXPECT_GT(s_pPlayerWork->vPos.z, 200.0f);
    // Run, before he sits down to rest: the label drops him through.
    Act();
    ASSERT_GT(RunUntil([] { return s_pPlayerWork != nullptr && s_pPlayerWork->vPos.z < 60.0f; }, 120), 0);
    EXPECT_NEAR(125.0f, s_pPlayerWork->vPos.x, 0.5f);
}

}  // namespace
