// The satellites SmallEye and StoneGuard on a partner Zel: their "VIEW" lines, the orbit points,
// the partner's end (deleted, or a field object with no position) ending them with a dust cloud
// and a heart, the SmallEye's red flash and death, the StoneGuard struck only through the hero's
// flip landing, and the BigEye set released under a SmallEye.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../effect_fixture.h"
#include "mons_fixture.h"
#include "platform/file.h"
#include "system/resource/model_slots.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_bigeye.h"
#include "task/game/objmons/mons_smalleye.h"
#include "task/game/objmons/mons_stoneguard.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "xgy/mesh.h"

namespace {

// A game object that only owns a sphere of the test's choosing (answers 0 to everything).
struct Probe {
    Handle hTask;
    SpaceEntry sphere;
    static Param Proc(Handle) { return 0; }
    Probe(int category, std::uint32_t attribute, Vector3 p, float radius) {
        hTask = PG::CreateTask(&Proc, 14, this);
        sphere.Attach(GetGameRun().GetSpaceSystem().GetRoot(), category, hTask, p.x, p.y, p.z, radius);
        sphere.dwAttribute = attribute;
    }
    ~Probe() {
        sphere.Detach();
        PG::KillTask(hTask);
    }
};

class SatelliteTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        LoadSets();
        WriteBigEyeSet();
        ASSERT_EQ(1, Run("@BIGEYE DOC CREATE"));
    }
    void TearDown() override {
        bigeye::ReleaseDoc();
        MonsterTest::TearDown();
    }
    static SatelliteWork& Satellite(const char* name) { return *MonsterWorkOf<SatelliteWork>(Task(name)); }
    static Vector3 SpriteAt(const SatelliteWork& w) {
        const Matrix4& m = w.pSprite->rec.world.matrix;
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }
    // The Zel Z1 standing at (10, 0, 12) (it waits 60 frames where it is).
    zel::Work& Partner() { return PlaceZel("Z1", 10.0f, 12.0f); }
};

Vector3 SmallEyeOrbit(Vector3 p, float t) { return {p.x + std::cos(t), p.y + std::sin(t), p.z + std::sin(t) * std::cos(t)}; }
Vector3 StoneGuardOrbit(Vector3 p, float a, float b, float angle) {
    return {p.x + 2.0f * std::cos(a + angle), p.y + 2.0f * std::sin(b + angle), p.z + 2.0f * std::sin(a + angle)};
}

void ExpectNear(Vector3 expected, Vector3 actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

TEST_F(SatelliteTest, ViewLinesMakeEachKindWithItsSphereModelAndSpace) {
    Partner();
    ASSERT_EQ(1, Run("@GAME SECTOR 0 -5 0 50 5 50 Box"));
    ASSERT_EQ(1, Run("@SMALLEYE VIEW SE0 Z1 0"));
    ASSERT_EQ(1, Run("@SMALLEYE VIEW SE1 Z1 1 Box"));
    ASSERT_EQ(1, Run("@STONEGUARD VIEW SG0 Z1 0 1.5"));
    ASSERT_EQ(1, Run("@STONEGUARD VIEW SG1 Z1 0 1.5 Box"));
    struct Case {
        const char* name;
        int category;
        const char* space;
        Handle mesh;
        int item;
        int texture;
    } cases[] = {
        {"SE0", 7, "Root", bigeye::doc.hMesh, 1, GetGameRun().gameTextures[3]},
        {"SE1", 7, "Box", bigeye::doc.hMesh, 1, GetGameRun().gameTextures[3]},
        {"SG0", 10, "Root", GetResMeshFile(11), 2, 2},
        {"SG1", 10, "Box", GetResMeshFile(11), 2, 2},
    };
    for (const Case& c : cases) {
        const SatelliteWork& w = Satellite(c.name);
        EXPECT_EQ(c.category, w.cSphere.nCategory) << c.name;
        EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
        EXPECT_EQ(GetGameRun().GetSpaceSystem().FindSpace(c.space), w.cSphere.pSpace) << c.name;
        EXPECT_EQ(3, w.nHitPoints);
        EXPECT_EQ(c.mesh, w.pSprite->rec.hMesh) << c.name;
        EXPECT_EQ(c.item, w.pSprite->rec.meshIndex) << c.name;
        EXPECT_EQ(c.texture, w.pSprite->rec.textureSlot) << c.name;
        EXPECT_EQ(0xFFFFFF00u, w.pSprite->rec.colour);
        EXPECT_EQ(Task("Z1"), w.hPartner);
    }
    EXPECT_FLOAT_EQ(1.5f, Satellite("SG0").fPhaseB);
    EXPECT_EQ(0, Run("@SMALLEYE DOC CREATE")) << "no set of their own";
    EXPECT_EQ(0, Run("@STONEGUARD MOVE SG0"));
}

// Three SmallEyes a third of a turn apart and a StoneGuard: the orbit turns 0.1 a frame from the
// first frame and the points follow the partner wherever it goes.
TEST_F(SatelliteTest, OrbitPointsFollowTheFormulasAroundTheMovingPartner) {
    zel::Work& zel = Partner();
    for (const char* line : {"@SMALLEYE VIEW SE0 Z1 0", "@SMALLEYE VIEW SE1 Z1 2.094", "@SMALLEYE VIEW SE2 Z1 4.189",
                             "@STONEGUARD VIEW SG0 Z1 0.5 1.571"})
        ASSERT_EQ(1, Run(line));
    const float phases[3] = {0.0f, 2.094f, 4.189f};
    const char* eyes[3] = {"SE0", "SE1", "SE2"};
    int frames = 0;
    for (int n : {1, 4, 15}) {
        Frames(n - frames);
        frames = n;
        const float angle = 0.1f * static_cast<float>(n);
        for (int i = 0; i < 3; ++i) {
            const SatelliteWork& w = Satellite(eyes[i]);
            ExpectNear(SmallEyeOrbit(zel.vPos, phases[i] + angle), w.vPos, std::string(eyes[i]) + " " + std::to_string(n));
            ExpectNear(w.vPos, w.cSphere.GetPosition(), "the sphere");
            ExpectNear(w.vPos, SpriteAt(w), "the model");
        }
        ExpectNear(StoneGuardOrbit(zel.vPos, 0.5f, 1.571f, angle), Satellite("SG0").vPos, "SG0 " + std::to_string(n));
    }
    // A third of a turn apart: the angle in the loop's x-y plane.
    const auto loopAngle = [&](const char* name) {
        const Vector3 d = Satellite(name).vPos - zel.vPos;
        return std::atan2(d.y, d.x);
    };
    const float twoPi = 6.2831853f;
    for (int i = 0; i < 3; ++i) {
        const float gap = std::fmod(loopAngle(eyes[(i + 1) % 3]) - loopAngle(eyes[i]) + 2 * twoPi, twoPi);
        EXPECT_NEAR(2.094f, gap, 1e-3f) << i;
    }
    // The partner moves: each keeps its place relative to it.
    zel.vPos = {30.0f, 1.0f, 40.0f};
    Frames(1);
    const float angle = 0.1f * static_cast<float>(frames + 1);
    ExpectNear(SmallEyeOrbit(zel.vPos, 2.094f + angle), Satellite("SE1").vPos, "after the move");
    ExpectNear(StoneGuardOrbit(zel.vPos, 0.5f, 1.571f, angle), Satellite("SG0").vPos, "after the move");
}

// The partner deleted: on its next frame each satellite turns to its death, on the one after it
// is gone, leaving one heart 1.0 above and one dust cloud of its own 0.25 above where it was.
TEST_F(SatelliteTest, ThePartnerDeletedEndsEverySatelliteWithDustAndAHeart) {
    zel::Work& zel = Partner();
    for (const char* line : {"@SMALLEYE VIEW SE0 Z1 0", "@SMALLEYE VIEW SE1 Z1 2.094", "@SMALLEYE VIEW SE2 Z1 4.189",
                             "@STONEGUARD VIEW SG0 Z1 0 1.571"})
        ASSERT_EQ(1, Run(line));
    Frames(3);
    const char* names[4] = {"SE0", "SE1", "SE2", "SG0"};
    Vector3 at[4];
    Handle tasks[4];
    for (int i = 0; i < 4; ++i) {
        at[i] = Satellite(names[i]).vPos;
        tasks[i] = Task(names[i]);
    }
    PlayedSounds sounds;
    DeleteGameObject(zel.entry);
    Frames(1);
    EXPECT_EQ(&smalleye::Kind::DeathProc, AiState(Satellite("SE0").hAI));
    EXPECT_EQ(&stoneguard::Kind::DeathProc, AiState(Satellite("SG0").hAI));
    {
        ReportCapture reports;  // a dying satellite accepts a spell, as a circling one does
        const SpellParam spell{};
        for (const char* name : {"SE0", "SG0"}) EXPECT_EQ(0, MsgSpell.Send(Satellite(name).hAI, &spell, Handle())) << name;
        EXPECT_FALSE(reports.Has("!\"Invalid State\""));
    }
    EXPECT_EQ(0, CountProcess(&FieldItemHeartFallProc));
    ExpectNear(at[0], Satellite("SE0").vPos, "no step once the partner is gone");
    Frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(PG::EnableTaskHandle(tasks[i])) << names[i];
    EXPECT_EQ(4, CountProcess(&FieldItemHeartFallProc));
    int dusts = 0;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    std::vector<Handle> objects;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) objects.push_back(*h);
    it.End();
    for (Handle h : objects) {
        if (ProcessOf(h) != &DustProc) continue;
        const DustWork& dust = *EffectWorkOf<DustWork>(h);
        bool matched = false;
        for (const Vector3& p : at)
            matched = matched || (std::fabs(dust.x - p.x) < 1e-4f && std::fabs(dust.y - (p.y + 0.25f)) < 1e-4f &&
                                  std::fabs(dust.z - p.z) < 1e-4f);
        EXPECT_TRUE(matched) << dust.x << " " << dust.y << " " << dust.z;
        EXPECT_EQ(0xC8900028u, dust.pSprite->rec.colour);
        EXPECT_EQ(255, dust.pSprite->rec.alpha);
        EXPECT_FLOAT_EQ(1.5f, dust.fScale);
        ++dusts;
    }
    EXPECT_EQ(4, dusts);
    EXPECT_EQ(0, sounds.Count(4)) << "no death sound";
}

// A field object with a name but no position (the fire) is taken as gone at the first frame and
// said once, by name.
TEST_F(SatelliteTest, APartnerWithoutAPositionIsTakenAsGoneAndReportedOnceByName) {
    ASSERT_EQ(1, Run("@FIELD ITEM FIRE 10 0 12 0"));
    ASSERT_EQ(1, Run("@SMALLEYE VIEW SE0 FIRE 0"));
    const Handle h = Task("SE0");
    ReportCapture reports;
    Frames(1);
    EXPECT_EQ(&smalleye::Kind::DeathProc, AiState(Satellite("SE0").hAI));
    Frames(5);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(1, CountProcess(&FieldItemHeartFallProc));
    int named = 0;
    for (const ReportRecord& r : reports.records())
        if (r.expr.find("SE0") != std::string::npos && r.expr.find("FIRE") != std::string::npos) ++named;
    EXPECT_EQ(1, named);
}

TEST_F(SatelliteTest, APartnerNoGameObjectAnswersToStops) {
    Partner();
    bool stopped = false;
    {
        ReportCapture reports;
        try {
            Run("@SMALLEYE VIEW SE0 NOBODY 0");
        } catch (const StopError&) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
}

// Hit at frame H: the AI counts before the flash, so the flash sees 1, 3, ... 31 and ends on its
// 16th frame without ever blinking; the third hit kills.
TEST_F(SatelliteTest, ASmallEyeStaysRedThroughItsSixteenFrameFlashAndTheThirdHitKills) {
    Partner();
    ASSERT_EQ(1, Run("@SMALLEYE VIEW SE0 Z1 0"));
    SatelliteWork& w = Satellite("SE0");
    Frames(2);
    Strike(w.cSphere, 0x200);  // the sword
    Frames(1);
    EXPECT_EQ(2, w.nHitPoints);
    for (int frame = 2; frame <= 16; ++frame) {
        EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR) << frame - 1;
        EXPECT_EQ(0xDCFF0000u, w.pSprite->rec.colour);
        EXPECT_EQ(&smalleye::Kind::FlashProc, AiState(w.hFlash)) << frame - 1;
        Frames(1);
    }
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR) << "ended on its 16th frame";
    EXPECT_EQ(&smalleye::Kind::FlashIdleProc, AiState(w.hFlash));
    Strike(w.cSphere, 0x800, 0x200);  // a blast: 5 points
    Frames(1);
    EXPECT_EQ(&smalleye::Kind::DeathProc, AiState(w.hAI));
    Frames(1);
    EXPECT_TRUE(Task("SE0").IsNull());
    EXPECT_EQ(1, CountProcess(&FieldItemHeartFallProc));
}

// Through the real hit pass: category 10 meets only the hero's body (and 4, 12, 13), so of a sword,
// a blast, the hero's plain body and his flip landing only the last strikes a StoneGuard; it sparks
// and clangs and keeps circling with its 3 points. A SmallEye (7) takes the sword.
TEST_F(SatelliteTest, OnlyTheHerosFlipLandingStrikesAStoneGuard) {
    zel::Work& zel = Partner();
    ASSERT_EQ(1, Run("@STONEGUARD VIEW SG0 Z1 0 0"));
    ASSERT_EQ(1, Run("@SMALLEYE VIEW SE0 Z1 0"));
    SatelliteWork& guard = Satellite("SG0");
    SatelliteWork& eye = Satellite("SE0");
    struct Case {
        int category;
        std::uint32_t attribute;
        bool clang;
        bool eyeHit;
    } cases[] = {{9, 0, false, true}, {11, 0x200, false, true}, {0, 0, false, false}, {0, 0x1, true, true}};
    for (const Case& c : cases) {
        eye.nHitPoints = 100;
        zel.nHitPoints = 100;  // the probe strikes the partner too
        Frames(20);  // latches of the last case gone
        PlayedSounds sounds;
        {
            Probe probe(c.category, c.attribute, zel.vPos, 4.0f);  // over the whole orbit
            Frames(2);
        }
        EXPECT_EQ(c.clang ? 1 : 0, sounds.Count(26)) << c.category << " " << c.attribute;
        EXPECT_EQ(c.eyeHit, eye.nHitPoints < 100) << c.category << " " << c.attribute;
        EXPECT_EQ(3, guard.nHitPoints);
        EXPECT_EQ(&stoneguard::Satellite::OrbitProc, AiState(guard.hAI));
    }
}

// "@BIGEYE DOC RELEASE" under a SmallEye: from the next frame its model is hidden (its handle would
// name no mesh), whatever the camera says; loaded again, it is drawn from the new set.
TEST_F(SatelliteTest, ABigEyeSetReleasedHidesTheSmallEyeUntilItIsLoadedAgain) {
    Partner();
    ASSERT_EQ(1, Run("@SMALLEYE VIEW SE0 Z1 0"));
    SatelliteWork& w = Satellite("SE0");
    FramesLatched(w.cSphere, 2, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    ASSERT_EQ(1, Run("@BIGEYE DOC RELEASE"));
    FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    ASSERT_EQ(1, Run("@BIGEYE DOC CREATE"));
    FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_EQ(bigeye::doc.hMesh, w.pSprite->rec.hMesh);
    EXPECT_NE(nullptr, bigeye::DocMesh());
    FramesLatched(w.cSphere, 1, 0, 0);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE) << "outside the camera's 7.0 sphere";
}

TEST_F(SatelliteTest, BigEyeLinesLoadAndReleaseItsSet) {
    Partner();
    ReportCapture reports;
    EXPECT_EQ(0, Run("@BIGEYE DOC MAKE"));
    EXPECT_TRUE(bigeye::HasItem(bigeye::SMALL_EYE_ITEM));
    EXPECT_EQ(1, Run("@BIGEYE DOC RELEASE"));
    EXPECT_FALSE(bigeye::HasItem(0));
    EXPECT_EQ(0, Run("@SMALLEYE VIEW SE0 Z1 0")) << "without the set: nothing placed";
    EXPECT_TRUE(Task("SE0").IsNull());
    std::filesystem::remove(folder / bigeye::MESH_FILE);
    ClearFileError();
    EXPECT_EQ(1, Run("@BIGEYE DOC CREATE"));
    EXPECT_TRUE(bigeye::doc.hMesh.IsNull());
    EXPECT_NE(std::string::npos, FileErrorText().find(bigeye::MESH_FILE)) << "the missing file named";
}

}  // namespace
