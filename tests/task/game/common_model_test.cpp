// The common marker model: a sphere of the asked radius around its centre, one of two draw modes,
// and a scale change that keeps the centre.
#include "task/game/common_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/stop_matchers.h"
#include "support/task_system_start.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

// The task system is started before each test and stopped after it, so each test's sprite counts
// are read while the system runs.
class CommonModelTest : public ::testing::Test {
protected:
    void SetUp() override { StartTaskSystem(); }
    void TearDown() override { StopTaskSystem(); }
    // For radius 0.8 the diagonal should read 1.6 on all three axes; only one off-diagonal term is
    // checked.
    static void ExpectSphere(const CommonModel& model, Vector3 centre, float radius) {
        const Matrix4& w = model.pSprite->rec.world.matrix;
        // The unit-diameter mesh scaled by 2r, then moved to the centre.
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(2.0f * radius, w.m[i][i]) << i;
        EXPECT_FLOAT_EQ(0.0f, w.m[0][1]);
        // The centre is read from the fourth row, the row this model's translation is written
        // into.
        EXPECT_FLOAT_EQ(centre.x, w.m[3][0]);
        EXPECT_FLOAT_EQ(centre.y, w.m[3][1]);
        EXPECT_FLOAT_EQ(centre.z, w.m[3][2]);
        EXPECT_FLOAT_EQ(1.0f, w.m[3][3]);
    }
};

TEST_F(CommonModelTest, CreateMakesALinkedSphereOfTheRadiusAroundTheCentre) {
    // Taken before Create so the one sprite it takes, and the one Destroy gives back, both show as
    // differences from this count.
    const int free = PG::GetSpriteFreeCount();
    CommonModel model;
    model.Create(1.0f, 2.0f, 3.0f, 0.8f);
    ASSERT_NE(nullptr, model.pSprite);
    EXPECT_EQ(free - 1, PG::GetSpriteFreeCount());
    const MeshDrawRec& rec = model.pSprite->rec;
    EXPECT_EQ(0x80FFFF00u, rec.colour);
    EXPECT_EQ(128, rec.alpha);
    EXPECT_EQ(0x68000u, rec.attribute);
    EXPECT_EQ(0, rec.meshIndex);
    ExpectSphere(model, {1, 2, 3}, 0.8f);
    // SetScale rewrites only the diagonal, to 8 here, and the centre from Create stays at (1, 2,
    // 3); SetTransform then moves the centre and keeps that scale.
    model.SetScale(4.0f);
    ExpectSphere(model, {1, 2, 3}, 4.0f);
    model.SetTransform({-5, 0, 7});
    ExpectSphere(model, {-5, 0, 7}, 4.0f);
    model.Destroy();
    EXPECT_EQ(nullptr, model.pSprite);
    EXPECT_EQ(free, PG::GetSpriteFreeCount());
    model.Destroy();  // nothing left to free
    EXPECT_EQ(free, PG::GetSpriteFreeCount());
}

TEST_F(CommonModelTest, ModesExcludeEachOtherAndVisibilityAndColourTouchOnlyTheirBits) {
    CommonModel model;
    model.Create(0, 0, 0, 1);
    std::uint32_t& attribute = model.pSprite->rec.attribute;
    struct Case {
        int mode;
        std::uint32_t bits;
    } cases[] = {{1, 0x10}, {2, 0x400}, {1, 0x10}, {0, 0x400}, {7, 0x400}};
    for (const Case& c : cases) {
        model.SetMode(c.mode);
        EXPECT_EQ(c.bits, attribute & 0x410u) << c.mode;
        // Whatever the mode, every bit outside 0x410 keeps the value Create set.
        EXPECT_EQ(0x68000u, attribute & ~0x410u) << c.mode;
    }
    model.SetVisible(false);
    EXPECT_EQ(ATR_HIDE, attribute & ATR_HIDE);
    model.SetVisible(true);
    EXPECT_EQ(0u, attribute & ATR_HIDE);
    model.SetColor(0x12345678);
    EXPECT_EQ(0x12345678u, model.pSprite->rec.colour);
    model.Destroy();
}

TEST_F(CommonModelTest, NoFreeSpriteStopsWithTheSpritePoolsText) {
    std::vector<LineSprite*> taken;
    while (PG::GetSpriteFreeCount() > 0) taken.push_back(PG::NewSprite<LineSprite>());
    CommonModel model;
    EXPECT_STOP(model.Create(1.0f, 2.0f, 3.0f, 0.5f), "スプライトプールが空！");
    for (LineSprite* sprite : taken) PG::FreeSprite(sprite);
}

}  // namespace
