// The enemies' shots over a flat ground: their lifetimes (straight, fired down, bouncing, falling
// long, the zone), the shield rules against real category-12 spheres, the bursts only variant 0
// makes, the contacts that end a flight, the rings' starting points and outward flight, the
// pictures and pulse, the answers, and the stop on an empty control-block pool.
#include "task/game/task_mt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/report.h"
#include "effect_kinds_fixture.h"
#include "support/stop_matchers.h"
#include "system/sound/played_sounds.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_spark.h"

namespace {

// A sphere of the category standing still, owned by a task that answers nothing.
struct Obstacle {
    // The sphere joins the space tree under the root with this category and radius, and its owner
    // is hTask, so any lookup of the owner reaches a task whose Proc answers every message with 0.
    SpaceEntry entry;
    Handle hTask;
    static Param Proc(Handle) { return 0; }
    // The task is made first because Attach takes its handle; the attribute is written after
    // Attach returns, so the value given here is the one the hit checks see.
    Obstacle(int category, Vector3 p, std::uint32_t attribute = 0, float radius = 0.5f) {
        hTask = PG::CreateTask(&Proc, 14, this);
        entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), category, hTask, p.x, p.y, p.z, radius);
        entry.dwAttribute = attribute;
    }
    // Detaches before killing the task, so the entry leaves the tree while its owner handle still
    // names a live task; the tests rely on scope to remove each shield at the end of a loop pass.
    ~Obstacle() {
        entry.Detach();
        PG::KillTask(hTask);
    }
};

class MtShotTest : public EffectKindTest {
protected:
    // Creates a shot with scale argument 1.0 and takes its handle from Newest(), so no other task
    // may be created between the two calls.
    Handle FireA(int variant, Vector3 p, Vector3 v) {
        CreateMtShotA(variant, p.x, p.y, p.z, v.x, v.y, v.z, 1.0f);
        return Newest();
    }
    Handle FireB(int variant, Vector3 p, Vector3 v) {
        CreateMtShotB(variant, p.x, p.y, p.z, v.x, v.y, v.z, 1.0f);
        return Newest();
    }
    // Frames until the task leaves the process (at most `limit`); the number of frames run.
    int RunWhile(Handle h, TaskProc process, int limit = 200) {
        // The process is checked before each frame: a task already in another process gives 0, and
        // one that never leaves stops at limit; a launch of 15 frames whose 16th frame switches
        // gives 16.
        int n = 0;
        while (ProcessOf(h) == process && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // Counts the registered tasks now running the process; the tests compare it before and after a
    // frame to see how many bursts, sparks or dust clouds that frame made.
    static int Count(TaskProc process) {
        int n = 0;
        for (Handle h : RegisteredTasks())
            if (ProcessOf(h) == process) ++n;
        return n;
    }
    // The pulse and growth checks read the billboard's size from the first diagonal entry of its
    // world matrix.
    static float ScaleOf(const MtShotWorkA& w) { return w.pSpr->rec.world.matrix.m[0][0]; }

    // Counts of played sounds are read before and after each run, so a clang from an earlier case
    // does not count in a later check.
    PlayedSounds played;
};

TEST_F(MtShotTest, AStraightShotPulsesFifteenFramesThenFliesAtMostSixty) {
    const Handle h = FireA(2, {10, 1, 10}, {0.2f, 0, 0});
    const MtShotWorkA& w = WorkOf<MtShotWorkA>(h);
    EXPECT_EQ(MTSHOT_CATEGORY, w.cEntry.nCategory);
    EXPECT_EQ(0u, w.cEntry.dwAttribute);
    EXPECT_FLOAT_EQ(MTSHOT_RADIUS, w.cEntry.sphere.radius);
    EXPECT_EQ(kMtShotImages[1][0].x, w.pSpr->rec.srcX) << "variant 1's first picture until it launches";
    EXPECT_EQ(MTSHOT_SPRITE_ATTRIBUTE, w.pSpr->rec.attribute);
    EXPECT_EQ(8, PriorityOf(w.pSpr));
    ASSERT_NE(nullptr, w.cModel.pSprite);
    EXPECT_EQ(ATR_HIDE, w.cModel.pSprite->rec.attribute & ATR_HIDE) << "the marker is never shown";
    const float pulse[] = {0.5f, 0.9f, 0.1f};
    for (int frame = 1; frame <= 15; ++frame) {
        Frames(1);
        ASSERT_EQ(&MtShotLaunchA, ProcessOf(h)) << frame;
        // The scale cycles 0.5, 0.9, 0.1 from the first frame: frame 4 takes index (4 - 1) % 3 = 0
        // and shows 0.5 again.
        EXPECT_NEAR(pulse[(frame - 1) % 3], ScaleOf(w), 1e-5f) << frame;
        EXPECT_EQ(kMtShotImages[2][frame % 4].x, w.pSpr->rec.srcX) << frame;
        EXPECT_EQ(10.0f, w.cEntry.GetPosition().x) << "it stands while launching";
    }
    Frames(1);
    ASSERT_EQ(&MtShotFlyA, ProcessOf(h)) << "the 16th frame switches";
    EXPECT_EQ(10.0f, w.vPos.x);
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        ASSERT_EQ(&MtShotFlyA, ProcessOf(h)) << frame;
        EXPECT_NEAR(10.0f + 0.2f * frame, w.cEntry.GetPosition().x, 1e-3f) << frame;
        // From 0.01 the size grows 0.1 a frame: frame 6 gives 0.61, frame 7 would give 0.71, so
        // from frame 7 on it holds at 0.64.
        EXPECT_NEAR(frame < 7 ? 0.01f + 0.1f * frame : 0.64f, ScaleOf(w), 1e-5f) << frame;
        EXPECT_EQ(w.cEntry.GetPosition().x, w.cModel.vPos.x) << "the marker follows";
    }
    const int bursts = Count(&ShotBurstProc);
    Frames(1);
    EXPECT_EQ(&MtShotVanishA, ProcessOf(h)) << "the 61st frame of flight";
    EXPECT_EQ(bursts, Count(&ShotBurstProc));
    // Free counts are taken one frame before the end, so the ending frame alone must return two
    // sprites and one control block.
    const int sprites = PG::GetSpriteFreeCount(), blocks = PG::GetCcbFreeCount();
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    EXPECT_EQ(sprites + 2, PG::GetSpriteFreeCount()) << "the billboard and the marker";
    EXPECT_EQ(blocks + 1, PG::GetCcbFreeCount());
}

TEST_F(MtShotTest, OnlyVariantZeroBurstsWhereItsCentreGoesBelowTheGround) {
    // From 1 up at 0.15 down a frame the centre is below 0 on the 7th frame of flight.
    for (int variant : {0, 1, 2, 5}) {
        // Each variant flies 3 apart along z, so no two shots meet.
        const Handle h = FireA(variant, {10, 1, 10 + variant * 3.0f}, {0, -0.15f, 0});
        EXPECT_EQ(16, RunWhile(h, &MtShotLaunchA)) << variant;
        const int bursts = Count(&ShotBurstProc);
        EXPECT_EQ(7, RunWhile(h, &MtShotFlyA)) << variant;
        EXPECT_EQ(&MtShotVanishA, ProcessOf(h)) << variant;
        // Only variant 0 adds MTSHOT_BURSTS burst tasks as it turns to vanish; variants 1, 2 and 5
        // add none.
        EXPECT_EQ(bursts + (variant == 0 ? MTSHOT_BURSTS : 0), Count(&ShotBurstProc)) << variant;
        Frames(1);
        EXPECT_FALSE(Alive(h)) << variant;
    }
}

TEST_F(MtShotTest, ABouncingShotLandsThreeTimesOrEndsWithItsSixtyFramesOfFlight) {
    const struct {
        Vector3 from;
        int landings;       // rebounds + the last landing
        bool lifeRunsOut;   // ended by the 61st flight frame
    } cases[] = {
        {{10, 0.5f, 10}, 3, false},
        {{10, 30.0f, 20}, 0, true},  // falling from high up at 0.2 a frame at most
    };
    for (const auto& c : cases) {
        const Handle h = FireB(0, c.from, {0.2f, 5.0f, 0});
        const MtShotWorkB& w = WorkOf<MtShotWorkB>(h);
        EXPECT_EQ(16, RunWhile(h, &MtShotLaunchB));
        int frames = 0, landings = 0;
        std::vector<float> rebounds;
        // A landing shows as a drop in bouncesLeft over one frame; the last landing ends the
        // flight, so only the rebounds record their velocity.
        while (ProcessOf(h) == &MtShotFlyB && frames < 100) {
            const int left = w.cBounce.bouncesLeft();
            Frames(1);
            ++frames;
            if (w.cBounce.bouncesLeft() == left) continue;
            ++landings;
            if (ProcessOf(h) != &MtShotFlyB) continue;
            rebounds.push_back(w.cBounce.velocity());
            // After a rebound the centre sits half the shot's scale above the ground at 0, within
            // 0.06.
            EXPECT_NEAR(w.fScale / 2.0f, w.cEntry.GetPosition().y, 0.06f) << "set on the ground";
        }
        EXPECT_EQ(c.landings, landings) << c.from.y;
        EXPECT_EQ(&MtShotVanishB, ProcessOf(h)) << c.from.y;
        if (c.lifeRunsOut) {
            // Falling 30 at 0.2 a frame at most would take 150 frames, so the 61st flight frame
            // ends the flight first.
            EXPECT_EQ(61, frames);
        } else {
            EXPECT_LT(frames, 61);
            ASSERT_EQ(2u, rebounds.size());
            EXPECT_FLOAT_EQ(0.2f, rebounds[0]);
            EXPECT_FLOAT_EQ(0.2f, rebounds[1]);
            // Moved in every frame but the last: 0.4 of the horizontal velocity, none of the vertical.
            EXPECT_NEAR(c.from.x + 0.08f * (frames - 1), w.vPos.x, 1e-3f);
        }
        Frames(1);
        EXPECT_FALSE(Alive(h));
    }
}

TEST_F(MtShotTest, AZoneShowsItsDustAndStandsTwentyFrames) {
    const int dust = Count(&DustProc);
    // The zone's handle is not returned, so it is found by its process; the loop keeps the last
    // registered zone task.
    CreateMtShotC(0, 10, 1, 10, 2.5f);
    Handle h;
    for (Handle t : RegisteredTasks())
        if (ProcessOf(t) == &MtShotZone) h = t;
    ASSERT_EQ(&MtShotZone, ProcessOf(h));
    const MtShotWorkC& w = WorkOf<MtShotWorkC>(h);
    EXPECT_EQ(MTSHOT_CATEGORY, w.cEntry.nCategory);
    EXPECT_EQ(MTSHOT_ZONE_ATTRIBUTE, w.cEntry.dwAttribute);
    EXPECT_FLOAT_EQ(2.5f, w.cEntry.sphere.radius);
    // The zone adds exactly one dust task, sized to the zone's radius of 2.5.
    ASSERT_EQ(dust + 1, Count(&DustProc));
    for (Handle d : RegisteredTasks()) {
        if (ProcessOf(d) != &DustProc) continue;
        const DustWork& cloud = WorkOf<DustWork>(d);
        EXPECT_EQ(2.5f, cloud.fScale);
        EXPECT_EQ(MTSHOT_ZONE_DUST_COLOUR, cloud.pSprite->rec.colour);
        EXPECT_EQ(MTSHOT_ZONE_DUST_ALPHA, cloud.pSprite->rec.alpha);
    }
    // Still alive after 20 frames and gone on the 21st.
    Frames(20);
    EXPECT_TRUE(Alive(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
}

TEST_F(MtShotTest, TheShieldRules) {
    const struct {
        int variant;
        std::uint32_t shieldAttribute;
        bool stopped;
    } cases[] = {
        {1, 0, false},
        {1, MTSHOT_STRONG_SHIELD_ATTRIBUTE, true},
        {1, 0x4, false},
        {0, 0, true},
        {0, MTSHOT_STRONG_SHIELD_ATTRIBUTE, true},
        {2, 0, true},
    };
    float z = 10.0f;
    for (const auto& c : cases) {
        // Each case moves 4 along z, so a shot meets only its own shield, and the shield is gone
        // at the end of the pass.
        z += 4.0f;
        // The shield 2 ahead: the shot meets it in flight.
        Obstacle shield(12, {12, 1, z}, c.shieldAttribute);
        const Handle h = FireA(c.variant, {10, 1, z}, {0.2f, 0, 0});
        const int clangs = played.Count(MTSHOT_SHIELD_SOUND), sparks = Count(&SparkBurstTaskProc);
        RunWhile(h, &MtShotLaunchA);
        const int flown = RunWhile(h, &MtShotFlyA);
        // At 0.2 a frame the centres would meet on the 10th flight frame, so a stop comes well
        // under 20 frames, while a shot that passes flies on to its 61st.
        EXPECT_EQ(c.stopped, flown < 20) << c.variant << " " << c.shieldAttribute;
        EXPECT_EQ(clangs + (c.stopped ? 1 : 0), played.Count(MTSHOT_SHIELD_SOUND)) << c.variant;
        EXPECT_EQ(sparks + (c.stopped ? 1 : 0), Count(&SparkBurstTaskProc)) << c.variant;
        Frames(12);  // the shot and its sparks gone
        EXPECT_FALSE(Alive(h));
    }
}

TEST_F(MtShotTest, AShieldRaisedOverALaunchingShotStopsItThere) {
    Obstacle shield(12, {10, 1, 10});
    const Handle h = FireB(2, {10, 1, 10}, {0.2f, 0, 0});
    Frames(1);  // the hit pass sees them together
    EXPECT_EQ(&MtShotLaunchB, ProcessOf(h));
    // The stop comes in the second frame, straight from launching to vanishing, with a single
    // clang.
    Frames(1);
    EXPECT_EQ(&MtShotVanishB, ProcessOf(h));
    EXPECT_EQ(1, played.Count(MTSHOT_SHIELD_SOUND));
}

TEST_F(MtShotTest, TheHeroOrACategoryFourObjectEndsAFlightWithoutAClang) {
    for (int category : {0, 4}) {
        // Category 0 is placed at z 10 and category 4 at z 18.
        const float z = 10.0f + category * 2.0f;
        Obstacle target(category, {12, 1, z});
        const Handle h = FireA(1, {10, 1, z}, {0.2f, 0, 0});
        RunWhile(h, &MtShotLaunchA);
        EXPECT_LT(RunWhile(h, &MtShotFlyA), 10) << category;
        EXPECT_EQ(&MtShotVanishA, ProcessOf(h)) << category;
        // The count stays 0 through both passes, so neither contact plays the shield sound.
        EXPECT_EQ(0, played.Count(MTSHOT_SHIELD_SOUND));
        Frames(1);
    }
}

TEST_F(MtShotTest, ARingStartsOnItsCircleAndFliesOutwards) {
    const Vector3 centre{20, 0, 20};
    // Four shots on a circle of radius 1 start a quarter turn apart, 0.5 above the centre, in the
    // order x+, z+, x-, z-.
    const Vector3 starts[] = {{1, 0.5f, 0}, {0, 0.5f, 1}, {-1, 0.5f, 0}, {0, 0.5f, -1}};
    for (int kind : {0, 1}) {
        const std::vector<Handle> before = RegisteredTasks();
        if (kind == 0) {
            SpawnShotRingA(centre, 1.0f, 4);
        } else {
            SpawnShotRingB(2, centre, 1.0f, 4);
        }
        std::vector<Handle> shots = RegisteredTasks();
        // The spawned tasks are taken as the ones registered after the earlier list, in spawn
        // order, so they line up with starts[i].
        shots.erase(shots.begin(), shots.begin() + static_cast<std::ptrdiff_t>(before.size()));
        ASSERT_EQ(4u, shots.size()) << kind;
        for (int i = 0; i < 4; ++i) {
            const MtShotWorkA& w = WorkOf<MtShotWorkA>(shots[i]);
            EXPECT_EQ(kind == 0 ? &MtShotLaunchA : &MtShotLaunchB, ProcessOf(shots[i]));
            EXPECT_EQ(kind == 0 ? 0 : 2, w.nVariant);
            EXPECT_NEAR(centre.x + starts[i].x, w.vPos.x, 1e-5f) << i;
            EXPECT_NEAR(centre.y + starts[i].y, w.vPos.y, 1e-5f) << i;
            EXPECT_NEAR(centre.z + starts[i].z, w.vPos.z, 1e-5f) << i;
            // Each shot flies outward at 0.2 along its own radius, with no vertical speed.
            EXPECT_NEAR(0.2f * starts[i].x, w.vVel.x, 1e-5f) << i;
            EXPECT_EQ(0.0f, w.vVel.y) << i;
            EXPECT_NEAR(0.2f * starts[i].z, w.vVel.z, 1e-5f) << i;
        }
        if (kind == 0) {
            Frames(16 + 3);  // launched, then three frames of flight
            for (int i = 0; i < 4; ++i) {
                const MtShotWorkA& w = WorkOf<MtShotWorkA>(shots[i]);
                // Three flight frames at 0.2 outward carry each shot from radius 1 to 1.6.
                EXPECT_NEAR(centre.x + starts[i].x * 1.6f, w.vPos.x, 1e-4f) << i;
                EXPECT_NEAR(centre.z + starts[i].z * 1.6f, w.vPos.z, 1e-4f) << i;
            }
        }
        // Every shot ends before the next kind is spawned.
        Frames(100);
    }
    const int free = PG::GetCcbFreeCount();
    // A count of zero or below spawns nothing, so the free block count does not change.
    SpawnShotRingA(centre, 1.0f, 0);
    SpawnShotRingB(0, centre, 1.0f, -3);
    EXPECT_EQ(free, PG::GetCcbFreeCount()) << "no count, no shot";
}

TEST_F(MtShotTest, EachVariantDrawsItsOwnSheet) {
    const struct {
        int variant, sheet;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // Shots stand 2 apart along z by variant; -1 lands at z 28.
        const Handle h = FireA(c.variant, {10, 1, 30 + c.variant * 2.0f}, {0.2f, 0, 0});
        const MtShotWorkA& w = WorkOf<MtShotWorkA>(h);
        // Only variant 1 carries MTSHOT_STRONG_ATTRIBUTE on its entry.
        EXPECT_EQ(c.variant == 1 ? MTSHOT_STRONG_ATTRIBUTE : 0u, w.cEntry.dwAttribute) << c.variant;
        for (int frame = 1; frame <= 4; ++frame) {
            Frames(1);
            // Frame n shows picture n % 4 of the sheet, so frame 4 is back at picture 0.
            const SpriteImageRec& image = kMtShotImages[c.sheet][frame % 4];
            EXPECT_EQ(9, w.pSpr->rec.textureSlot) << c.variant;
            EXPECT_EQ(image.x, w.pSpr->rec.srcX) << c.variant << " " << frame;
            EXPECT_EQ(image.y, w.pSpr->rec.srcY) << c.variant << " " << frame;
            EXPECT_EQ(image.width, w.pSpr->rec.srcWidth) << c.variant;
        }
        Frames(100);
    }
}

TEST_F(MtShotTest, Answers) {
    const Handle a = FireA(0, {10, 1, 10}, {0.2f, 0, 0});
    const Handle b = FireB(0, {10, 1, 12}, {0.2f, 0, 0});
    CreateMtShotC(0, 10, 1, 14, 1.0f);
    Handle c;
    for (Handle t : RegisteredTasks())
        if (ProcessOf(t) == &MtShotZone) c = t;
    SpellParam spell{};
    // Both moving shots accept a spell and the name query and answer 0.
    for (Handle h : {a, b}) EXPECT_EQ(0, MsgSpell.Send(h, &spell, Handle()));
    for (Handle h : {a, b, c}) EXPECT_EQ(0, MsgIsName.Send(h, "", Handle()));
    {
        ReportCapture capture;
        // A zone answers -1 to a spell, and a shot answers -1 to the unknown message 777; both
        // report an invalid state.
        EXPECT_EQ(-1, MsgSpell.Send(c, &spell, Handle())) << "a zone takes no spell";
        EXPECT_EQ(-1, PG::SendTaskMessage(a, 777, 0, Handle()));
        EXPECT_TRUE(capture.Has("!\"Invalid State\""));
    }
    const int sprites = PG::GetSpriteFreeCount(), blocks = PG::GetCcbFreeCount();
    for (Handle h : {a, b, c}) MsgDelete.Send(h, Handle());
    for (Handle h : {a, b, c}) {
        EXPECT_FALSE(Alive(h));
        EXPECT_FALSE(Registered(h));
    }
    // Each moving shot returns two sprites, its billboard and its marker, the zone returns one,
    // and each of the three returns one control block.
    EXPECT_EQ(sprites + 2 + 2 + 1, PG::GetSpriteFreeCount());
    EXPECT_EQ(blocks + 3, PG::GetCcbFreeCount());
}

TEST_F(MtShotTest, AnEmptyControlBlockPoolStopsOnPCcb) {
    std::vector<PG::Ccb*> taken;
    while (PG::Ccb* ccb = PG::GetCcbPool()->Alloc()) taken.push_back(ccb);
    const int tasks = PG::GetTaskFreeCount();
    EXPECT_STOP(CreateMtShotA(0, 10, 1, 10, 0.2f, 0, 0, 1.0f), "pCcb");
    EXPECT_STOP(CreateMtShotB(1, 10, 1, 10, 0.2f, 0, 0, 1.0f), "pCcb");
    EXPECT_STOP(CreateMtShotC(0, 10, 1, 10, 2.0f), "pCcb");
    EXPECT_STOP(SpawnShotRingA({10, 0, 10}, 1.0f, 4), "pCcb");
    // The stop comes before any task is taken from the task pool.
    EXPECT_EQ(tasks, PG::GetTaskFreeCount()) << "no task made";
    // Returns the blocks so later tests start with a full pool.
    for (PG::Ccb* ccb : taken) PG::GetCcbPool()->Free(ccb);
}

}  // namespace
