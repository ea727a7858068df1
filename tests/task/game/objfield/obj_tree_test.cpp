// Trees: a push shakes a standing tree (taken, result 1) and not a shaking one; a shake lasts 10
// frames and ends upright with four leaves; a strike flashes, sparks and sounds 2 without leaves;
// a somersault's attribute shakes it; a flagged tree runs its label when shaken while touched.
#include <gtest/gtest.h>

#include "../hit_flash_watch.h"
#include "field_fixture.h"
#include "task/game/objfield/obj_tree.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_effect.h"

namespace {

class TreeTest : public FieldObjectTest {
protected:
    static TreeWork& Tree(Handle h) { return FieldWork<TreeWork>(h); }
    static int Push(Handle h) {
        PushParam push;
        push.vDirection = {0, 0, 1};
        push.fStrength = 1.0f;
        push.moved = 0;
        EXPECT_EQ(0, MsgPush.Send(h, &push, Handle()));
        return push.moved;
    }
};

TEST_F(TreeTest, APushIsTakenOnlyByAStandingTreeAndTheShakeEndsUprightWithLeaves) {
    const Handle h = CreateTree("T", 10, 0, 10, 0.3f, "Root", 0);
    const int leaves = Count(&LeafFallProc);
    EXPECT_EQ(1, Push(h));
    ASSERT_EQ(&TreeShakingState, ProcessOf(h));
    EXPECT_EQ(1, CountSound(TREE_SHAKE_SOUND));
    int frames = 0;
    while (ProcessOf(h) == &TreeShakingState && frames < 50) {
        EXPECT_EQ(0, Push(h));
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(10, frames);
    EXPECT_EQ(leaves + 4, Count(&LeafFallProc));
    const Matrix4 upright = FieldWorld(0.3f, {10, 0, 10});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(upright.m[r][c], Tree(h).pModel->rec.world.matrix.m[r][c]);
    EXPECT_EQ(1, Push(h));  // standing again
}

TEST_F(TreeTest, AStrikeFlashesAndSparksEveryTimeWithoutLeaves) {
    const Handle h = CreateTree("T", 10, 0, 10, 0, "Root", 0);
    HitFlashWatch flashes;
    const int leaves = Count(&LeafFallProc);
    for (int i = 0; i < 2; ++i) {
        Latch(Tree(h).sphere, HIT_HERO_ATTACK);
        Frames(1);
    }
    EXPECT_EQ(2, flashes.Made());
    EXPECT_EQ(2, CountSound(TREE_STRIKE_SOUND));
    EXPECT_EQ(&TreeStandingState, ProcessOf(h));
    Frames(30);
    EXPECT_EQ(leaves, Count(&LeafFallProc));
}

TEST_F(TreeTest, ASomersaultShakesItAndAFlaggedTreeRunsItsLabelWhenTouched) {
    // The stage's "*SIGN" waits 10 frames and sets LFLG02.
    const Handle plain = CreateTree("PLAIN", 20, 0, 10, 0, "Root", 1);
    const Handle sign = CreateTree("SIGN", 10, 0, 20, 0, "Root", 1);
    Latch(Tree(plain).sphere, 0, SOMERSAULT_ATTRIBUTE);  // no body contact: no label
    Frames(1);
    EXPECT_EQ(&TreeShakingState, ProcessOf(plain));
    Frames(12);
    Latch(Tree(sign).sphere, HIT_HERO_BODY, SOMERSAULT_ATTRIBUTE);
    Frames(1);
    EXPECT_EQ(&TreeShakingState, ProcessOf(sign));
    EXPECT_EQ(0u, RunObject().lflg & (1u << 2));
    Frames(40);  // the talk's 15 frames, then the label's 10
    EXPECT_NE(0u, RunObject().lflg & (1u << 2));
}

}  // namespace
