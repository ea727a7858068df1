// The people manager's lookup, the pig, the walking townswoman and the guide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../effect_fixture.h"
#include "npc_fixture.h"
#include "orvcore_direction.h"
#include "task/game/objpchar/pchar_objprobe.h"
#include "task/game/task_effect.h"

namespace {

using PeopleTest = NpcTest;

TEST_F(PeopleTest, TheManagerOffersTheFourCommandsForTheirExactHeadsOnly) {
    struct Case {
        const char* head;
        ScriptCommand* (*expected)(ScriptContext&);
    } cases[] = {{"@WOMANA", &FindWomanaCommand},    {"@BUTA", &FindButaCommand},  {"@GENERALPUB", &FindGeneralPubCommand},
                 {"@NAVIY", &FindNaviyCommand},      {"@NAVIYX", nullptr},          {"@generalpub", nullptr},
                 {"@BUT", nullptr},                  {"@MONS", nullptr}};
    // The test creates its own manager for the lookups and deletes it at the end, then checks that
    // its handle is dead.
    const Handle hManager = CreateNpcManager();
    // The head must match exactly. A longer head, a lower-case one, a prefix and another manager's
    // head all get null.
    for (const Case& c : cases) {
        ScriptContext context;
        std::strcpy(context.head, c.head);
        ScriptCommand* found = MsgFindCommand.Send(hManager, static_cast<ScriptCommandRecord*>(&context), Handle());
        // Each finder is called with the same context to get the command it hands out, and that is
        // compared with what the manager returned.
        EXPECT_EQ(c.expected != nullptr ? c.expected(context) : nullptr, found) << c.head;
        // This fails only when a command was expected and none was found; for a head with no
        // command, the pointer 1 lets a null answer pass.
        EXPECT_NE(nullptr, found != nullptr ? found : (c.expected == nullptr ? reinterpret_cast<ScriptCommand*>(1) : nullptr))
            << c.head;
    }
    // The manager answers no flag named LFLG00.
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hManager, "LFLG00", Handle()));
    MsgDelete.Send(hManager, Handle());
    EXPECT_FALSE(P0::EnableTaskHandle(hManager));
}

class PigTest : public NpcTest {
protected:
    // The pig's model and motion are written under chr/buta before DOC CREATE; VIEW then names the
    // pig BUTA0 and places it at (x, 0, z).
    ButaWork& PlacePig(float x, float z) {
        WriteModel("chr/buta/buta00");
        WriteMotion("chr/buta/buta00.kgy");
        EXPECT_EQ(1, Run("@BUTA DOC CREATE"));
        EXPECT_EQ(1, Run("@BUTA VIEW BUTA0 " + std::to_string(x) + " 0 " + std::to_string(z)));
        return *MonsterWorkOf<ButaWork>(Task("BUTA0"));
    }
};

// The pig and the guide refuse every lock-on code (so a talk fails at its first step) but agree
// to be examined from any side, as a signboard does: the check runs "*" and the name.
void ExpectExaminedButNeverTalkedTo(Handle h, const char* label) {
    for (int code : {0, 1, 2}) EXPECT_EQ(0, MsgLockOn.Send(h, code, Handle())) << label << ", lock-on code " << code;
    // Four directions: from +z, from -z, from +x and one slanted, and each must be examined.
    for (const Vector3 d : {Vector3{0, 0, 1}, Vector3{0, 0, -1}, Vector3{1, 0, 0}, Vector3{-0.6f, 0, 0.8f}}) {
        EXPECT_EQ(1, MsgCanExamine.Send(h, &d, Handle())) << label << " from (" << d.x << ", " << d.z << ")";
        const char* found = GetTalkLabel(d, h, Handle());
        ASSERT_NE(nullptr, found) << label;
        EXPECT_STREQ(label, found);
    }
}

TEST_F(PigTest, ItIsExaminedFromAnySideButCannotBeTalkedTo) {
    ButaWork& w = PlacePig(10.0f, 10.0f);
    // Category 4 is the upright pig; a flipped pig is category 1, as the strike test checks.
    EXPECT_EQ(4, w.cSphere.nCategory);
    ExpectExaminedButNeverTalkedTo(Task("BUTA0"), "*BUTA0");
    EXPECT_EQ(&ButaIdleProc, AiState(w.hAI));
}

TEST_F(PigTest, NearTheHeroItKeepsItsStepNineFramesThenRunsAwayAtPointFifteen) {
    // The hero stands at (10, 8), 2 units from the pig at (10, 10).
    PlaceStanding(10.0f, 8.0f);
    ButaWork& w = PlacePig(10.0f, 10.0f);
    const Vector3 start = w.vStep;
    // The pig's first step is 0.2 long on the ground.
    EXPECT_NEAR(0.2f, std::hypot(start.x, start.z), 1e-5f);
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    ASSERT_EQ(&ButaFleeProc, AiState(w.hAI));
    // For nine frames after the flight starts the step is left alone; the frame after them sets a
    // new one.
    FramesLatched(w.cSphere, 9, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    EXPECT_EQ(start.x, w.vStep.x);
    EXPECT_EQ(start.z, w.vStep.z);
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    // Away from the hero (at (10, 8)) from where it stood before this frame's step.
    const Vector3 away = w.vPrevPos - Vector3{10.0f, w.vPrevPos.y, 8.0f};
    const float length = std::hypot(away.x, away.z);
    // The new step is 0.15 along the unit ground direction away from the hero, and the yaw faces
    // that way.
    EXPECT_NEAR(0.15f * away.x / length, w.vStep.x, 1e-4f);
    EXPECT_NEAR(0.15f * away.z / length, w.vStep.z, 1e-4f);
    EXPECT_NEAR(YawOfDirection({away.x / length, away.z / length}), w.fYaw, 1e-4f);
    // Out of drawing range it stands again.
    FramesLatched(w.cSphere, 1, 0);
    EXPECT_EQ(&ButaIdleProc, AiState(w.hAI));
}

// A hero on a higher floor: the pig turns away from him on the ground plane, and its step is 0.15
// times the horizontal share of the way away in space; right below him it keeps its way.
TEST_F(PigTest, AHeroAboveTurnsItAwayOnTheGroundAndShortensItsStep) {
    ButaWork& w = PlacePig(10.0f, 10.0f);
    // A FakeHero is used so his position can be moved between frames.
    FakeHero hero({10.0f, 0.0f, 8.0f});
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    ASSERT_EQ(&ButaFleeProc, AiState(w.hAI));
    FramesLatched(w.cSphere, 9, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    // The tenth frame turns it: the way away is (3, -4, 4), 5 long on the ground, √41 in space.
    hero.position = w.vPos + Vector3{-3.0f, 4.0f, -4.0f};
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    // The yaw follows the ground direction (3, 4) / 5, while the step is 0.15 times (3, 4) / √41,
    // the horizontal share of the unit vector in space.
    EXPECT_NEAR(YawOfDirection({0.6f, 0.8f}), w.fYaw, 1e-4f);
    EXPECT_NEAR(0.15f * 3.0f / std::sqrt(41.0f), w.vStep.x, 1e-4f);
    EXPECT_NEAR(0.15f * 4.0f / std::sqrt(41.0f), w.vStep.z, 1e-4f);
    // The twentieth with the hero right above it: no way on the ground, so yaw and step stay.
    FramesLatched(w.cSphere, 9, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    const float yaw = w.fYaw;
    const Vector3 step = w.vStep;
    hero.position = w.vPos + Vector3{0.0f, 4.0f, 0.0f};
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    EXPECT_EQ(yaw, w.fYaw);
    EXPECT_EQ(step.x, w.vStep.x);
    EXPECT_EQ(step.z, w.vStep.z);
    // vPrevPos is where the pig stood before this frame, so adding the kept step must give the new
    // x.
    EXPECT_NEAR(w.vPrevPos.x + step.x, w.vPos.x, 1e-5f) << "it goes on its way";
    EXPECT_EQ(&ButaFleeProc, AiState(w.hAI));
}

TEST_F(PigTest, PlacedBeforeTheHeroItStandsUntilHeIsThereAndThenFlees) {
    ButaWork& w = PlacePig(10.0f, 10.0f);
    // Five near frames with no hero registered leave the pig idle on its spot.
    FramesLatched(w.cSphere, 5, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    EXPECT_EQ(&ButaIdleProc, AiState(w.hAI)) << "no hero: no flight";
    EXPECT_EQ(10.0f, w.vPos.x);
    // The hero is registered mid-run, and the next latched frame finds him and starts the flight.
    FakeHero hero({10.0f, 0.0f, 9.0f});
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    EXPECT_EQ(&ButaFleeProc, AiState(w.hAI));
    EXPECT_FALSE(w.hPlayer.IsNull());
}

TEST_F(PigTest, StruckWhileFleeingItLiesOnItsBackInCategoryOne) {
    ButaWork& w = PlacePig(10.0f, 10.0f);
    FakeHero hero({10.0f, 0.0f, 9.0f});
    // One near frame puts the pig in flight before the cases run.
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR | HIT_ATTRIBUTE_DRAWN);
    struct Case {
        std::uint32_t attributes, categories;
        bool flips;
    } cases[] = {{HIT_ATTRIBUTE_DRAWN, 0x1, false},  // touched by the hero walking
                 {HIT_ATTRIBUTE_DRAWN | HIT_ATTRIBUTE_SOMERSAULT, 0x1, true},
                 {HIT_ATTRIBUTE_DRAWN, 0x200, true},
                 {HIT_ATTRIBUTE_DRAWN, 0x800, true}};
    for (const Case& c : cases) {
        // Every case starts in flight. A flipped case has its category put back to 4 at the end of
        // its turn, so the next case starts upright.
        PG::ChangeTaskProcess(w.hAI, &ButaFleeProc);
        Latch(w.cSphere, c.attributes, c.categories, c.categories);
        Frames(1);
        EXPECT_EQ(c.flips, AiState(w.hAI) == &ButaFlippedProc) << c.categories;
        // A flipped pig is category 1 and an upright one 4. A plain walking touch in category 0x1
        // leaves the pig upright, while a somersault in the same category flips it.
        EXPECT_EQ(c.flips ? 1 : 4, w.cSphere.nCategory) << c.categories;
        if (c.flips) w.cSphere.SetCategory(4);
    }
    PG::ChangeTaskProcess(w.hAI, &ButaFlippedProc);
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_DRAWN);
    // The flipped sprite's world matrix lifts it 0.5 (row 3, y) and turns its up axis over
    // (m[1][1] = -1).
    EXPECT_NEAR(w.vPos.y + 0.5f, w.pSprite->rec.world.matrix.m[3][1], 1e-5f) << "half a unit up";
    EXPECT_NEAR(-1.0f, w.pSprite->rec.world.matrix.m[1][1], 1e-5f) << "upside down";
}

class WomanTest : public NpcTest {
protected:
    // VIEW puts WOMAN0 at (10, 0, 10), and the two ADDPOS lines give her a route from x 10 to x
    // 20.
    WomanaWork& PlaceWoman() {
        WriteModel("chr/beggar/beggar000");
        WriteMotion("chr/beggar/beggar000.kgy");
        EXPECT_EQ(1, Run("@WOMANA DOC CREATE"));
        EXPECT_EQ(1, Run("@WOMANA VIEW WOMAN0 10 0 10 0"));
        EXPECT_EQ(1, Run("@WOMANA WOMAN0 ADDPOS 10 10"));
        EXPECT_EQ(1, Run("@WOMANA WOMAN0 ADDPOS 20 10"));
        return *MonsterWorkOf<WomanaWork>(Task("WOMAN0"));
    }
};

TEST_F(WomanTest, StartedBy666SheWalksBackAndForthAndStandsWhileTheHeroIsNear) {
    WomanaWork& w = PlaceWoman();
    EXPECT_EQ(0x18000u, w.pSprite->rec.attribute & 0x18000u);
    EXPECT_EQ(&WomanaIdleProc, AiState(w.hAI));
    // Message 666 starts the route. 1 + 201 frames bring her to the far end at 20 in the back
    // state, and 201 more bring her to the walk state again.
    PG::SendTaskMessage(Task("WOMAN0"), 666, 0, Handle());
    Frames(1 + 201);
    EXPECT_EQ(&WomanaRouteBackProc, AiState(w.hAI));
    EXPECT_FLOAT_EQ(20.0f, w.vPos.x);
    Frames(201);
    EXPECT_EQ(&WomanaRouteWalkProc, AiState(w.hAI));
    Frames(50);
    const float stopped = w.vPos.x;
    // One frame with NEAR and the hero category latched stops her in the wait state.
    Latch(w.cSphere, HIT_ATTRIBUTE_NEAR, HIT_CATEGORY_HERO);
    Frames(1);
    ASSERT_EQ(&WomanaRouteWaitProc, AiState(w.hAI));
    // 300 frames is twice the townsperson's 150-frame hold, and she must still be waiting and
    // unmoved.
    FramesLatched(w.cSphere, 300, HIT_ATTRIBUTE_NEAR);
    EXPECT_EQ(&WomanaRouteWaitProc, AiState(w.hAI)) << "her wait lasts while the hero is near";
    EXPECT_EQ(stopped, w.vPos.x);
    // Two frames without the latch, and she walks on from where she stopped.
    FramesLatched(w.cSphere, 2, 0);
    EXPECT_EQ(&WomanaRouteWalkProc, AiState(w.hAI));
    EXPECT_GT(w.vPos.x, stopped);
}

TEST_F(WomanTest, TheLockOnTurnsHerAndTheTalkAnswersAsATownspersonsDoes) {
    WomanaWork& w = PlaceWoman();
    const Handle h = Task("WOMAN0");
    // Code 1 answers 0 but puts her in the attention state on the next frame, and code 2 answers 1
    // as a townsperson's does.
    EXPECT_EQ(0, MsgLockOn.Send(h, 1, Handle()));
    Frames(1);
    EXPECT_EQ(&WomanaAttentionProc, AiState(w.hAI));
    EXPECT_EQ(1, MsgLockOn.Send(h, 2, Handle()));
    // She faces +z at yaw 0, so the hero's direction -z comes from the front.
    const Vector3 front{0, 0, -1}, behind{0, 0, 1};
    EXPECT_EQ(1, MsgCanExamine.Send(h, &front, Handle()));
    EXPECT_EQ(0, MsgCanExamine.Send(h, &behind, Handle()));
}

TEST_F(PeopleTest, TheGuideShowsItsMarksAndIsExaminedButCannotBeTalkedTo) {
    // GUIDE0 stands at (4, 1, 6), so its marks sit at its y of 1 plus 1.25.
    ASSERT_EQ(1, Run("@NAVIY VIEW GUIDE0 4 1 6"));
    const Handle h = Task("GUIDE0");
    ExpectExaminedButNeverTalkedTo(h, "*GUIDE0");
    EXPECT_EQ(4.0f, MsgGetPosition.Send(h, Handle())->x);
    // Only codes 1 and 2 make marks, of types 3 and 4. Codes 0, 5 and 6, which make marks or
    // nothing on a townsperson, make none here.
    for (int code : {1, 2}) {
        PG::SendTaskMessage(h, 666, code, Handle());
        const MarkWork* mark = EffectWorkOf<MarkWork>(NewestGameObject());
        ASSERT_NE(nullptr, mark);
        EXPECT_EQ(code == 1 ? 3 : 4, mark->nType);
        EXPECT_FLOAT_EQ(1.0f + 1.25f, mark->vPos.y);
    }
    const Handle newest = NewestGameObject();
    for (int code : {0, 5, 6}) PG::SendTaskMessage(h, 666, code, Handle());
    EXPECT_EQ(newest, NewestGameObject());
    // DOC CREATE is not a guide command, so Run answers 0.
    EXPECT_EQ(0, Run("@NAVIY DOC CREATE"));
    // Deleting the guide's game object entry kills its task.
    DeleteGameObject(MonsterWorkOf<NaviyWork>(h)->entry);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
}

}  // namespace
