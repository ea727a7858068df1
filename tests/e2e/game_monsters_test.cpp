// Monsters on the sample world, headless, the sword through the replay device: three cuts on a Zel
// (each with the hit sound, the first one's red flash in a golden picture taken before any shot or
// spark), exactly one ZelHead "zelhDmy" 0.7 above it that rises on its 31st frame, and the gold it
// leaves picked up by the hero and saved in the slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "platform/sdl/gl_test_support.h"
#include "system/file/record_file.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_zel.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/task_fielditem.h"
#include "task/gamedata_service.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr Vector3 kZelAt{24.0f, 0.0f, 56.0f};

class E2eMonstersTest : public E2eHeroGameTest {
protected:
    void SetUp() override {
        std::ofstream out(std::filesystem::path(world.path()) / "script" / "stage0" / "stage0x.txt",
                          std::ios::binary | std::ios::app);
        out << "*save\r\n@GAMEDATA SAVE\r\n@END\r\n";
    }
    // The Zel "ZEL0" standing at the start of its wait at a point of the test's own (its walks are
    // drawn from the run's seed).
    static zel::Work& StillZel() {
        zel::Work& w = *MonsterWorkOf<zel::Work>(gServiceP0.FindSubTask("ZEL0", true));
        w.vPos = w.vPrevPos = kZelAt;
        w.cSphere.SetPosition(kZelAt.x, kZelAt.y, kZelAt.z);
        PlaceModel(w, 0.0f, kZelAt.x, kZelAt.y, kZelAt.z);
        PG::ChangeTaskProcess(w.hAI, &zel::WaitProc);
        return w;
    }
    // X pressed once; the frames until the Zel's hit points fall below `before`, -1 when never.
    int Cut(const zel::Work& w, int before) {
        PlayControls({CTLBIT_A});
        const int frames = RunUntil([&] { return w.nHitPoints < before; }, 40);
        gReplayDevice.Stop();
        return frames;
    }
};

TEST_F(E2eMonstersTest, ThreeCutsKillAZelWhoseHeadFliesOnWhoseHeartHealsAndWhoseGoldIsSaved) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    zel::Work& w = StillZel();
    const Handle hZel = gServiceP0.FindSubTask("ZEL0", true);
    // North of it, facing south (the other monsters stand behind the camera).
    PutHero({kZelAt.x, 0.0f, kZelAt.z + 1.0f}, 3.1415927f, 15);
    GetGameDataRecord().status.life -= 4;  // the status line as in the golden picture
    PlayedSounds sounds;
    ASSERT_GT(Cut(w, 3), 0);
    EXPECT_EQ(1, sounds.Count(SOUND_MONSTER_HIT));
    EXPECT_EQ(&zel::Kind::FlashProc, ProcessOf(w.hFlash));
    ASSERT_EQ(13, App().RunFrames(13));
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
    EXPECT_EQ(0xDCFF0000u, w.pSprite->rec.colour);
    EXPECT_TRUE(MatchesGolden("e2e_monster_flash", kWindow, kWindow, Frame(), kTolerance));
    ASSERT_EQ(30, App().RunFrames(30));
    ASSERT_GT(Cut(w, 2), 0);
    ASSERT_EQ(30, App().RunFrames(30));
    ASSERT_GT(Cut(w, 1), 0);
    EXPECT_EQ(3, sounds.Count(SOUND_MONSTER_HIT));
    ASSERT_EQ(&zel::Kind::DeathProc, ProcessOf(w.hAI));

    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_FALSE(PG::EnableTaskHandle(hZel));
    int heads = 0;
    for (Handle h : RegisteredGameObjects())
        if (ProcessOf(h) == &zelhead::Kind::MainProc && MsgIsName.Send(h, "zelhDmy", Handle()) == 1) ++heads;
    ASSERT_EQ(1, heads) << "exactly one head";
    const Handle hHead = NamedGameObject("zelhDmy", &zelhead::Kind::MainProc);
    const zelhead::Work& head = *MonsterWorkOf<zelhead::Work>(hHead);
    EXPECT_FLOAT_EQ(kZelAt.y + 0.7f, head.vPos.y);
    EXPECT_FLOAT_EQ(kZelAt.x, head.vPos.x);
    const int rose = RunUntil([&] { return ProcessOf(head.hAI) == &zelhead::RiseProc; }, 60);
    EXPECT_EQ(31, rose) << "counted from the Zel's death frame";

    // The gold comes to rest near where the Zel stood: the hero steps onto it. It may come to rest at his feet, where he takes it at once (and its task's slot may be taken
    // by another task in the same frame): the gold counted tells.
    const auto taken = [] { return GetGameDataRecord().status.gold == 1; };
    // Only a pick-up's task holds a pick-up's record: ask the process first.
    const auto pickUp = [](Handle h) {
        const TaskProc p = ProcessOf(h);
        return p == &FieldItemGoldBounceProc || p == &FieldItemRestProc || p == &FieldItemBlinkProc;
    };
    if (!taken()) {
        Handle item;
        for (Handle h : RegisteredGameObjects())
            if (pickUp(h))
                if (const FieldItemWork* f = FieldWorkOf<FieldItemWork>(h))
                    if (f->kind == ITEM_GOLD && Length3(f->position - kZelAt) < 4.0f) item = h;
        ASSERT_FALSE(item.IsNull());
        ASSERT_GT(RunUntil([&] { return taken() || ProcessOf(item) == &FieldItemRestProc; }, 120), 0);
        if (!taken()) {
            const Vector3 at = FieldWorkOf<FieldItemWork>(item)->position;
            PutHero({at.x, 0.0f, at.z}, 3.1415927f, 5);
        }
    }
    EXPECT_EQ(1, GetGameDataRecord().status.gold);

    // The heart, dropped 1.0 above the sphere's centre, comes down and is taken standing by the
    // point where it was dropped (not where it drifted to).
    const int lifeBefore = GetGameDataRecord().status.life;
    const auto healed = [&] { return GetGameDataRecord().status.life > lifeBefore; };
    const auto heartItem = [](Handle h) {
        const TaskProc p = ProcessOf(h);
        if (p != &FieldItemHeartFallProc && p != &FieldItemRestProc && p != &FieldItemBlinkProc) return false;
        const FieldItemWork* f = FieldWorkOf<FieldItemWork>(h);
        return f != nullptr && f->kind == ITEM_HEART;
    };
    if (!healed()) {
        Handle heart;
        for (Handle h : RegisteredGameObjects())
            if (heartItem(h) && Length3(FieldWorkOf<FieldItemWork>(h)->position - kZelAt) < 4.0f) heart = h;
        ASSERT_FALSE(heart.IsNull());
        ASSERT_GT(RunUntil([&] { return healed() || ProcessOf(heart) == &FieldItemRestProc; }, 200), 0);
        if (!healed()) {
            const Vector3 dropped = FieldWorkOf<FieldItemWork>(heart)->sphere.GetPosition();
            EXPECT_GT(dropped.y, -0.01f);
            EXPECT_LT(dropped.y, 0.01f) << "the pick-up sphere is down on the ground";
            PutHero({dropped.x, 0.0f, dropped.z}, 3.1415927f, 3);
        }
    }
    EXPECT_TRUE(healed()) << "the heart was taken";

    GetGameRun().stage.RequestEvent("*save");
    ASSERT_EQ(10, App().RunFrames(10));
    GameData written;
    ASSERT_TRUE(ReadGameDataFile((std::filesystem::path(world.path()) / kGameDataFileNames[0]).string().c_str(), &written));
    EXPECT_EQ(1, written.status.gold);
}

// The village holds most of PG's 300 task blocks, and a fight there adds shots, flashes, drops
// and falling leaves drawn from the run's random numbers. Under seeds that once took PG to its last
// block (555 stopped the game) or came nearest to it since, three cuts kill the Zel, its head and
// drops come, and PG keeps at least 30 blocks to spare throughout.
class E2eVillageRoomTest : public E2eMonstersTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(E2eVillageRoomTest, AFightInTheVillageLeavesThirtyOfPgsBlocksFree) {
    const FixedRunClock seeded(GetParam());
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    zel::Work& w = StillZel();
    const Handle hZel = gServiceP0.FindSubTask("ZEL0", true);
    PutHero({kZelAt.x, 0.0f, kZelAt.z + 1.0f}, 3.1415927f, 15);
    for (int hitPoints : {3, 2, 1}) {
        ASSERT_GT(Cut(w, hitPoints), 0);
        if (hitPoints > 1) {
            ASSERT_EQ(43, App().RunFrames(43));
        }
    }
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_FALSE(PG::EnableTaskHandle(hZel));
    EXPECT_FALSE(NamedGameObject("zelhDmy", &zelhead::Kind::MainProc).IsNull()) << "its head came";
    ASSERT_EQ(300, App().RunFrames(300)) << "the drops fall, the head rises and walks";
    EXPECT_LE(PG::GetTaskPeakCount(), 300 - 30);
}

INSTANTIATE_TEST_SUITE_P(Seeds, E2eVillageRoomTest, ::testing::Values(555u, 529u, 677u, 1158u, 1195u));

}  // namespace
