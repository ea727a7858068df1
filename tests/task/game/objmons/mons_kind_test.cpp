// The monster pattern on its first kind, Zel: the "@ZEL" lines, the main task's answers and its
// delete, the damage test, the flash on the counter it shares with the AI, the camera gate, and
// assets reached only through the set's live handles.
#include <gtest/gtest.h>

#include <string>

#include "mons_fixture.h"
#include "spacesystem/spacesystem.h"
#include "support/stop_matchers.h"
#include "system/sound/played_sounds.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_bflower.h"

namespace {

using MonsterPatternTest = MonsterTest;

Space* SpaceNamed(const char* name) { return GetGameRun().GetSpaceSystem().FindSpace(name); }

TEST_F(MonsterPatternTest, ViewPlacesByItsOperandsInRootOrTheNamedSpace) {
    LoadSets();
    ASSERT_EQ(1, Run("@GAME SECTOR 0 -5 0 50 5 50 Box"));
    struct Case {
        std::string line;
        const char* name;  // the name the instance answers to
        const char* space;
    } cases[] = {
        {"@ZEL VIEW Z1 10 0 12", "Z1", "Root"},
        {"@ZEL VIEW Z2 11.5 0 13.25 Box", "Z2", "Box"},
        {"@ZEL VIEW ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 12 0 14", "ABCDEFGHIJKLMNOPQRSTUVWXY", "Root"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, Run(c.line)) << c.line;
        const Handle h = Task(c.name);
        ASSERT_FALSE(h.IsNull()) << c.line;
        const zel::Work& w = *MonsterWorkOf<zel::Work>(h);
        EXPECT_STREQ(c.name, w.name.szName) << c.line;
        EXPECT_EQ(SpaceNamed(c.space), w.cSphere.pSpace) << c.line;
        EXPECT_EQ(7, w.cSphere.nCategory);
        EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
        EXPECT_EQ(w.vPos.x, w.cSphere.sphere.x);
        EXPECT_EQ(w.vPos.z, w.cSphere.sphere.z);
        EXPECT_EQ(3, w.nHitPoints);
        EXPECT_EQ(&zel::WaitProc, AiState(w.hAI));
        EXPECT_EQ(&zel::Kind::FlashIdleProc, AiState(w.hFlash));
        EXPECT_EQ(0xFFFFFF00u, w.pSprite->rec.colour);
        EXPECT_EQ(0.0f, w.vDir.x);
        EXPECT_EQ(1.0f, w.vDir.z);
    }
    EXPECT_FLOAT_EQ(13.25f, MonsterWorkOf<zel::Work>(Task("Z2"))->vPos.z);
    EXPECT_STOP(Run("@ZEL VIEW Z3 10 0 12 Nowhere"), "pSpace");
}

TEST_F(MonsterPatternTest, WrongSubCommandsAndUnloadedSetsAnswerZero) {
    WriteZelSet();
    {
        ReportCapture reports;
        EXPECT_EQ(0, Run("@ZEL VIEW Z1 10 0 12")) << "the set is not loaded yet";
        EXPECT_EQ(1u, reports.Count());
    }
    EXPECT_TRUE(Task("Z1").IsNull());
    for (const char* line : {"@ZEL DOC LOAD", "@ZEL DOC", "@ZEL WALK Z1 1 0 1", "@ZEL", "@ZEL view Z1 10 0 12"}) {
        ReportCapture reports;
        EXPECT_EQ(0, Run(line)) << line;
    }
    EXPECT_EQ(1, Run("@ZEL DOC CREATE"));
    EXPECT_EQ(1, Run("@ZEL VIEW Z1 10 0 12"));
    EXPECT_EQ(1, Run("@ZEL DOC RELEASE"));
    ReportCapture reports;
    EXPECT_EQ(0, Run("@ZEL VIEW Z2 10 0 12"));
}

TEST_F(MonsterPatternTest, TheMainTaskAnswersTheObjectProtocol) {
    LoadSets();
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    const Handle h = Task("Z1");
    const Vector3 ahead{0.0f, 0.0f, 2.0f}, aside{1.0f, 0.0f, 0.0f};
    const HitTestParam inside{0, 10.2f, 0.1f, 12.0f}, outside{0, 10.6f, 0.0f, 12.0f};
    EXPECT_EQ(&w.vPos, MsgGetPosition.Send(h, Handle()));
    EXPECT_STREQ("Z1", MsgGetName.Send(h, Handle()));
    EXPECT_EQ(1, MsgIsName.Send(h, "Z1", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "Z2", Handle()));
    EXPECT_EQ(1, MsgIsVisible.Send(h, Handle()));
    for (int code : {0, 1, 2}) EXPECT_EQ(0, MsgLockOn.Send(h, code, Handle())) << code;
    EXPECT_EQ(1, MsgCanExamine.Send(h, &ahead, Handle()));
    EXPECT_EQ(0, MsgCanExamine.Send(h, &aside, Handle()));
    EXPECT_EQ(1, MsgHitTest.Send(h, &inside, Handle()));
    EXPECT_EQ(0, MsgHitTest.Send(h, &outside, Handle()));
    ReportCapture reports;
    EXPECT_EQ(0, MsgGetFlags.Send(h, Handle()) + 1) << "a message it does not know: -1";
    EXPECT_TRUE(reports.Has("!\"Invalid State\""));
}

// The AI states of the kinds that hear spells (the BigEye, the B_flower), their death included,
// answer a spell 0 and report nothing; the other kinds' states report it as "Invalid State" and
// answer -1. Every state reports a message it does not know.
TEST_F(MonsterPatternTest, OnlyTheStatesOfKindsThatHearSpellsAnswerThem) {
    LoadSets();
    WriteBigEyeSet();
    WriteModel(bflower::Traits::BASE);
    WriteMotion(bflower::Traits::MOTION_FILES[0]);
    ASSERT_EQ(1, Run("@BIGEYE DOC CREATE"));
    ASSERT_EQ(1, Run("@B_FLOWER DOC CREATE"));
    const Handle hZel = PlaceZel("Z1", 10.0f, 12.0f).hAI;
    const Handle hHead = PlaceHead("H1", 12.0f, 0.0f, 12.0f).hAI;
    const Handle hEye = Place<bigeye::Work>("@BIGEYE", "E1", 14.0f, 0.0f, 12.0f).hAI;
    ASSERT_EQ(1, Run("@B_FLOWER VIEW F1 16 0 12 0"));
    const Handle hFlower = MonsterWorkOf<bflower::Work>(Task("F1"))->hAI;
    struct Case {
        Handle hAI;
        TaskProc state;
        bool hears;
    } cases[] = {
        {hZel, &zel::WaitProc, false},         {hZel, &zel::WalkProc, false},
        {hZel, &zel::Kind::DeathProc, false},
        {hHead, &zelhead::WaitProc, false},    {hHead, &zelhead::FlyProc, false},
        {hEye, &bigeye::HoverProc, true},      {hEye, &bigeye::DriftProc, true},
        {hEye, &bigeye::Kind::DeathProc, true},
        {hFlower, &bflower::IdleProc, true},   {hFlower, &bflower::SwayProc, true},
        {hFlower, &bflower::DyingProc, true},  {hFlower, &bflower::Kind::DeathProc, true},
    };
    const SpellParam spell{};
    for (const Case& c : cases) {
        PG::ChangeTaskProcess(c.hAI, c.state);
        {
            ReportCapture reports;
            EXPECT_EQ(c.hears ? 0 : -1, MsgSpell.Send(c.hAI, &spell, Handle()));
            EXPECT_EQ(!c.hears, reports.Has("!\"Invalid State\""));
        }
        ReportCapture reports;
        EXPECT_EQ(-1, MsgGetFlags.Send(c.hAI, Handle()));
        EXPECT_TRUE(reports.Has("!\"Invalid State\""));
    }
    bflower::Kind::ReleaseDoc();
}

TEST_F(MonsterPatternTest, DeleteFreesEveryPartAndTheControlBlock) {
    LoadSets();
    const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount(), tasks = PG::GetTaskFreeCount();
    const std::uint32_t pg = Used(PG::GetMcb());
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    const Handle h = Task("Z1"), hAI = w.hAI, hFlash = w.hFlash;
    EXPECT_GT(Used(PG::GetMcb()), pg) << "the skeleton and the mesh copy";
    DeleteGameObject(w.entry);
    for (Handle t : {h, hAI, hFlash}) EXPECT_FALSE(PG::EnableTaskHandle(t));
    Frames(1);  // the option tasks (the shadow) see their owner gone
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
    EXPECT_EQ(tasks, PG::GetTaskFreeCount());
    EXPECT_EQ(pg, Used(PG::GetMcb()));
}

// The damage test reads the latches of this frame's hit pass.
TEST_F(MonsterPatternTest, StruckByANewBlowABlastOrTheHerosLandingFlip) {
    LoadSets();
    struct Case {
        std::uint32_t categories, fresh, attributes;
        bool struck;
    } cases[] = {
        {0x200, 0x200, 0, true},    // the sword or an item shot
        {0x800, 0x800, 0, true},    // a blast
        {0x200, 0, 0, false},       // a blow that already touched last frame
        {0x1, 0x1, 0x1, true},      // the hero's body landing a front flip
        {0x1, 0x1, 0, false},       // the hero walking into it
        {0x1, 0, 0x1, false},       // the flip, but a contact from before
        {0x400, 0x400, 0, false},   // an enemy shot
        {0x2000, 0x2000, 0, false}, // the camera's view sphere
    };
    for (const Case& c : cases) {
        zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
        Latch(w.cSphere, c.attributes, c.categories, c.fresh);
        Frames(1);
        EXPECT_EQ(c.struck ? 2 : 3, w.nHitPoints) << std::hex << c.categories << " " << c.fresh;
        EXPECT_EQ(c.struck, AiState(w.hFlash) == &zel::Kind::FlashProc) << std::hex << c.categories;
        DeleteGameObject(w.entry);
    }
}

TEST_F(MonsterPatternTest, AHitThatLeavesZeroKillsOnTheNextFrameOfTheAi) {
    LoadSets();
    PlayedSounds sounds;
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    const Handle h = Task("Z1");
    w.nHitPoints = 1;
    Strike(w.cSphere, 0x200);
    Frames(1);
    EXPECT_EQ(0, w.nHitPoints);
    EXPECT_EQ(&zel::Kind::DeathProc, AiState(w.hAI));
    EXPECT_TRUE(PG::EnableTaskHandle(h));
    EXPECT_EQ(std::vector<int>{25}, sounds.Take());
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(std::vector<int>{4}, sounds.Take()) << "the death sound";
}

// The flash and the AI state count on one counter: while the state counts too, the flash's
// 30 counts pass in about half the frames.
TEST_F(MonsterPatternTest, AFlashLasts31FramesOnItsOwnAnd16WhileTheAiCounts) {
    LoadSets();
    static const auto still = [](Handle self) -> Param { return 0; };
    struct Case {
        bool aiCounts;
        int frames;
    } cases[] = {{false, 31}, {true, 16}};
    for (const Case& c : cases) {
        zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
        int frames = 0;
        if (c.aiCounts) {
            Strike(w.cSphere, 0x200);  // the wait state takes the hit and starts the flash
            Frames(1);
            frames = 1;
        } else {
            PG::ChangeTaskProcess(w.hAI, +still);
            PG::ChangeTaskProcess(w.hFlash, &zel::Kind::FlashProc);
            EXPECT_EQ(0, w.nCount);
        }
        ASSERT_EQ(&zel::Kind::FlashProc, AiState(w.hFlash));
        ASSERT_NE(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
        EXPECT_EQ(0xDCFF0000u, w.pSprite->rec.colour);
        bool toggled = false;
        while (AiState(w.hFlash) == &zel::Kind::FlashProc && frames < 100) {
            Frames(1);
            ++frames;
            toggled = toggled || (w.pSprite->rec.attribute & ATR_ENABLE_COLOR) == 0;
        }
        EXPECT_EQ(c.frames, frames) << c.aiCounts;
        EXPECT_TRUE(toggled) << "blinking";
        EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR) << "cleared as the flash ends";
        EXPECT_EQ(0, w.nCount) << "the idle entry resets the counter";
        DeleteGameObject(w.entry);
    }
}

TEST_F(MonsterPatternTest, ASecondHitRestartsTheFlashAndTheSharedCount) {
    LoadSets();
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    Strike(w.cSphere, 0x200);
    Frames(1);
    FramesLatched(w.cSphere, 9, 0);
    ASSERT_EQ(&zel::Kind::FlashProc, AiState(w.hFlash));
    EXPECT_GT(w.nCount, 10);
    Strike(w.cSphere, 0x200);
    Frames(1);
    EXPECT_EQ(1, w.nHitPoints);
    EXPECT_EQ(&zel::Kind::FlashProc, AiState(w.hFlash));
    EXPECT_EQ(1, w.nCount) << "reset by the hit, then counted once by the flash";
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
}

// Away from the camera's 7.0 sphere the model is hidden and not skinned, but the monster walks
// and can be hurt.
TEST_F(MonsterPatternTest, HiddenMonstersAreNotPosedButStillWalkAndTakeDamage) {
    LoadSets();
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    const float rest = PosedTop(w);
    PG::ChangeTaskProcess(w.hAI, &zel::WalkProc);
    w.vDir = {0.02f, 0.0f, 0.0f};
    FramesLatched(w.cSphere, 20, 0);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_EQ(rest, PosedTop(w)) << "not posed";
    EXPECT_NEAR(10.4f, w.vPos.x, 1e-4f) << "walked all the same";
    Strike(w.cSphere, 0x200);
    Frames(1);
    EXPECT_EQ(2, w.nHitPoints);
    FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_NE(rest, PosedTop(w)) << "posed at the walk's phase";
}

// Instances reach the assets only through the set's handles: a released set leaves them hidden
// and unposed, and a loaded one again serves them.
TEST_F(MonsterPatternTest, AReleasedSetLeavesLiveInstancesHiddenUntilItIsLoadedAgain) {
    LoadSets();
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    PG::ChangeTaskProcess(w.hAI, &zel::WalkProc);
    FramesLatched(w.cSphere, 3, MONS_ATTR_DRAWN);
    ASSERT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_EQ(1, Run("@ZEL DOC RELEASE"));
    const float posed = PosedTop(w);
    FramesLatched(w.cSphere, 10, MONS_ATTR_DRAWN);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_EQ(posed, PosedTop(w));
    // The P2 memory the set held is used for something else meanwhile.
    WriteMotion("other.kgy", NPC_TEST_BONES, 5.0f);
    KeyHandleP2 other;
    LoadMotionFile(other, "other.kgy");
    FramesLatched(w.cSphere, 2, MONS_ATTR_DRAWN);
    EXPECT_EQ(posed, PosedTop(w));
    EXPECT_EQ(1, Run("@ZEL DOC CREATE"));
    FramesLatched(w.cSphere, 2, MONS_ATTR_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_NE(posed, PosedTop(w));
    KeyFileServiceP2::Release(other);
}

// Skeletons are built in PG's memory, which a scene change takes back with the instances.
TEST_F(MonsterPatternTest, BonesComeFromPgNotFromTheSetsMemory) {
    LoadSets();
    const std::uint32_t p1 = Used(P1::GetMcb()), p2 = Used(P2::GetMcb());
    PlaceZel("Z1", 10.0f, 12.0f);
    CreateZelHeadNamed("H1", 11.0f, 0.0f, 12.0f, "Root", 0);
    EXPECT_EQ(p1, Used(P1::GetMcb()));
    EXPECT_EQ(p2, Used(P2::GetMcb()));
}

}  // namespace
