// The coloured light: its column, its turn, its life and its sparkles, message 666; the sparkles'
// spiral and their 200 frames; a sparkle type outside 0..2 stops.
#include "task/game/effect_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect_kinds_fixture.h"
#include "support/stop_matchers.h"

namespace {

using LightTest = EffectKindTest;

// After five frames the column has turned 5 × 0.1 = 0.5 radians, so the matrix's first entry is
// cos 0.5, about 0.8776. The upward stretch of 2 sits on the diagonal, and the last row still
// holds the creation point 12, 1, 14.
TEST_F(LightTest, TheColumnIsItem19OfMeshFile11StretchedTwiceAddedAndTurning) {
    const Handle h = CreateColorLight(12, 1, 14, 0xFF00FFFF, COLOR_LIGHT_ENDLESS);
    const ColorLightWork& w = WorkOf<ColorLightWork>(h);
    const MeshDrawRec& rec = w.pSprite->rec;
    EXPECT_EQ(GetResMeshFile(COLOR_LIGHT_MESH_FILE), rec.hMesh);
    EXPECT_EQ(COLOR_LIGHT_MESH_ITEM, rec.meshIndex);
    EXPECT_EQ(9, rec.textureSlot);
    EXPECT_EQ(0xFF00FFFFu, rec.colour);
    EXPECT_EQ(64, rec.alpha);
    EXPECT_EQ(0x54u, rec.attribute);
    EXPECT_EQ(8, PriorityOf(w.pSprite));
    Frames(5);
    const Matrix4& m = rec.world.matrix;
    EXPECT_NEAR(2.0f, m.m[1][1], 1e-5f) << "stretched upward";
    EXPECT_NEAR(std::cos(0.5f), m.m[0][0], 1e-5f) << "turned 0.1 a frame";
    EXPECT_NEAR(12.0f, m.m[3][0], 1e-5f);
    EXPECT_NEAR(1.0f, m.m[3][1], 1e-5f);
    EXPECT_NEAR(14.0f, m.m[3][2], 1e-5f);
}

TEST_F(LightTest, ALightOfLife90ThrowsSparklesOnlyOnItsRollsAndEndsOnItsNinetyFirstFrame) {
    const Handle h = CreateColorLight(12, 1, 14, 0xFF00FF00, 90);
    std::vector<int> throwFrames;
    // The count is taken before the loop, so any growth of the registry on a frame marks a sparkle
    // thrown on that frame.
    std::size_t objects = RegisteredTasks().size();
    for (int frame = 1; frame <= 90; ++frame) {
        Frames(1);
        ASSERT_TRUE(Alive(h)) << frame;
        const std::vector<Handle> now = RegisteredTasks();
        if (now.size() == objects) continue;
        ASSERT_EQ(objects + 1, now.size()) << "one sparkle a roll, frame " << frame;
        throwFrames.push_back(frame);
        objects = now.size();
        const SpecialEffectWork& sparkle = WorkOf<SpecialEffectWork>(now.back());
        // The size is compared exactly, so the sparkle must store one of these three values
        // unchanged.
        EXPECT_TRUE(sparkle.fSize == 0.32f || sparkle.fSize == 0.48f || sparkle.fSize == 0.16f) << sparkle.fSize;
        EXPECT_EQ(11, PriorityOf(sparkle.pSprite));
        EXPECT_EQ(0, sparkle.pSprite->rec.srcX);
        EXPECT_EQ(48, sparkle.pSprite->rec.srcWidth) << "type 0";
    }
    ASSERT_FALSE(throwFrames.empty());
    // Throws fall only on frames that are multiples of 8, which gives at most eleven in 90 frames
    // (8, 16, … 88). A roll may throw nothing, so fewer is allowed.
    EXPECT_LE(throwFrames.size(), 11u);
    for (int frame : throwFrames) EXPECT_EQ(0, frame % 8) << frame;
    Frames(1);
    // On the 91st frame the registry loses exactly one entry, the light's own. The earliest
    // sparkle, thrown on frame 8, still has most of its 200 frames left, so no sparkle ends on the
    // same frame.
    EXPECT_FALSE(Alive(h)) << "gone on its 91st frame";
    EXPECT_EQ(objects - 1, RegisteredTasks().size()) << "its sparkles live on";
}

TEST_F(LightTest, AnEndlessLightStaysUntilMessage666) {
    const Handle h = CreateColorLight(12, 1, 14, 0xFF00FF00, COLOR_LIGHT_ENDLESS);
    Frames(300);
    ASSERT_TRUE(Alive(h));
    // The free count is read just before the message, so a rise of one shows that handling 666
    // gives the column's single sprite back at once.
    const int sprites = PG::GetSpriteFreeCount();
    EXPECT_EQ(0, PG::SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle()));
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    EXPECT_EQ(sprites + 1, PG::GetSpriteFreeCount());
}

TEST_F(LightTest, ASparkleSpiralsUpwardForTwoHundredFrames) {
    const struct {
        int type;
        int srcX, srcY, size;
    } cases[] = {{0, 0, 0, 48}, {1, 144, 48, 32}, {2, 176, 48, 32}};
    for (const auto& c : cases) {
        CreateSpecialEffect(c.type, 5, 2, 6, 0.5f);
        // The handle comes from the registry's newest entry, because this creation call's answer
        // is not used.
        const Handle h = RegisteredTasks().back();
        const SpecialEffectWork& w = WorkOf<SpecialEffectWork>(h);
        const BillboardDrawRec& rec = w.pSprite->rec;
        EXPECT_EQ(7, rec.textureSlot);
        EXPECT_EQ(c.srcX, rec.srcX);
        EXPECT_EQ(c.srcY, rec.srcY);
        EXPECT_EQ(c.size, rec.srcWidth);
        EXPECT_EQ(0x44u, rec.attribute);
        for (int frame = 1; frame <= 199; ++frame) {
            Frames(1);
            ASSERT_TRUE(Alive(h)) << frame;
            // The sparkle circles its start at radius 0.25 with angle 4t, which is 0.2 radians a
            // frame, and rises 0.01 a frame. For example, on frame 10 t is 0.5, so x = 5 + 0.25 ×
            // cos 2 ≈ 4.896 and y = 2.1.
            const float t = 0.05f * frame;
            EXPECT_NEAR(5.0f + 0.25f * std::cos(4.0f * t), rec.world.matrix.m[3][0], 2e-3f) << frame;
            EXPECT_NEAR(2.0f + 0.01f * frame, rec.world.matrix.m[3][1], 1e-3f) << frame;
            EXPECT_NEAR(6.0f + 0.25f * std::sin(4.0f * t), rec.world.matrix.m[3][2], 2e-3f) << frame;
        }
        // After 199 frames the scale still equals the size of 0.5 given at creation.
        EXPECT_FLOAT_EQ(0.5f, rec.world.matrix.m[0][0]);
        // The 200th frame ends the sparkle.
        Frames(1);
        EXPECT_FALSE(Alive(h)) << "type " << c.type;
    }
}

TEST_F(LightTest, ASparkleTypeOutsideZeroToTwoStops) {
    for (int type : {3, 7, -1}) {
        SCOPED_TRACE(type);
        // After each stop, the objects left in the registry are deleted through their entries, so
        // the next type starts from a registry without them.
        EXPECT_STOP(CreateSpecialEffect(type, 0, 0, 0, 0.3f), "type<SPECIALEFFECTS_TYPE_NUM");
        for (Handle h : RegisteredTasks()) DeleteGameObject(WorkOf<SpecialEffectWork>(h).entry);
    }
}

}  // namespace
