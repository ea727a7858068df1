// The effect skeleton: creation registers a task with its parts, the common answers, and the
// end that gives every part back (a kind's own release step for several parts included); the
// decorations left out when PG runs short of room; a sprite pool run dry stops with its own text.
#include "task/game/effect_common.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effect_fixture.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_light.h"
#include "task/game/effect_spark.h"
#include "task/game/map_weather.h"
#include "task/game/task_fielditem.h"

namespace {

// A kind with two sprites of two sorts and its own release step; it ends on its 3rd frame.
struct TwoPartWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    Sprite2D* pCorner;
    // Counts frame messages so TwoPartFrame can end the effect on the third.
    int frames;
    // The kind's own release step: both sprites go back to the pool, which CommonAnswers checks
    // after a direct delete.
    void ReleaseParts() {
        FreeEffectSprite(pSprite);
        FreeEffectSprite(pCorner);
    }
};

void TwoPartFrame(Handle, TwoPartWork& w) {
    if (++w.frames == 3) EndEffect(w);
}
// Every message goes through AnswerEffect, which hands frame messages to TwoPartFrame and gives
// the common answers tested below.
Param TwoPartProc(Handle self) { return AnswerEffect<TwoPartWork>(self, &TwoPartFrame); }

Handle CreateTwoPart() {
    Handle h;
    TwoPartWork& w = CreateEffect<TwoPartWork>(&TwoPartProc, &h);
    // Alpha 99, axis mask 0 and priority 11 in this record are what the first test reads back;
    // EffectWorld(0.5, {1, 2, 3}) gives the 0.5 scale and the height 2 it checks.
    w.pSprite = NewEffectBillboard({{9, 0, 0, 16, 16}, 0xFF00FF00, 99, ATR_ADD, 0, 11}, EffectWorld(0.5f, {1, 2, 3}));
    w.pCorner = NewEffectSprite<Sprite2D>();
    LinkEffectSprite(w.pCorner, 16);
    return h;
}

using EffectSkeletonTest = EffectTest;

TEST_F(EffectSkeletonTest, AnEffectHoldsABlockATaskARegistryEntryAndItsSpritesUntilItEnds) {
    // Free counts before creation: the effect takes one control block and two sprites, and all of
    // them return when it ends.
    const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount(), tasks = PG::GetTaskFreeCount();
    const Handle h = CreateTwoPart();
    ASSERT_TRUE(Alive(h));
    EXPECT_TRUE(Registered(h));
    EXPECT_EQ(ccbs - 1, PG::GetCcbFreeCount());
    EXPECT_EQ(sprites - 2, PG::GetSpriteFreeCount());
    const TwoPartWork& w = WorkOf<TwoPartWork>(h);
    EXPECT_TRUE(w.pSprite->IsLinked());
    EXPECT_EQ(11, PriorityOf(w.pSprite));
    EXPECT_EQ(16, PriorityOf(w.pCorner));
    EXPECT_EQ(99, w.pSprite->rec.alpha);
    EXPECT_EQ(0, w.pSprite->rec.axisMask);
    EXPECT_FLOAT_EQ(0.5f, w.pSprite->rec.world.matrix.m[0][0]);
    EXPECT_FLOAT_EQ(2.0f, w.pSprite->rec.world.matrix.m[3][1]);

    Frames(2);
    EXPECT_TRUE(Alive(h));
    Frames(1);
    EXPECT_FALSE(Alive(h)) << "ended on its third frame";
    EXPECT_FALSE(Registered(h));
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
    // The task free count is compared one frame later than the block and sprite counts.
    Frames(1);
    EXPECT_EQ(tasks, PG::GetTaskFreeCount());
}

TEST_F(EffectSkeletonTest, CommonAnswers) {
    const Handle h = CreateTwoPart();
    EXPECT_EQ(0, PG::SendTaskMessage(h, TASKMSG_CREATE, 0, Handle()));
    EXPECT_EQ(0, PG::SendTaskMessage(h, TASKMSG_DESTROY, 0, Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "", Handle())) << "effects have no name";
    {
        // Scoped so the capture holds only the report of the unknown message.
        ReportCapture capture;
        // A type with no answer, 777 here, returns −1 and reports the invalid-state text.
        EXPECT_EQ(-1, PG::SendTaskMessage(h, 777, 0, Handle()));
        EXPECT_TRUE(capture.Has("!\"Invalid State\""));
    }
    const int sprites = PG::GetSpriteFreeCount();
    MsgDelete.Send(h, Handle());  // straight, not through the registry
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h)) << "no entry left in a block that is free again";
    EXPECT_EQ(sprites + 2, PG::GetSpriteFreeCount()) << "the kind's own release step ran";
}

TEST_F(EffectSkeletonTest, NoFreeControlBlockStopsOnPCcb) {
    // Every free control block is taken so CreateTwoPart's request finds none; they are destroyed
    // at the end.
    std::vector<EffectCcb<TwoPartWork>*> taken;
    while (PG::GetCcbFreeCount() > 0) taken.push_back(EffectCcb<TwoPartWork>::Create());
    const int tasks = PG::GetTaskFreeCount();
    ReportCapture capture;
    // The stop is thrown as a StopError whose record names the failed expression, here pCcb.
    try {
        CreateTwoPart();
        ADD_FAILURE() << "no stop";
    } catch (const StopError& e) {
        EXPECT_EQ("pCcb", e.record().expr);
    }
    EXPECT_EQ(tasks, PG::GetTaskFreeCount()) << "no task made";
    for (auto* pCcb : taken) EffectCcb<TwoPartWork>::Destroy(pCcb);
}

TEST_F(EffectSkeletonTest, NoFreeSpriteStopsWithTheSpritePoolsText) {
    const struct {
        const char* kind;
        std::function<void()> create;
    } cases[] = {
        {"hit flash (billboard)", [] { CreateHitFlashEffect(10, 1, 10); }},
        {"spark burst (lines)", [] { CreateSparkBurst(10, 1, 10, 4, 0.5f, 10, 255, 255, 255, 0, 0); }},
        {"lock-on marker (2D corners)", [] { CreateLockOnMarker(Handle()); }},
        {"debris (mesh)", [] { CreateDebrisEffect(10, 1, 10, 0.02f, 0.02f, 1); }},
        {"rain (lines)", [] { CreateFieldEffectRain(Handle(), 0); }},
        {"gold (billboard)", [] { CreateFieldItemGold(10, 1, 10, 0.0f, 0.0f); }},
    };
    // The pool is drained with line sprites, so no sprite of any sort is left for the kinds below.
    std::vector<LineSprite*> taken;
    while (PG::GetSpriteFreeCount() > 0) taken.push_back(PG::NewSprite<LineSprite>());
    for (const auto& c : cases) {
        ReportCapture capture;
        try {
            c.create();
            ADD_FAILURE() << c.kind << ": no stop";
        } catch (const StopError& e) {
            // Each kind stops with the same sprite-pool text, whatever sprite sort it asks for.
            EXPECT_EQ("スプライトプールが空！", e.record().expr) << c.kind;
        }
    }
    for (LineSprite* sprite : taken) PG::FreeSprite(sprite);
}

TEST_F(EffectSkeletonTest, DecorationsAreLeftOutWhenPgRunsShortOfRoomAndOtherEffectsAreNot) {
    const struct {
        const char* kind;
        std::function<void()> create;
        TaskProc process;
        bool decoration;
    } cases[] = {
        {"leaf", [] { CreateLeafEffect(10, 3, 10); }, &LeafFallProc, true},
        {"sparkle", [] { CreateSpecialEffect(0, 10, 1, 10, 0.32f); }, &SpecialEffectTaskProc, true},
        {"hit flash", [] { CreateHitFlashEffect(10, 1, 10); }, &HitFlashProc, false},
    };
    // Made while the reserve is free; one block fewer and only the decorations are left out.
    for (const auto& c : cases) {
        // With exactly the reserve free, the first create succeeds for all three kinds; the second
        // finds one block fewer and adds a task only when the kind is not a decoration, giving
        // made + 1 for leaf and sparkle and made + 2 for hit flash.
        const std::vector<Handle> fillers = FillPgTasksLeaving(DECORATION_FREE_RESERVE);
        const int made = CountProcess(c.process);
        c.create();
        EXPECT_EQ(made + 1, CountProcess(c.process)) << c.kind;
        c.create();
        EXPECT_EQ(made + (c.decoration ? 1 : 2), CountProcess(c.process)) << c.kind;
        // The fillers are killed so the next kind starts from the same room.
        for (Handle h : fillers) PG::KillTask(h);
    }
    // The same for control blocks.
    std::vector<EffectCcb<TwoPartWork>*> taken;
    while (PG::GetCcbFreeCount() >= DECORATION_FREE_RESERVE) taken.push_back(EffectCcb<TwoPartWork>::Create());
    for (const auto& c : cases) {
        const int made = CountProcess(c.process);
        c.create();
        EXPECT_EQ(made + (c.decoration ? 0 : 1), CountProcess(c.process)) << c.kind << " with few control blocks";
    }
    for (auto* pCcb : taken) EffectCcb<TwoPartWork>::Destroy(pCcb);
    // Every one of PG's 300 task blocks taken: a decoration asked for is no stop.
    FillPgTasksLeaving(0);
    ASSERT_EQ(300, PG::GetTaskMax() - PG::GetTaskFreeCount()) << "every block in use";
    // Only decorations are asked for: they return without a stop and make nothing, so the free
    // count stays at 0.
    for (const auto& c : cases)
        if (c.decoration) c.create();
    EXPECT_EQ(0, PG::GetTaskFreeCount());
}

}  // namespace
