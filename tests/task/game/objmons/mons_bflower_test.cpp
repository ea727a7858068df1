// B_flower: its "VIEW" line with a yaw (and an optional space), the 61-frame idle that bursts a
// cloud ahead of it on its last frame and the 91-frame sway, the rings of hopping shots ahead of
// it on counts 30 and 60 only while the camera is near (the cloud comes anyway, heard only
// near), and the third hit's 60-frame blink, during which it cannot be hit, then the scatter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../effect_fixture.h"
#include "mons_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/sound/soundsystem.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objmons/mons_bflower.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"

namespace {

using namespace bflower;
using FlowerWork = bflower::Work;

std::vector<Handle> Tasks(TaskProc process) {
    std::vector<Handle> found;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == process) found.push_back(*h);
    it.End();
    return found;
}

class BFlowerTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        WriteModel(Traits::BASE);
        WriteMotion(Traits::MOTION_FILES[0]);
        ASSERT_EQ(1, Run("@B_FLOWER DOC CREATE"));
        folder.Write("sound/se09.wav", "stand-in");
        ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(9, "sound/se09.wav"));
    }
    void TearDown() override {
        Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    FlowerWork& Flower(const char* name, float x, float z, float yaw) {
        EXPECT_EQ(1, Run("@B_FLOWER VIEW " + std::string(name) + " " + std::to_string(x) + " 0 " + std::to_string(z) + " " +
                         std::to_string(yaw)));
        return *MonsterWorkOf<FlowerWork>(Task(name));
    }
    int CloudSounds() {
        const std::vector<std::string> log = TakeLog();
        return static_cast<int>(std::count(log.begin(), log.end(), std::string("PlaySound sound/se09.wav once 1.000")));
    }
};

TEST_F(BFlowerTest, ViewTakesAYawInRadiansAndThenAnOptionalSpace) {
    ASSERT_EQ(1, Run("@GAME SECTOR 0 -5 0 50 5 50 Box"));
    struct Case {
        const char* line;
        const char* name;
        Vector3 at;
        float yaw;
        const char* space;
    } cases[] = {{"@B_FLOWER VIEW BF0 10 0 12 0", "BF0", {10, 0, 12}, 0.0f, "Root"},
                 {"@B_FLOWER VIEW BF1 20 1 14 1.5708 Box", "BF1", {20, 1, 14}, 1.5708f, "Box"},
                 {"@B_FLOWER VIEW BF2 30 0 30 -2.3562", "BF2", {30, 0, 30}, -2.3562f, "Root"}};
    for (const Case& c : cases) {
        ASSERT_EQ(1, Run(c.line)) << c.line;
        const FlowerWork& w = *MonsterWorkOf<FlowerWork>(Task(c.name));
        EXPECT_EQ(GetGameRun().GetSpaceSystem().FindSpace(c.space), w.cSphere.pSpace) << c.name;
        EXPECT_FLOAT_EQ(c.at.x, w.vPos.x);
        EXPECT_FLOAT_EQ(c.at.y, w.vPos.y);
        EXPECT_FLOAT_EQ(c.at.z, w.vSpawn.z);
        EXPECT_NEAR(std::sin(c.yaw), w.vDir.x, 1e-5f) << c.name;
        EXPECT_NEAR(0.0f, w.vDir.y, 1e-6f);
        EXPECT_NEAR(std::cos(c.yaw), w.vDir.z, 1e-5f) << c.name;
        // The model's front (-z) turned by yaw + π to the facing.
        const Matrix4& m = w.pSprite->rec.world.matrix;
        EXPECT_NEAR(-w.vDir.x, m.m[2][0], 1e-4f) << c.name;
        EXPECT_NEAR(-w.vDir.z, m.m[2][2], 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(c.at.x, m.m[3][0]);
        EXPECT_EQ(7, w.cSphere.nCategory);
        EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
        EXPECT_EQ(3, w.nHitPoints);
        EXPECT_EQ(&IdleProc, AiState(w.hAI));
        EXPECT_EQ(0u, w.pSprite->rec.attribute & ~ATR_HIDE) << "the monsters' sheet alone";
    }
    ASSERT_EQ(1, Run("@B_FLOWER DOC RELEASE"));
    EXPECT_EQ(0, Run("@B_FLOWER VIEW BF3 10 0 12 0"));
    EXPECT_TRUE(Task("BF3").IsNull());
}

// 61 idle frames (the last bursts the cloud 2.5 ahead and 1.3 up), 91 sway frames (the phase
// going on 0.05 a frame), for ever; the flower never moves.
TEST_F(BFlowerTest, ACycleIs61IdleFramesEndingInTheCloudAnd91SwayFrames) {
    FlowerWork& w = Flower("BF0", 10.0f, 12.0f, 1.5707964f);  // looking along +x
    for (int cycle = 0; cycle < 2; ++cycle) {
        Frames(60);
        EXPECT_EQ(&IdleProc, AiState(w.hAI)) << cycle;
        EXPECT_EQ(0.0f, w.fPhase);
        EXPECT_TRUE(Tasks(&MtShotZone).empty()) << cycle;
        Frames(1);
        ASSERT_EQ(&SwayProc, AiState(w.hAI)) << cycle;
        const std::vector<Handle> clouds = Tasks(&MtShotZone);
        ASSERT_EQ(1u, clouds.size()) << cycle;
        const MtShotWorkC& cloud = *EffectWorkOf<MtShotWorkC>(clouds[0]);
        const Vector3 c = cloud.cEntry.GetPosition();
        EXPECT_NEAR(12.5f, c.x, 1e-4f);
        EXPECT_NEAR(1.3f, c.y, 1e-4f);
        EXPECT_NEAR(12.0f, c.z, 1e-4f);
        EXPECT_FLOAT_EQ(2.5f, cloud.fRadius);
        Frames(10);
        EXPECT_NEAR(0.5f, w.fPhase, 1e-4f);
        Frames(80);
        EXPECT_EQ(&SwayProc, AiState(w.hAI)) << cycle;
        Frames(1);
        EXPECT_EQ(&IdleProc, AiState(w.hAI)) << cycle;
        EXPECT_FLOAT_EQ(10.0f, w.cSphere.sphere.x) << "rooted";
        EXPECT_FLOAT_EQ(12.0f, w.vPos.z);
    }
}

TEST_F(BFlowerTest, RingsAheadComeOnCounts30And60OnlyNearAndTheCloudIsHeardOnlyNear) {
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        std::vector<int> rings;
        int heard;
    } cases[] = {{"near", MONS_HIT_VIEW, MONS_ATTR_NEAR_VIEW | MONS_ATTR_DRAWN, {30, 60}, 1},
                 {"drawn only", MONS_HIT_VIEW, MONS_ATTR_DRAWN, {}, 0},
                 {"far", 0, 0, {}, 0}};
    for (const Case& c : cases) {
        FlowerWork& w = Flower("BF0", 10.0f, 12.0f, 0.0f);  // looking along +z
        const Vector3 centre{10.0f, 1.0f, 14.0f};    // 2.0 ahead and 1.0 up
        std::vector<int> fired;
        TakeLog();
        for (int frame = 1; frame <= 61; ++frame) {
            const std::vector<Handle> before = Tasks(&MtShotLaunchB);
            Latch(w.cSphere, c.attributes, c.categories);
            Frames(1);
            int made = 0;
            for (Handle h : Tasks(&MtShotLaunchB)) {
                if (std::find(before.begin(), before.end(), h) != before.end()) continue;
                ++made;
                const MtShotWorkB& shot = *EffectWorkOf<MtShotWorkB>(h);
                EXPECT_NEAR(0.2f, std::hypot(shot.vPos.x - centre.x, shot.vPos.z - centre.z), 1e-4f) << "a ring of 0.2";
                EXPECT_NEAR(centre.y + 0.5f, shot.vPos.y, 1e-4f);
                EXPECT_EQ(0, shot.nVariant);
            }
            if (made > 0) {
                fired.push_back(frame);
                EXPECT_GE(made, 3);
                EXPECT_LE(made, 5);
            }
        }
        EXPECT_EQ(c.rings, fired) << c.what;
        EXPECT_EQ(1u, Tasks(&MtShotZone).size()) << c.what << ": the cloud comes anyway";
        EXPECT_EQ(c.heard, CloudSounds()) << c.what;
        for (TaskProc p : {&MtShotLaunchB, &MtShotFlyB, &MtShotZone})
            for (Handle h : Tasks(p)) MsgDelete.Send(h, Handle());
        DeleteGameObject(w.entry);
    }
}

// Two cuts flash it (in the idle, then in the sway); the third starts the blink (sound 24, ATR_HIDE toggled on every 5th count),
// in which blows do nothing; the 61st frame turns to the death, whose frame scatters it.
TEST_F(BFlowerTest, TheThirdHitBlinks60FramesUnhurtThenScattersLeavesAHeartGoldMagicAndBombs) {
    FlowerWork& w = Flower("BF0", 10.0f, 12.0f, 0.0f);
    const Handle h = Task("BF0");
    PlayedSounds sounds;
    for (int cut = 1; cut <= 2; ++cut) {
        Strike(w.cSphere, 0x200);
        Frames(1);
        EXPECT_EQ(3 - cut, w.nHitPoints);
        EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash));
        Frames(35);  // the flash over (it counts on the shared counter while it runs)
        EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    }
    Strike(w.cSphere, 0x200);
    Frames(1);
    ASSERT_EQ(&DyingProc, AiState(w.hAI));
    EXPECT_EQ(1, sounds.Count(24));
    const std::uint32_t shown = w.pSprite->rec.attribute & ATR_HIDE;
    for (int count = 1; count <= 60; ++count) {
        if (count == 7) Strike(w.cSphere, 0x800, 0x200);
        Frames(1);
        const bool toggled = (count / 5) % 2 == 1;
        ASSERT_EQ(toggled, (w.pSprite->rec.attribute & ATR_HIDE) != shown) << count;
    }
    EXPECT_EQ(0, w.nHitPoints) << "the blink takes no blows";
    EXPECT_EQ(&DyingProc, AiState(w.hAI));
    const int leaves = CountProcess(&LeafFallProc);
    Frames(1);
    ASSERT_EQ(&Kind::DeathProc, AiState(w.hAI));
    sounds.Take();
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(std::vector<int>{4}, sounds.Take());
    EXPECT_EQ(leaves + 18, CountProcess(&LeafFallProc));
    EXPECT_EQ(1, CountProcess(&FieldItemHeartFallProc));
    EXPECT_EQ(1, CountProcess(&FieldItemGoldBounceProc));
    EXPECT_EQ(3, CountProcess(&FieldItemMagicBounceProc));
    EXPECT_EQ(3, CountProcess(&FieldItemBomBounceProc));
}

}  // namespace
