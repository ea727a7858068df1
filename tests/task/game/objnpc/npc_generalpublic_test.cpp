// The townspeople: their lines, the talk's answers, the blinking face, the route with its labels
// and its wait, the special motion, and the faults mended (a zero direction turned into a yaw, a
// hero found late, a special motion refused, a set not loaded or released under live people).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "npc_fixture.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "../effect_fixture.h"
#include "task/game/effect_common.h"
#include "task/game/task_effect.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

using GeneralPublicTest = NpcTest;

// Yaw PI / 2 faces +x. Every other field read here is the value the record holds straight after
// VIEW.
TEST_F(GeneralPublicTest, ViewPlacesAPersonFacingItsYawWithItsRecordAsCreated) {
    GeneralPubWork& w = PlacePerson(10.0f, 20.0f, PI / 2);
    // Category 1 and radius 0.5 are the sphere the later hit tests start from; the option test
    // checks that the radius is 0.5 again after the wider probe.
    EXPECT_EQ(1, w.cSphere.nCategory);
    EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
    EXPECT_EQ(0u, w.nOption);
    EXPECT_EQ(10.0f, w.vPos.x);
    // The view direction points from the one it faces (+x) to the person.
    EXPECT_NEAR(-1.0f, w.vView.x, 1e-6f);
    EXPECT_NEAR(0.0f, w.vView.z, 1e-6f);
    // fRouteSpeed is a share of a segment per frame. At 0.005 a segment takes 200 steps, so a
    // 10-unit segment moves 0.05 a frame, the step the route tests check.
    EXPECT_FLOAT_EQ(0.005f, w.fRouteSpeed);
    EXPECT_FLOAT_EQ(0.01f, w.fSpecialSpeed);
    EXPECT_EQ(1, w.bBlinkOn);
    EXPECT_EQ(&GeneralPubIdleProc, AiState(w.hAI));
    // This pins the constant itself, not a field of the record.
    EXPECT_EQ(MODEL_SPRITE_PRIORITY, 22);
    EXPECT_EQ(0xFFFFFF00u, w.pSprite->rec.colour);
    // The slot is game texture 1 cut down to a byte, as the cast does.
    EXPECT_EQ(static_cast<std::uint8_t>(GetGameRun().gameTextures[1]), w.pSprite->rec.textureSlot);
}

TEST_F(GeneralPublicTest, TalkAnswersTheLockOnCodeTwoAndTheFacingTestFromTheFrontOnly) {
    GeneralPubWork& w = PlacePerson(10.0f, 20.0f, 0.0f);  // faces +z
    const Handle h = Task("P0");
    struct Case {
        int code, reply;
    } codes[] = {{1, 0}, {0, 0}, {2, 1}};
    // Only code 2 answers 1, but every code sent, answered or not, is stored in nLockOn.
    for (const Case& c : codes) {
        EXPECT_EQ(c.reply, MsgLockOn.Send(h, c.code, Handle())) << c.code;
        EXPECT_EQ(c.code, w.nLockOn);
    }
    // The hero's direction toward the person: from the front (he stands at +z and looks -z), at
    // 50 degrees off (dot 0.64) and at 70 (dot 0.34), and from behind.
    struct Facing {
        Vector3 direction;
        int answer;
    } facings[] = {{{0, 0, -1}, 1}, {{std::sin(0.87f), 0, -std::cos(0.87f)}, 1}, {{std::sin(1.22f), 0, -std::cos(1.22f)}, 0},
                   {{0, 0, 1}, 0}};
    // The x of the direction names the failing case, since each facing has its own x.
    for (const Facing& f : facings) EXPECT_EQ(f.answer, MsgCanExamine.Send(h, &f.direction, Handle())) << f.direction.x;
    // Option bit 12 lifts the facing test, so the direction from behind is accepted too.
    ASSERT_EQ(1, Run("@GENERALPUB P0 OPTION ON BIT(12)"));
    const Vector3 behind{0, 0, 1};
    EXPECT_EQ(1, MsgCanExamine.Send(h, &behind, Handle())) << "bit 12: from any side";
}

TEST_F(GeneralPublicTest, OptionRotateAndTheProbesWiderSphere) {
    // BIT(20) at placement gives 0x100000, and OPTION ON BIT(0,3) adds 0x9, giving 0x100009.
    GeneralPubWork& w = PlacePerson(10.0f, 20.0f, 0.0f, "BIT(20)");
    ASSERT_EQ(1, Run("@GENERALPUB P0 OPTION ON BIT(0,3)"));
    EXPECT_EQ(0x100009u, w.nOption);
    // ROTATE sets the yaw and also turns on bit 10 (0x400), which the next check reads as the
    // facing being fixed.
    ASSERT_EQ(1, Run("@GENERALPUB P0 ROTATE 1.5"));
    EXPECT_FLOAT_EQ(1.5f, w.fYaw);
    EXPECT_EQ(0x100409u, w.nOption) << "ROTATE fixes the facing";
    // Clearing bits 10 and 20 leaves only 0x9.
    ASSERT_EQ(1, Run("@GENERALPUB P0 OPTION OFF BIT(10,20)"));
    EXPECT_EQ(0x9u, w.nOption);
    // TOGGLE and an unknown subcommand such as DANCE are not accepted, so Run answers 0.
    EXPECT_EQ(0, Run("@GENERALPUB P0 OPTION TOGGLE BIT(1)"));
    EXPECT_EQ(0, Run("@GENERALPUB P0 DANCE"));
    // Kind 1 (the hero's lift and check probe) hits within 0.8, kind 0 within the sphere's 0.5.
    const Handle h = Task("P0");
    // The person is at z 20. A point 0.6 away lies inside the probe's 0.8 but outside the sphere's
    // 0.5, and a point 0.9 away lies outside both.
    const HitTestParam near{0, 10.0f, 0.0f, 20.6f}, probe{1, 10.0f, 0.0f, 20.6f}, far{1, 10.0f, 0.0f, 20.9f};
    EXPECT_EQ(0, MsgHitTest.Send(h, &near, Handle()));
    EXPECT_EQ(1, MsgHitTest.Send(h, &probe, Handle()));
    EXPECT_EQ(0, MsgHitTest.Send(h, &far, Handle()));
    // The probe widens the sphere only for its own test, so the radius must read 0.5 afterwards.
    EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius) << "the radius is restored";
}

TEST_F(GeneralPublicTest, TheFaceBlinksCellOneFromThe32ndFrameForSixFramesEvery41) {
    GeneralPubWork& w = PlacePerson(10.0f, 20.0f, 0.0f);
    std::vector<int> shown;
    // 82 frames cover two blink periods of 41: cell 1 shows on frames 32 to 37 and again 41 frames
    // later, on 73 to 78.
    for (int frame = 1; frame <= 82; ++frame) {
        Frames(1);
        if (FaceCell(w) == 1) shown.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{32, 33, 34, 35, 36, 37, 73, 74, 75, 76, 77, 78}), shown);
    // 778 holds a cell (the blink stops), 0 lets the blink go on.
    PG::SendTaskMessage(Task("P0"), 778, 5, Handle());
    // 45 frames is more than one 41-frame period, so a blink that had not stopped would come due
    // within them.
    Frames(45);
    EXPECT_EQ(5, FaceCell(w));
    PG::SendTaskMessage(Task("P0"), 778, 0, Handle());
    EXPECT_EQ(1, w.bBlinkOn);
}

TEST_F(GeneralPublicTest, ARouteSegmentTakes201FramesAndTheFarEndRunsTheTildeLabelEachTime) {
    GeneralPubWork& w = PlacePerson(0.0f, 0.0f, 0.0f, "BIT(3,11)");
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 10 10"));
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 20 10"));
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR PLAY"));
    std::vector<int> labels;
    // The loop spans the start frame, four 201-frame segments and the talk pauses, plus a margin
    // of 4.
    for (int frame = 1; frame <= 2 + 4 * 201 + 4; ++frame) {
        Frames(1);
        // Bit value 4 of lflg is LFLG02, which only the *P0~ label sets. Clearing it after each
        // sighting lets the next run be counted on its own.
        if ((GetGameRun().lflg & 4u) != 0) {
            labels.push_back(frame);
            // The talk ends in this frame, before the walker's turn: it has taken its first
            // step (10 in 200 frames) back.
            EXPECT_FLOAT_EQ(20.0f - 0.05f, w.vPos.x) << "at the far end";
            GetGameRun().lflg &= ~4u;
        }
        // Frame 101 is the segment's 100th frame after the start frame. 100 of its 200 steps put
        // it at 15, midway between 10 and 20.
        if (frame == 1 + 100) {
            EXPECT_NEAR(15.0f, w.vPos.x, 0.05f) << "half way at the segment's 100th frame";
            EXPECT_NEAR(PI / 2, w.fYaw, 1e-5f) << "facing along the route";
        }
    }
    // The start frame, then 201 frames out; the label's talk starts in the next frame and sets
    // the flag in the one after. The game pools pause the walk from the talk's start to its end,
    // each in its task's turn before the walker's: one frame. Then 201 back and 201 out again.
    ASSERT_EQ(2u, labels.size());
    // 1 start frame, plus 201 frames out, plus 2 frames for the talk to start and set the flag,
    // gives 204.
    EXPECT_EQ(1 + 201 + 2, labels[0]);
    // Between the two sightings come 201 frames back, 201 out and one pause frame for the talk.
    EXPECT_EQ(labels[0] + 2 * 201 + 1, labels[1]) << "never at the near end";
}

TEST_F(GeneralPublicTest, AHeroInTheWayHoldsTheWalker150FramesFacingHimThenTheWalkResumesWhereItStopped) {
    GeneralPubWork& w = PlacePerson(10.0f, 10.0f, 0.0f);
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 10 10"));
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 20 10"));
    // The standing hero at x 16 is on the segment from 10 to 20, so the walker meets him before
    // the far end.
    PlaceStanding(16.0f, 10.0f);
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR PLAY"));
    int frames = 0;
    // The wait is polled for at most 300 frames, so a walker that never stops fails on the assert
    // instead of looping forever.
    while (AiState(w.hAI) != &GeneralPubRouteWaitProc && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(&GeneralPubRouteWaitProc, AiState(w.hAI));
    const float stopped = w.vPos.x;
    // 15.4 is 0.6 short of the hero at x 16.
    EXPECT_NEAR(15.4f, stopped, 0.1f) << "stopped where the spheres touch";
    Frames(1);
    EXPECT_NEAR(PI / 2, w.fYaw, 0.01f) << "facing the hero at +x";
    Work().vPos = {16.0f, 0.0f, 30.0f};  // he steps out of the way
    // held starts at 1 for the frame already spent facing him, so the count reaches 150 on the
    // frame the state leaves the wait.
    int held = 1;
    do {
        Frames(1);
        ++held;
    } while (AiState(w.hAI) == &GeneralPubRouteWaitProc && held < 400);
    EXPECT_EQ(150, held);
    EXPECT_EQ(stopped, w.vPos.x) << "stood where it stopped";
    Frames(1);
    // One frame later the walker has advanced one 0.005 share of the 10-unit segment (0.05) from
    // where it stopped. The walk resumes from its stored parameter, not from the segment's start.
    EXPECT_NEAR(stopped + 10.0f * 0.005f, w.vPos.x, 1e-3f) << "on from the stored parameter";
}

TEST_F(GeneralPublicTest, APlainWalkEndsStandingAndARouteOfOnePositionStops) {
    GeneralPubWork& w = PlacePerson(0.0f, 0.0f, 0.0f, "BIT(3)");
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 10 10"));
    // With one route point, message 666 stops on the check that the list holds at least two.
    EXPECT_STOP(PG::SendTaskMessage(Task("P0"), 666, 0, Handle()), "pO->nPosListNum>=2");
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 12 10"));
    // NONPAUSE walks without the talk pause. Without bit 11, unlike the back-and-forth route, the
    // person ends standing idle at the last point, x 12, after 1 + 201 + 2 frames.
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR PLAY NONPAUSE"));
    Frames(1 + 201 + 2);
    EXPECT_NE(0u, GetGameRun().lflg & 4u);
    EXPECT_EQ(&GeneralPubIdleProc, AiState(w.hAI));
    EXPECT_FLOAT_EQ(12.0f, w.vPos.x);
}

TEST_F(GeneralPublicTest, TwoEqualRoutePointsAndAHeroOnThePersonsSpotKeepTheLastYaw) {
    GeneralPubWork& w = PlacePerson(5.0f, 5.0f, 0.7f);
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 5 5"));
    // Two equal points give a zero direction, and the yaw must stay 0.7 rather than be turned into
    // a value from a zero vector.
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR ADDPOS 5 5"));
    ASSERT_EQ(1, Run("@GENERALPUB P0 MOVESCR PLAY"));
    Frames(20);
    EXPECT_FLOAT_EQ(0.7f, w.fYaw);
    // A hero on the person's x and z (higher up): the attention keeps the yaw.
    FakeHero hero({5.0f, 2.0f, 5.0f});
    PG::ChangeTaskProcess(w.hAI, &GeneralPubAttentionProc);
    // The attention state is forced and NEAR latched, so the person looks at a hero who differs
    // from it only in height. The yaw stays and the view vector gets no NaN.
    FramesLatched(w.cSphere, 3, HIT_ATTRIBUTE_NEAR);
    EXPECT_FLOAT_EQ(0.7f, w.fYaw);
    EXPECT_FALSE(std::isnan(w.vView.x));
    EXPECT_FALSE(w.hPlayer.IsNull());
}

TEST_F(GeneralPublicTest, APersonPlacedBeforeTheHeroTurnsToHimOnceHeIsThereAndWithoutHimStaysAsItIs) {
    GeneralPubWork& w = PlacePerson(10.0f, 10.0f, 0.0f);
    // No hero is registered yet, so the player handle starts null.
    EXPECT_TRUE(w.hPlayer.IsNull());
    FramesLatched(w.cSphere, 3, HIT_ATTRIBUTE_NEAR);
    EXPECT_EQ(&GeneralPubAttentionProc, AiState(w.hAI));
    EXPECT_FLOAT_EQ(0.0f, w.fYaw) << "no hero: no turn";
    // The hero at x 13, on the same z, is found by the name PCHR on the next latched frame, and
    // turning to him gives yaw PI / 2 (+x).
    FakeHero hero({13.0f, 0.0f, 10.0f});
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_NEAR);
    EXPECT_NEAR(PI / 2, w.fYaw, 1e-3f) << "turned to the hero found by name";
    EXPECT_FALSE(w.hPlayer.IsNull());
    // With no attribute latched, the attention gives way to idle.
    FramesLatched(w.cSphere, 1, 0);
    EXPECT_EQ(&GeneralPubIdleProc, AiState(w.hAI));
}

TEST_F(GeneralPublicTest, StruckWithOptionZeroTheLabelPlusRuns) {
    GeneralPubWork& w = PlacePerson(10.0f, 10.0f, 0.0f, "BIT(0)");
    // Category 0x200 latched as both current and fresh is a strike. With option bit 0 it runs
    // *P0+, which sets LFLG01 (lflg bit value 2) within three frames.
    Latch(w.cSphere, 0, 0x200, 0x200);
    Frames(3);
    EXPECT_NE(0u, GetGameRun().lflg & 2u);
}

TEST_F(GeneralPublicTest, TheSpecialMotionPosesLoopsOrHoldsItsLastPose) {
    // BIT(10) enables the special motion. The fixture's top bone starts at y 0.5, and this motion
    // raises it by 3.
    GeneralPubWork& w = PlacePerson(0.0f, 0.0f, 0.0f, "BIT(10)");
    WriteMotion("chr/wave.kgy", NPC_TEST_BONES, 3.0f);
    ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION LOAD chr/wave.kgy"));
    ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION SPEED 0.5"));
    ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION PLAY"));
    // At speed 0.5 the phase reaches 1 within three frames and, not looping, holds there, so the
    // top vertex sits at 0.5 + 3.
    FramesLatched(w.cSphere, 3, HIT_ATTRIBUTE_DRAWN);
    EXPECT_FLOAT_EQ(1.0f, w.fPhase) << "without loop the phase holds at 1";
    EXPECT_NEAR(0.5f + 3.0f, PosedTop(w), 1e-4f);
    ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION STOP"));
    // TIME 0.5 puts the phase at the middle, so the top has risen by half of 3.
    ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION TIME 0.5"));
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_DRAWN);
    EXPECT_NEAR(0.5f + 1.5f, PosedTop(w), 1e-4f) << "the middle pose";
    // Code 21 on message 666 makes the special motion loop, so the phase wraps to 0 once past 1.
    PG::SendTaskMessage(Task("P0"), 666, 21, Handle());
    FramesLatched(w.cSphere, 3, HIT_ATTRIBUTE_DRAWN);
    EXPECT_FLOAT_EQ(0.0f, w.fPhase) << "looping: back to 0 once past 1";
}

TEST_F(GeneralPublicTest, ASpecialMotionPlayedBeforeALoadOrRefusedPosesTheIdleMotion) {
    GeneralPubWork& w = PlacePerson(0.0f, 0.0f, 0.0f, "BIT(10)");
    ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION SPEED 0.5"));
    struct Case {
        const char* what;
        int tracks;  // 0: no file at all
    } cases[] = {{"before any load", -1}, {"a missing file", 0}, {"fewer tracks than bones", 1}};
    for (const Case& c : cases) {
        // The file error is cleared for each case, so the text searched names only this case's
        // file.
        ClearFileError();
        if (c.tracks > 0) WriteMotion("chr/short.kgy", c.tracks, 3.0f);
        if (c.tracks >= 0) {
            ASSERT_EQ(1, Run(std::string("@GENERALPUB P0 SPECIALMOTION LOAD ") + (c.tracks > 0 ? "chr/short.kgy" : "chr/none.kgy")));
            EXPECT_NE(std::string::npos, FileErrorText().find(c.tracks > 0 ? "chr/short.kgy" : "chr/none.kgy")) << c.what;
        }
        EXPECT_TRUE(w.hSpecialMotion.IsNull()) << c.what;
        ReportCapture reports;
        ASSERT_EQ(1, Run("@GENERALPUB P0 SPECIALMOTION PLAY"));
        // PLAY with no motion loaded makes exactly one report. The person then poses the idle
        // motion, whose top bone ends at 0.5 + 1 after 60 frames.
        EXPECT_EQ(1u, reports.Count()) << c.what;
        FramesLatched(w.cSphere, 60, HIT_ATTRIBUTE_DRAWN);
        EXPECT_NEAR(0.5f + 1.0f, PosedTop(w), 1e-4f) << c.what << ": the idle motion's last pose";
    }
}

TEST_F(GeneralPublicTest, ViewOfATypeNotLoadedAnswersZeroAndTypesOutsideTheTableStop) {
    ReportCapture reports;
    // Type 4, the pig's set and the townswoman's set were never created. Each VIEW answers 0 with
    // its own report and makes no task.
    for (const char* line : {"@GENERALPUB VIEW 4 P1 1 0 1 0", "@BUTA VIEW B1 1 0 1", "@WOMANA VIEW W1 1 0 1 0"})
        EXPECT_EQ(0, Run(line)) << line;
    EXPECT_TRUE(reports.Has("@GENERALPUB VIEW P1: body type 4 is not loaded (DOC CREATE first)"));
    EXPECT_TRUE(reports.Has("@BUTA VIEW: the pig's set is not loaded (DOC CREATE first)"));
    EXPECT_TRUE(reports.Has("@WOMANA VIEW: the townswoman's set is not loaded (DOC CREATE first)"));
    EXPECT_TRUE(gServiceP0.FindSubTask("P1", false).IsNull());
    // MAKE is not a DOC subcommand, and body type 11 lies outside the table, so its DOC CREATE
    // stops.
    EXPECT_EQ(0, Run("@GENERALPUB DOC MAKE 0"));
    EXPECT_STOP(Run("@GENERALPUB DOC CREATE 11"), "type>=0 && type<GENERALPUBLICDOC_TYPE_MAX");
}

TEST_F(GeneralPublicTest, ASetReleasedUnderALivePersonStopsItsPosingAndDrawingUntilLoadedAgain) {
    GeneralPubWork& w = PlacePerson(0.0f, 0.0f, 0.0f);
    // Five drawn frames make the sprite shown before the release.
    FramesLatched(w.cSphere, 5, HIT_ATTRIBUTE_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    ASSERT_EQ(1, Run("@GENERALPUB DOC RELEASE 0"));
    // The pose is read after the release. The 40 frames that follow must leave it unchanged and
    // keep the sprite hidden.
    const float posed = PosedTop(w);
    FramesLatched(w.cSphere, 40, HIT_ATTRIBUTE_DRAWN);  // the blink comes due in these frames too
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_EQ(posed, PosedTop(w));
    // Loading the set again shows the person on the next frame, without a new VIEW.
    ASSERT_EQ(1, Run("@GENERALPUB DOC CREATE 0"));
    FramesLatched(w.cSphere, 1, HIT_ATTRIBUTE_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
}

TEST_F(GeneralPublicTest, TheSkeletonComesFromPGsMemoryAndADeleteGivesEverythingBack) {
    WriteBodyType(0);
    ASSERT_EQ(1, Run("@GENERALPUB DOC CREATE 0"));
    // Usage is read after DOC CREATE, so only what the person itself allocates is compared.
    std::uint32_t p1Used = 0, p1Free = 0, pgUsed = 0, pgFree = 0;
    P1::GetMemoryUsage(&p1Used, &p1Free);
    PG::GetMemoryUsage(&pgUsed, &pgFree);
    const int tasks = PG::GetTaskFreeCount();
    ASSERT_EQ(1, Run("@GENERALPUB VIEW 0 P0 1 0 1 0 Root BIT(20)"));
    std::uint32_t used = 0, free = 0;
    P1::GetMemoryUsage(&used, &free);
    EXPECT_EQ(p1Used, used) << "nothing of a person in P1";
    const Handle h = Task("P0");
    // Message 999 deletes the person. Its handle dies, and PG's used memory and free task count
    // return to their values before VIEW.
    PG::SendTaskMessage(h, 999, 0, Handle());
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    PG::GetMemoryUsage(&used, &free);
    EXPECT_EQ(pgUsed, used);
    EXPECT_EQ(tasks, PG::GetTaskFreeCount());
}

TEST_F(GeneralPublicTest, NumberedCommandsShowMarksAtTheirHeights) {
    GeneralPubWork& w = PlacePerson(3.0f, 4.0f, 0.0f);
    struct Case {
        int code, type;
        float height;
    } cases[] = {{1, 3, 1.25f}, {2, 4, 1.25f}, {5, 3, 0.625f}, {6, 4, 0.625f}};
    for (const Case& c : cases) {
        PG::SendTaskMessage(Task("P0"), 666, c.code, Handle());
        // Each code makes a new game object, and the newest is read as a mark's work.
        const MarkWork* mark = EffectWorkOf<MarkWork>(NewestGameObject());
        ASSERT_NE(nullptr, mark) << c.code;
        EXPECT_EQ(c.type, mark->nType) << c.code;
        EXPECT_FLOAT_EQ(w.vPos.y + c.height, mark->vPos.y) << c.code;
    }
    const Handle before = NewestGameObject();
    // Code 7 must add no game object.
    PG::SendTaskMessage(Task("P0"), 666, 7, Handle());
    EXPECT_EQ(before, NewestGameObject()) << "other codes do nothing";
}

}  // namespace
