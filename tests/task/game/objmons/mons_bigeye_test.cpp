// BigEye: its "VIEW" line and the set's own mesh it draws, the bobbing round a point 1.0 above
// its placing whatever the ground below, the 60-frame hover and the 150-frame drift, the hover's
// rings of shots on counts 30 and 60 only while the camera is near, rising ground turning a drift
// and the hero holding it, the flash, and the silent death with one heart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../effect_fixture.h"
#include "mons_fixture.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_run.h"
#include "task/game/objfield/field_object.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"

namespace {

using namespace bigeye;
using EyeWork = bigeye::Work;

// Walks every registry sub-task and keeps those running the straight-shot launch process; End
// closes the walk. Taking this list before and after a frame shows which shots that frame made.
std::vector<Handle> StraightShots() {
    std::vector<Handle> shots;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == &MtShotLaunchA) shots.push_back(*h);
    it.End();
    return shots;
}

class BigEyeTest : public MonsterTest {
protected:
    // Each test starts with the eye's set written and its document created, so VIEW lines can
    // place eyes.
    void SetUp() override {
        MonsterTest::SetUp();
        WriteBigEyeSet();
        ASSERT_EQ(1, Run("@BIGEYE DOC CREATE"));
    }
    EyeWork& Eye(const char* name, float x, float y, float z) { return Place<EyeWork>("@BIGEYE", name, x, y, z); }
    // Reads the translation row of the world matrix, which is where the sprite is actually drawn.
    static Vector3 SpriteAt(const EyeWork& w) {
        const Matrix4& m = w.pSprite->rec.world.matrix;
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
    // Into the drift along +x (the entry draws a direction; the test's replaces it).
    void DriftEast(EyeWork& w) {
        // The process is switched directly and the drawn direction is replaced, so the drift goes
        // along +x at the drift speed with the yaw at π/2.
        PG::ChangeTaskProcess(w.hAI, &DriftProc);
        w.vDir = {DRIFT_SPEED, 0.0f, 0.0f};
        w.fYaw = 1.5707964f;
    }
};

TEST_F(BigEyeTest, ViewPlacesAnEyeThatDrawsTheSetsOwnMeshInTheNamedSpace) {
    ASSERT_EQ(1, Run("@GAME SECTOR 0 -5 0 50 5 50 Box"));
    struct Case {
        const char* line;
        const char* name;
        const char* space;
        Vector3 at;
    } cases[] = {{"@BIGEYE VIEW BE0 10 2 12", "BE0", "Root", {10, 2, 12}},
                 {"@BIGEYE VIEW BE1 30 -1 40 Box", "BE1", "Box", {30, -1, 40}}};
    for (const Case& c : cases) {
        ASSERT_EQ(1, Run(c.line)) << c.line;
        const EyeWork& w = *MonsterWorkOf<EyeWork>(Task(c.name));
        EXPECT_EQ(GetGameRun().GetSpaceSystem().FindSpace(c.space), w.cSphere.pSpace) << c.name;
        EXPECT_EQ(7, w.cSphere.nCategory);
        EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
        EXPECT_EQ(3, w.nHitPoints);
        // The bobbing centre is the placing height plus 1.0, so a placing at y 2 bobs around 3.
        EXPECT_FLOAT_EQ(c.at.y + 1.0f, w.fBaseY);
        EXPECT_FLOAT_EQ(c.at.x, w.vPrevPos.x);
        EXPECT_FLOAT_EQ(c.at.y, w.vPrevPos.y);
        // The sprite draws the document's own mesh at index 0, so the eye's own mesh handle stays
        // null.
        EXPECT_EQ(doc.hMesh, w.pSprite->rec.hMesh) << "the set's mesh itself";
        EXPECT_EQ(0, w.pSprite->rec.meshIndex);
        EXPECT_EQ(GetGameRun().gameTextures[3], w.pSprite->rec.textureSlot);
        EXPECT_TRUE(w.hMesh.IsNull()) << "no copy of its own";
        EXPECT_LT(w.cSkin.nRoot, 0) << "no skeleton";
        EXPECT_EQ(&HoverProc, AiState(w.hAI));
        EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
        // The eye is shown at first; the camera gate on its first frame is what decides whether it
        // stays shown.
        EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE) << "shown until its first frame's gate";
    }
    // Without the set nothing is made and the line is reported.
    ASSERT_EQ(1, Run("@BIGEYE DOC RELEASE"));
    ReportCapture reports;
    // After RELEASE the VIEW line fails, makes no task and files one report.
    EXPECT_EQ(0, Run("@BIGEYE VIEW BE2 10 0 12"));
    EXPECT_TRUE(Task("BE2").IsNull());
    EXPECT_EQ(1u, reports.Count());
    // MAKE is not a document command, so the line returns 0.
    EXPECT_EQ(0, Run("@BIGEYE DOC MAKE"));
}

// Over the pit (20 deep) the eye keeps to its own heights: y + 1.0 ± 0.5, 0.2 rad a frame.
TEST_F(BigEyeTest, ItBobsBetweenHalfAndOneAndAHalfAboveItsPlacingWhateverTheGroundBelow) {
    // Placed at y 2, the eye bobs around 3 even over the pit 20 deep.
    EyeWork& w = Eye("BE0", 45.0f, 2.0f, 45.0f);
    for (int n = 1; n <= 60; ++n) {
        Frames(1);
        // For example, frame 1 gives 3 + 0.5·sin(0.2) ≈ 3.099, and frame 8 gives 3 + 0.5·sin(1.6)
        // ≈ 3.500.
        const float y = 3.0f + 0.5f * std::sin(0.2f * static_cast<float>(n));
        ASSERT_NEAR(y, w.vPos.y, 1e-4f) << n;
        EXPECT_FLOAT_EQ(w.vPos.y, w.cSphere.sphere.y);
        EXPECT_NEAR(w.vPos.y, SpriteAt(w).y, 1e-5f);
    }
    float low = 1e9f, high = -1e9f;
    // Four hundred frames cover about thirteen bob periods of 2π/0.2 ≈ 31.4 frames and run through
    // both hover and drift, so x and z are moving too.
    for (int n = 0; n < 400; ++n) {
        Frames(1);
        low = std::min(low, w.vPos.y);
        high = std::max(high, w.vPos.y);
        EXPECT_NEAR(w.vPos.x, SpriteAt(w).x, 1e-4f);
        EXPECT_NEAR(w.vPos.z, w.cSphere.sphere.z, 1e-4f);
    }
    // The bounds are 3 ± 0.5; the two checks after them make sure the range nearly reaches both
    // ends.
    EXPECT_GE(low, 2.5f - 1e-4f);
    EXPECT_LE(high, 3.5f + 1e-4f);
    EXPECT_LT(low, 2.6f);
    EXPECT_GT(high, 3.4f);
}

// 60 hover frames and the frame that switches, 150 drift frames and the frame that switches.
TEST_F(BigEyeTest, ItHovers60FramesAndDrifts150At005InTurnForEver) {
    EyeWork& w = Eye("BE0", 70.0f, 0.0f, 70.0f);
    for (int period = 0; period < 2; ++period) {
        Frames(60);
        EXPECT_EQ(&HoverProc, AiState(w.hAI)) << period;
        const Vector3 still = w.vPos;
        Frames(1);
        ASSERT_EQ(&DriftProc, AiState(w.hAI)) << period;
        // Only x is compared, because the switch frame has not yet moved the eye.
        EXPECT_FLOAT_EQ(still.x, w.vPos.x) << "hovering on the spot";
        EXPECT_NEAR(0.05f, std::hypot(w.vDir.x, w.vDir.z), 1e-6f) << "one of eight directions at 0.05";
        const Vector3 from = w.vPos;
        Frames(150);
        EXPECT_EQ(&DriftProc, AiState(w.hAI)) << period;
        // A straight drift of 150 frames at 0.05 covers 7.5.
        EXPECT_NEAR(150 * 0.05f, std::hypot(w.vPos.x - from.x, w.vPos.z - from.z), 1e-3f) << period;
        Frames(1);
        EXPECT_EQ(&HoverProc, AiState(w.hAI)) << period;
    }
}

TEST_F(BigEyeTest, HoverRingsOfThreeToFiveShotsComeOnCounts30And60OnlyWhileTheCameraIsNear) {
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        std::vector<int> frames;
    } cases[] = {{"near", MONS_HIT_VIEW, MONS_ATTR_NEAR_VIEW | MONS_ATTR_DRAWN, {30, 60}},
                 {"drawn only", MONS_HIT_VIEW, MONS_ATTR_DRAWN, {}},
                 {"far", 0, 0, {}}};
    for (const Case& c : cases) {
        EyeWork& w = Eye("BE0", 70.0f, 0.0f, 70.0f);
        std::vector<int> fired;
        // Within 120 frames only the first 60-frame hover can fire, because frames 61 onward are
        // the drift.
        for (int frame = 1; frame <= 120; ++frame) {
            const std::vector<Handle> before = StraightShots();
            const Vector3 from = w.vPos;
            // The latched camera attributes and categories apply during the next frame.
            Latch(w.cSphere, c.attributes, c.categories);
            Frames(1);
            int made = 0;
            for (Handle h : StraightShots()) {
                if (std::find(before.begin(), before.end(), h) != before.end()) continue;
                ++made;
                const MtShotWorkA& shot = *EffectWorkOf<MtShotWorkA>(h);
                // Shots stand on a ring of 1.0 around the position the eye had before the frame,
                // 0.5 above it.
                EXPECT_NEAR(1.0f, std::hypot(shot.vPos.x - from.x, shot.vPos.z - from.z), 1e-4f) << "on a ring of 1.0";
                EXPECT_NEAR(from.y + 0.5f, shot.vPos.y, 1e-4f);
            }
            if (made > 0) {
                fired.push_back(frame);
                EXPECT_GE(made, 3);
                EXPECT_LE(made, 5);
            }
        }
        EXPECT_EQ(c.frames, fired) << c.what;
        // Deleting the shots and the eye lets the next case reuse the name BE0 and start from an
        // empty shot list.
        for (Handle h : StraightShots()) MsgDelete.Send(h, Handle());
        DeleteGameObject(w.entry);
    }
}

// The model is placed turned half round from the yaw: its front (-z) along the way it drifts.
TEST_F(BigEyeTest, ItsModelIsTurnedHalfRoundFromItsYaw) {
    EyeWork& w = Eye("BE0", 70.0f, 0.0f, 70.0f);
    Frames(1);
    const Matrix4& m = w.pSprite->rec.world.matrix;
    // Yaw 0 plus a half turn gives cos π = −1 on both diagonal terms.
    EXPECT_NEAR(-1.0f, m.m[0][0], 1e-5f) << "yaw 0 and a half turn";
    EXPECT_NEAR(-1.0f, m.m[2][2], 1e-5f);
    // Sixty hover frames and the switch frame lead into the drift.
    Frames(61);
    ASSERT_EQ(&DriftProc, AiState(w.hAI));
    for (int n = 0; n < 3; ++n) {
        Frames(1);
        const float length = std::hypot(w.vDir.x, w.vDir.z);
        ASSERT_GT(length, 0.0f);
        // The model's third row, its z axis, points against the normalised drift direction.
        EXPECT_NEAR(-w.vDir.x / length, m.m[2][0], 1e-4f) << n;
        EXPECT_NEAR(-w.vDir.z / length, m.m[2][2], 1e-4f) << n;
        EXPECT_NEAR(-std::cos(w.fYaw), m.m[0][0], 1e-4f) << n;
    }
}

// The step rises 0.5 from x 20; an eye bobbing round 0 runs into it and turns, never over it. The
// hero (or a blocking object) touching it holds it where it was.
TEST_F(BigEyeTest, RisingGroundTurnsADriftAndTheHeroHoldsIt) {
    // Placed at y −1, the eye bobs between −0.5 and 0.5, so the 0.5 rise at kStepX0 stands above
    // it.
    EyeWork& w = Eye("BE0", 18.5f, -1.0f, 20.0f);
    DriftEast(w);
    float farthest = 0.0f;
    bool turned = false;
    for (int n = 0; n < 100; ++n) {
        Frames(1);
        farthest = std::max(farthest, w.vPos.x);
        // A turn counts as soon as the x speed drops below half the drift speed.
        turned = turned || w.vDir.x < DRIFT_SPEED * 0.5f;
    }
    EXPECT_TRUE(turned);
    // The eye gets no more than one frame's drift, 0.05, past the edge of the step.
    EXPECT_LT(farthest, kStepX0 + 0.05f);

    EyeWork& v = Eye("BE1", 70.0f, 0.0f, 70.0f);
    DriftEast(v);
    Frames(3);
    const Vector3 held = v.vPos;
    // Each blocker (the hero's category, 0x4 and 0x10) stays latched for five frames, and the eye
    // must not move during any of them.
    for (std::uint32_t blocker : {MONS_HIT_HERO, 0x4u, 0x10u}) {
        FramesLatched(v.cSphere, 5, 0, blocker);
        EXPECT_NEAR(held.x, v.vPos.x, 1e-5f) << blocker;
        EXPECT_NEAR(held.z, v.vPos.z, 1e-5f) << blocker;
    }
    Frames(2);
    // Two free frames carry it on along its unchanged direction by 2 × 0.05.
    EXPECT_NEAR(held.x + 2 * 0.05f, v.vPos.x, 1e-4f) << "free again";
}

TEST_F(BigEyeTest, AHitFlashesItRedAndTheKillLeavesOneHeartAboveItAndNoSound) {
    EyeWork& w = Eye("BE0", 10.0f, 0.0f, 12.0f);
    const Handle h = Task("BE0");
    Frames(5);
    // A cut costs one point, taking 3 to 2 while the hover goes on.
    Strike(w.cSphere, 0x200);  // a cut
    Frames(1);
    EXPECT_EQ(2, w.nHitPoints);
    EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash));
    EXPECT_EQ(0xDCFF0000u, w.pSprite->rec.colour);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
    EXPECT_EQ(&HoverProc, AiState(w.hAI));

    Frames(40);
    const int hearts = CountProcess(&FieldItemHeartFallProc);
    // From 2 points, a blast's 5 points kill it.
    Strike(w.cSphere, 0x800, 0x200);  // a blast: 5 points
    Frames(1);
    ASSERT_EQ(&Kind::DeathProc, AiState(w.hAI));
    // The centre is taken on the death frame, before the eye is removed.
    const Vector3 centre = w.cSphere.GetPosition();
    // The recorder starts after the death state begins, so it hears only the removal frame.
    PlayedSounds sounds;
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_TRUE(sounds.slots.empty()) << "silent";
    EXPECT_EQ(hearts + 1, CountProcess(&FieldItemHeartFallProc));
    bool above = false;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* t = it.FirstData(table); t != nullptr; t = it.NextData())
        if (ProcessOf(*t) == &FieldItemHeartFallProc) {
            const FieldItemWork* f = FieldWorkOf<FieldItemWork>(*t);
            // A heart counts as above the eye when it is within 0.2 in x and 0.1 of the centre's y
            // + 1.0.
            above = above || (std::fabs(f->sphere.GetPosition().x - centre.x) < 0.2f &&
                              std::fabs(f->sphere.GetPosition().y - centre.y - 1.0f) < 0.1f);
        }
    it.End();
    EXPECT_TRUE(above) << "the heart 1.0 above the sphere's centre";
}

// The set released under a drawn eye: hidden from the next frame, drawn again once it is loaded.
TEST_F(BigEyeTest, ASetReleasedUnderTheEyeHidesItUntilItIsLoadedAgain) {
    EyeWork& w = Eye("BE0", 10.0f, 0.0f, 12.0f);
    FramesLatched(w.cSphere, 2, MONS_ATTR_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    // With nothing latched, the eye is outside the camera's sphere and hidden.
    FramesLatched(w.cSphere, 2, 0);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE) << "outside the camera's 7.0 sphere";
    ASSERT_EQ(1, Run("@BIGEYE DOC RELEASE"));
    // Even while latched as drawn, an eye with no set stays hidden.
    FramesLatched(w.cSphere, 2, MONS_ATTR_DRAWN);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    ASSERT_EQ(1, Run("@BIGEYE DOC CREATE"));
    FramesLatched(w.cSphere, 2, MONS_ATTR_DRAWN);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    // After CREATE the sprite points at the new document's mesh.
    EXPECT_EQ(doc.hMesh, w.pSprite->rec.hMesh);
}

}  // namespace
