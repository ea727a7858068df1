// Giant: the three spheres and the answers (the head for MsgGetPosition, the body for MsgHitTest),
// a model lacking a bone, the states in their table's order (idle stamps, the chase's step latch,
// speed and ways out, wander in shadow mode, the lift from the stomp sphere's latch, the carry
// point, carry and throw, recover), the damage test, the knock-back by grade, and the fatal
// knock-down with its screen shake and the blinking death.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mons_lurker_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "system/resource/model_slots.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_giant.h"
#include "xgy/xservice.h"

namespace {

using namespace giant;

// The test model's bones (rest positions under the root, model space: the model faces -z).
constexpr Vector3 kHeadBone{0.0f, 2.0f, -1.0f};
// With kRightBone, the hands' midpoint is (0, 1.25, 0) in model space, which the carry point test
// below turns into the load's height of 0.75.
constexpr Vector3 kLeftBone{0.5f, 1.0f, 0.0f};
constexpr Vector3 kRightBone{-0.5f, 1.5f, 0.0f};
// Root plus the three named bones; each motion file also gets one track per bone.
constexpr int kBones = 4;

::testing::AssertionResult Same(Vector3 a, Vector3 b) {
    // Each axis is checked on its own within 1e-4, not the distance between the points.
    if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f)
        return ::testing::AssertionSuccess();
    // The failure message prints both points, so a loop's case label can be streamed after it.
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// A heavy (or light) liftable stand-in: a category-2 sphere, the lift orders recorded.
struct FakeLoad {
    // Registered as a game object so DeleteGameObject can end it like any world object.
    GameObjectEntry entry;
    SpaceEntry sphere;
    Handle hTask;
    // Returned for MsgGetFlags; 1 is the heavy case here, and the "light object" case sets 0.
    int flags = 1;
    // lifts counts MsgLift orders, done counts MsgLiftDone orders.
    int lifts = 0, done = 0;
    // Every MsgSetPosition point in arrival order, so the last one is where the carry left it.
    std::vector<Vector3> points;
    std::vector<ThrowParam> throws;

    // The task's parameter is this object, so it must outlive the task; Gone and the destructor
    // see to that.
    explicit FakeLoad(Vector3 p) {
        hTask = PG::CreateTask(&Proc, 8, this);
        RegisterGameObject(entry, hTask);
        // Category 2 sphere raised 0.7 above the given point with radius 1.4; a load at z 16 is
        // centred at (10, 0.7, 16).
        sphere.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 2, hTask, p.x, p.y + 0.7f, p.z, 1.4f);
    }
    ~FakeLoad() { Gone(); }
    // Each step is guarded, so a second call, or one after the task was already killed by
    // MsgDelete, does nothing.
    void Gone() {
        if (sphere.pSpace != nullptr) sphere.Detach();
        if (PG::EnableTaskHandle(hTask)) DeleteGameObject(entry);
    }
    static Param Proc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        auto* load = static_cast<FakeLoad*>(PG::GetTaskParam(self));
        const Param type = message.GetType();
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* q = MsgHitTest.FromParam(message);
            // Answers 1 only for a point within 1.5 of the sphere's centre, the rule the Giant's
            // lift probe meets.
            return q != nullptr && Length3(Vector3{q->x, q->y, q->z} - load->sphere.GetPosition()) < 1.5f ? 1 : 0;
        }
        // Every probe is answered yes, so only flags, distance and the latch decide a lift.
        if (type == MsgLiftProbe.GetId()) return 1;
        if (type == MsgGetFlags.GetId()) return load->flags;
        if (type == MsgLift.GetId()) ++load->lifts;
        if (type == MsgLiftDone.GetId()) ++load->done;
        if (type == MsgSetPosition.GetId()) load->points.push_back(*MsgSetPosition.FromParam(message));
        if (type == MsgThrow.GetId()) load->throws.push_back(*MsgThrow.FromParam(message));
        // MsgDelete kills its own task, which is why Gone checks the handle before deleting again.
        if (type == MsgDelete.GetId()) PG::KillTask(self);
        return 0;
    }
};

class GiantTest : public LurkerTest {
protected:
    // The stamps raise debris, drawn from mesh file 11.
    void SetUp() override {
        // The base SetUp runs first so the folder and slots exist before the mesh is written and
        // loaded.
        LurkerTest::SetUp();
        WriteMesh("common/object.mgy", 20);
        ASSERT_EQ(1, LoadMeshFileSlot(11, "common/object.mgy"));
    }
    void TearDown() override {
        // The Giant's doc is released before the base teardown, the same order the monster fixture
        // uses for its kinds.
        giant::Kind::ReleaseDoc();
        LurkerTest::TearDown();
    }
    // The set from the small test model with four bones (root, "Head", "LeftHand", "RightHand";
    // `renamed` takes that bone's name away) and motions of 40, 50 and 100 frames.
    void LoadGiantSet(const char* renamed = nullptr) {
        const std::string base = "mons/Giant/Giant00";
        WriteModel(base);
        const Vector3 rest[kBones] = {{}, kHeadBone, kLeftBone, kRightBone};
        const char* names[kBones] = {"root", "Head", "LeftHand", "RightHand"};
        // Looping by reference to the pointer lets the assignment replace the array entry itself.
        for (const char*& name : names)
            if (renamed != nullptr && std::strcmp(name, renamed) == 0) name = "Other";
        // The renamed bone still exists as "Other", so only the lookup by name fails, not the bone
        // count.
        WriteRootedBones(base, names, rest, kBones);
        const int lengths[] = {40, 50, 100};
        const char* files[] = {"mons/Giant/Giant00.kgy", "mons/Giant/Giant01.kgy", "mons/Giant/Giant02.kgy"};
        // Three motions of 40, 50 and 100 frames; each track has two keys, the second at the
        // motion's length.
        for (int m = 0; m < 3; ++m) {
            KeyFile keys;
            CreateKeyFile(keys, kBones, lengths[m], scratch);
            for (int t = 0; t < kBones; ++t) {
                keys.pTracks[t].Create(2, scratch);
                keys.pTracks[t].Get(1)->time = static_cast<float>(lengths[m]);
                for (int k = 0; k < 2; ++k) {
                    keys.pTracks[t].Get(k)->scale = {1, 1, 1};
                    // Both keys hold the rest position with unit scale, so every frame of every
                    // motion poses the model at rest.
                    keys.pTracks[t].Get(k)->translation = rest[t];
                }
            }
            folder.Write(files[m], Bytes(EncodeKeyFile(keys)));
            ReleaseKeyFile(keys, scratch);
        }
        // ASSERT here only leaves this helper; callers go on even if the doc failed.
        ASSERT_EQ(1, Run("@GIANT DOC CREATE"));
    }
    giant::Work& PlaceGiant(float x = 10.0f, float z = 12.0f) {
        // The Giant is always named GIANT and placed on the ground at y 0.
        return View<giant::Kind>("@GIANT", "GIANT", std::to_string(x) + " 0 " + std::to_string(z));
    }
    // A state entered at once (its entry runs now).
    static void Enter(giant::Work& w, TaskProc state) { PG::ChangeTaskProcess(w.hAI, state); }
    // One frame with the body's latches (attributes on; categories on, new ones fresh), the
    // stomp's categories and the head's fresh categories.
    void Frame(giant::Work& w, std::uint32_t bodyAttr, std::uint32_t bodyCats = 0, std::uint32_t stompCats = 0,
               std::uint32_t headFresh = 0, std::uint32_t headAttr = 0, std::uint32_t bodyFresh = 0) {
        // The body's on categories include the fresh ones, so a fresh category is never latched as
        // new without being on.
        Latch(w.cSphere, bodyAttr, bodyCats | bodyFresh, bodyFresh);
        // The stomp sphere gets categories only, with no attributes.
        Latch(w.cStomp, 0, stompCats);
        Latch(w.cHead, headAttr, headFresh, headFresh);
        Frames(1);
    }
    // Frames with the camera's wide sphere on the body (the model shown and posed) until the AI
    // leaves `state`; the frames run, -1 when it stays `limit` frames.
    int FramesIn(giant::Work& w, TaskProc state, int limit, std::uint32_t bodyAttr = ATTR_WIDE_VIEW) {
        for (int n = 1; n <= limit; ++n) {
            // Each frame keeps the wide-view attribute on the body so the model stays posed.
            Frame(w, bodyAttr);
            // The frame that leaves the state is counted, so a state left in the 51st frame
            // returns 51.
            if (AiState(w.hAI) != state) return n;
        }
        return -1;
    }
    // The model-space point through the Giant's sprite.
    static Vector3 World(const giant::Work& w, Vector3 p) { return TransformCoord(p, w.pSprite->rec.world.matrix); }
};

TEST_F(GiantTest, ViewMakesBodyStompAndHeadSpheresAndAnswersWithTheHeadAndTheBody) {
    LoadGiantSet();
    giant::Work& w = PlaceGiant();
    const struct {
        const SpaceEntry* sphere;
        int category;
        float radius;
        std::uint32_t attribute;
    } spheres[] = {{&w.cSphere, 4, 2.5f, 3}, {&w.cStomp, 5, 3.0f, 3}, {&w.cHead, 7, 1.0f, 0}};
    for (const auto& s : spheres) {
        EXPECT_EQ(s.category, s.sphere->nCategory);
        EXPECT_FLOAT_EQ(s.radius, s.sphere->sphere.radius);
        EXPECT_EQ(s.attribute, s.sphere->dwAttribute);
        // Before any frame, all three spheres sit at the placement point.
        EXPECT_TRUE(Same({10.0f, 0.0f, 12.0f}, s.sphere->GetPosition()));
    }
    EXPECT_EQ(12, w.nHitPoints);
    EXPECT_EQ(&IdleProc, AiState(w.hAI));
    EXPECT_EQ(6, RESTCB::GetTask(w.hAI)->priority);
    EXPECT_EQ(5, RESTCB::GetTask(w.hFlash)->priority);
    EXPECT_EQ(1, w.nHead);
    EXPECT_EQ(2, w.nLeftHand);
    EXPECT_EQ(3, w.nRightHand);
    // The marker is drawn as every common marker model is: shown, alpha 128, radius 0.2.
    ASSERT_NE(nullptr, w.cMarker.pSprite);
    EXPECT_EQ(0u, w.cMarker.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_EQ(128, w.cMarker.pSprite->rec.alpha);
    EXPECT_FLOAT_EQ(0.2f, w.cMarker.fScale);

    // One frame in the wide view sphere poses it: the head sphere goes to the "Head" bone through
    // the sprite's matrix (the half turn puts it on the +z side at yaw 0).
    Frame(w, ATTR_WIDE_VIEW);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    const Vector3 head = w.cHead.GetPosition();
    EXPECT_NEAR(10.0f, head.x, 1e-4f);
    EXPECT_NEAR(2.0f, head.y, 1e-4f);
    // Head bone (0, 2, -1) under the half turn becomes (0, 2, +1), so from (10, 0, 12) the head is
    // at (10, 2, 13).
    EXPECT_NEAR(13.0f, head.z, 1e-4f);
    const Handle hMain = Task("GIANT");
    const Vector3* answer = MsgGetPosition.Send(hMain, Handle());
    ASSERT_NE(nullptr, answer);
    EXPECT_TRUE(Same(head, *answer)) << "the camera locks on to the head";
    // feet is about 1.58 from the body centre (10, 0, 12), inside radius 2.5; onHead is about 3.07
    // away, outside it, yet only 0.9 from the head.
    const HitTestParam feet{0, 10.0f, 0.5f, 13.5f}, onHead{0, 10.0f, 2.9f, 13.0f};
    EXPECT_EQ(1, MsgHitTest.Send(hMain, &feet, Handle()));
    EXPECT_EQ(0, MsgHitTest.Send(hMain, &onHead, Handle())) << "the body sphere answers, not the head";
    // Outside the wide sphere it is hidden.
    Frame(w, MONS_ATTR_DRAWN);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);

    // Released, its three spheres leave the space (the hit pass of the next frames meets none of
    // its freed entries).
    DeleteGameObject(w.entry);
    EXPECT_FALSE(PG::EnableTaskHandle(hMain));
    // Two frames run after the delete so the hit pass would meet any entry left in the space.
    Frames(2);
}

TEST_F(GiantTest, AModelLackingAnyOfItsThreeBonesIsReportedAndMakesNoGiant) {
    for (const char* bone : {"Head", "LeftHand", "RightHand"}) {
        LoadGiantSet(bone);
        // MissingBone names the first lookup that failed in the loaded doc.
        EXPECT_STREQ(bone, MissingBone(Kind::doc));
        EXPECT_EQ(0, Run("@GIANT VIEW GIANT 10 0 12")) << bone;
        EXPECT_TRUE(Task("GIANT").IsNull()) << bone;
        // The doc is released each round so the next LoadGiantSet creates it anew with the next
        // bone renamed.
        giant::Kind::ReleaseDoc();
    }
}

TEST_F(GiantTest, IdleStampsEveryFifteenFramesOnlyInsideTheNearSphereThenChasesAfterSixty) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 30.0f});
    for (const bool near : {true, false}) {
        giant::Work& w = PlaceGiant();
        PlayedSounds sounds;
        std::vector<int> stamps;
        for (int n = 1; n <= 60; ++n) {
            // The near attribute is the only difference between the two rounds.
            Frame(w, ATTR_WIDE_VIEW | (near ? MONS_ATTR_NEAR_VIEW : 0u));
            if (!sounds.Take().empty()) stamps.push_back(n);
        }
        EXPECT_EQ((near ? std::vector<int>{15, 30, 45, 60} : std::vector<int>{}), stamps);
        // After a stamp the stomp sphere's category is 10; idle leaves it there, and without
        // stamps it stays 5.
        EXPECT_EQ(near ? 10 : 5, w.cStomp.nCategory) << "idle never sets it back";
        EXPECT_EQ(&IdleProc, AiState(w.hAI));
        // The 61st frame leaves idle for the chase, heading at 0.02 a frame.
        Frame(w, ATTR_WIDE_VIEW);
        EXPECT_EQ(&ChaseProc, AiState(w.hAI));
        EXPECT_NEAR(0.02f, Length3(w.vDir), 1e-6f);
        DeleteGameObject(w.entry);
    }
}

TEST_F(GiantTest, ChaseStampsOnceACycleOnTheStepLatchsRisingEdgeAndWalksTowardsTheHero) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    for (const bool fast : {false, true}) {
        giant::Work& w = PlaceGiant();
        Enter(w, &ChaseProc);
        PlayedSounds sounds;
        std::vector<int> stamps;
        // The drawn attribute together with the view category doubles the pace from 0.02 to 0.04.
        const std::uint32_t attr = ATTR_WIDE_VIEW | (fast ? MONS_ATTR_DRAWN : 0u);
        const std::uint32_t cats = fast ? MONS_HIT_VIEW : 0u;
        for (int n = 1; n <= 80 && AiState(w.hAI) == &ChaseProc; ++n) {
            const float z = w.vPos.z;
            Frame(w, attr, cats);
            EXPECT_NEAR(fast ? 0.04f : 0.02f, w.vPos.z - z, 1e-5f) << n;
            // A quake sound marks a stamp; that frame alone the stomp sphere is category 10.
            if (sounds.Count(SOUND_QUAKE) > 0) {
                stamps.push_back(n);
                EXPECT_EQ(10, w.cStomp.nCategory);
            } else {
                EXPECT_EQ(5, w.cStomp.nCategory) << "back to 5 each chase frame";
            }
            // Emptied each frame so the next frame's count is its own.
            sounds.Take();
        }
        // Single precision: 25 steps of 0.02 pass 0.5, and 25 steps of 0.04 pass 1.0.
        EXPECT_EQ((fast ? std::vector<int>{13, 38, 63} : std::vector<int>{25, 76}), stamps);
        EXPECT_FLOAT_EQ(10.0f, w.vPos.x);
        EXPECT_FLOAT_EQ(0.0f, w.vPos.y);
        // Unlike in wander, the stomp sphere follows the body during the chase.
        EXPECT_TRUE(Same(w.vPos, w.cStomp.GetPosition()));
        EXPECT_TRUE(Same(w.cHead.GetPosition(), w.cMarker.vPos)) << "the marker follows the head";
        DeleteGameObject(w.entry);
    }
}

TEST_F(GiantTest, TheChaseGivesWayToWanderIdleOrTheKnockDown) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    struct Case {
        const char* what;
        int heroFlags;
        std::uint32_t bodyAttr, bodyCats, headFresh;
        int frames;
        TaskProc next;
    } cases[] = {
        {"shadow mode", 4, 0, 0, 0, 1, &WanderProc},
        {"a view sphere, not the 7.0", 0, 0, MONS_HIT_VIEW, 0, 1, &WanderProc},
        {"touching the hero", 0, 0, MONS_HIT_HERO, 0, 1, &IdleProc},
        {"a blow on the head", 0, 0, 0, MONS_HIT_STRIKE, 1, &KnockDownProc},
        {"ninety frames", 0, 0, 0, 0, 91, &IdleProc},
    };
    for (const Case& c : cases) {
        giant::Work& w = PlaceGiant();
        Enter(w, &ChaseProc);
        hero.flags = c.heroFlags;
        // No attributes in the lead-in frames; for ninety frames that is 90 quiet frames before
        // the deciding 91st.
        for (int n = 1; n < c.frames; ++n) Frame(w, 0);
        ASSERT_EQ(&ChaseProc, AiState(w.hAI)) << c.what;
        const Vector3 before = w.vPos;
        Frame(w, c.bodyAttr, c.bodyCats, 0, c.headFresh);
        EXPECT_EQ(c.next, AiState(w.hAI)) << c.what;
        // The frame that leaves the chase takes no step.
        EXPECT_TRUE(Same(before, w.vPos)) << c.what << ": no step that frame";
        EXPECT_EQ(5, w.cStomp.nCategory) << c.what;
        DeleteGameObject(w.entry);
        // The hero's flags are reset so the next case starts from a plain hero.
        hero.flags = 0;
    }
}

TEST_F(GiantTest, InShadowModeItWandersAndTurnsEveryThirtyFramesAndReturnsOnlyWithoutIt) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    // Shadow mode is set before placing, so it holds from the first wander frame.
    hero.flags = HERO_SHADOW;
    giant::Work& w = PlaceGiant();
    Enter(w, &WanderProc);
    for (int n = 1; n <= 120; ++n) {
        Frame(w, ATTR_WIDE_VIEW | MONS_ATTR_DRAWN, MONS_HIT_VIEW);
        ASSERT_EQ(&WanderProc, AiState(w.hAI)) << n;
        if (n == 30) { EXPECT_NEAR(0.05f, Length3(w.vDir), 1e-6f) << "a new way at 0.05"; }
    }
    EXPECT_TRUE(Same(w.vPos, w.cSphere.GetPosition()));
    // While wandering the stomp sphere stays at the placement point (10, 0, 12).
    EXPECT_TRUE(Same({10.0f, 0.0f, 12.0f}, w.cStomp.GetPosition())) << "the stomp sphere stays while wandering";
    hero.flags = 0;
    // The first frame without shadow mode goes back to the chase.
    Frame(w, ATTR_WIDE_VIEW | MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_EQ(&ChaseProc, AiState(w.hAI));
}

TEST_F(GiantTest, OnlyAHeavyLiftableHoldingThePointFourAheadAndTouchingTheStompSphereIsLifted) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    struct Case {
        const char* what;
        float ahead;
        int flags;
        bool onStomp;  // category 2 in the stomp sphere's latch, else in the body's
        bool lifted;
    } cases[] = {
        {"a rock four ahead", 4.0f, 1, true, true},
        {"a light object", 4.0f, 0, true, false},
        {"six ahead", 6.0f, 1, true, false},
        {"category 2 on the body's latch only (never paired)", 4.0f, 1, false, false},
    };
    for (const Case& c : cases) {
        giant::Work& w = PlaceGiant();
        Enter(w, &ChaseProc);
        // Heading along +z, so "ahead" means larger z; the load sits at 12 plus the case's
        // distance.
        w.vDir = {0.0f, 0.0f, 0.02f};
        FakeLoad load({10.0f, 0.0f, 12.0f + c.ahead});
        load.flags = c.flags;
        // The liftable category goes either on the stomp's latch or on the body's, never both.
        Frame(w, 0, c.onStomp ? 0u : HIT_LIFTABLE, c.onStomp ? HIT_LIFTABLE : 0u);
        EXPECT_EQ(c.lifted ? &LiftProc : &ChaseProc, AiState(w.hAI)) << c.what;
        EXPECT_EQ(c.lifted ? load.hTask : Handle(), w.hHeld) << c.what;
        EXPECT_EQ(c.lifted ? 1 : 0, load.lifts) << c.what;
        if (c.lifted) {
            // The probe point is four ahead of (10, 0, 12) at height 0.5: (10, 0.5, 16).
            EXPECT_TRUE(Same({10.0f, 0.5f, 16.0f}, w.cMarker.vPos)) << c.what << ": the marker at the probe point";
        }
        DeleteGameObject(w.entry);
    }
}

TEST_F(GiantTest, LiftCarryAndThrowTheRockAtTheHeroThenRecoverAndWander) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 32.0f});
    giant::Work& w = PlaceGiant();
    FakeLoad load({10.0f, 0.0f, 16.0f});
    // The held handle is set before entering, so the lift's entry sends the one MsgLift checked
    // next.
    w.hHeld = load.hTask;
    Enter(w, &LiftProc);
    ASSERT_EQ(1, load.lifts);
    EXPECT_EQ(51, FramesIn(w, &LiftProc, 60)) << "phase steps of 0.01 past frame 50 of 100";
    EXPECT_EQ(&CarryProc, AiState(w.hAI));
    EXPECT_EQ(1, load.done);
    // Sent from past frame 20 on (the 20th step of 0.01 passes 0.2 in single precision) to the
    // 50th: the hands' midpoint through the sprite, 1.0 ahead, 0.5 lower.
    EXPECT_EQ(31u, load.points.size());
    const Vector3 hands = World(w, (kLeftBone + kRightBone) * 0.5f);
    const Vector3 expected{hands.x, hands.y - 0.5f, hands.z + 1.0f};
    ASSERT_FALSE(load.points.empty());
    EXPECT_NEAR(expected.x, load.points.back().x, 1e-4f);
    EXPECT_NEAR(1.25f - 0.5f, load.points.back().y, 1e-4f);
    // The hands' midpoint has model z 0, which the sprite puts at 12, then 1.0 ahead gives 13.
    EXPECT_NEAR(12.0f + 1.0f, load.points.back().z, 1e-4f);
    EXPECT_TRUE(Same(expected, CarryPoint(w)));

    load.points.clear();
    EXPECT_EQ(31, FramesIn(w, &CarryProc, 40));
    EXPECT_EQ(30u, load.points.size()) << "carried 30 frames, the 31st ends it";
    // The hero at z 32 and the Giant at z 12 are 20 apart; 20 times 0.01 gives 0.2.
    EXPECT_FLOAT_EQ(20.0f * 0.01f, w.fStrength) << "the hero 20 away";
    EXPECT_EQ(&ThrowProc, AiState(w.hAI));
    const int thrown = FramesIn(w, &ThrowProc, 30);
    EXPECT_EQ(14, thrown) << "phase 0.5 to 1.0 in steps of 0.04, thrown the frame after";
    ASSERT_EQ(1u, load.throws.size());
    // The throw heads straight at the hero along +z.
    EXPECT_FLOAT_EQ(1.0f, load.throws[0].z);
    EXPECT_FLOAT_EQ(0.2f, load.throws[0].strength);
    EXPECT_TRUE(w.hHeld.IsNull());
    EXPECT_EQ(&RecoverProc, AiState(w.hAI));
    EXPECT_EQ(91, FramesIn(w, &RecoverProc, 100));
    EXPECT_EQ(&WanderProc, AiState(w.hAI));
    const Vector3 from = w.vPos;
    Frame(w, ATTR_WIDE_VIEW);
    // One wander frame moves it 0.05 along the heading kept from the carry.
    EXPECT_NEAR(0.05f, Length3(w.vPos - from), 1e-5f) << "the carry's unit heading walked at the wander's pace";
}

TEST_F(GiantTest, StruckWhileCarryingOrThrowingItThrowsAtOnceAndFalls) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 32.0f});
    for (TaskProc state : {&CarryProc, &ThrowProc}) {
        giant::Work& w = PlaceGiant();
        FakeLoad load({10.0f, 0.0f, 16.0f});
        w.hHeld = load.hTask;
        // A throw already at half phase with strength 0.15, so the throw state's own value can be
        // told from the carry's.
        w.fPhase = 0.5f;
        w.fStrength = 0.15f;
        Enter(w, state);
        Frame(w, ATTR_WIDE_VIEW);
        Frame(w, ATTR_WIDE_VIEW, 0, 0, MONS_HIT_STRIKE);
        EXPECT_EQ(&KnockDownProc, AiState(w.hAI));
        ASSERT_EQ(1u, load.throws.size());
        // Struck while carrying it throws at 0.2, the hero 20 away; struck while throwing it keeps
        // the preset 0.15.
        EXPECT_FLOAT_EQ(state == &CarryProc ? 0.2f : 0.15f, load.throws[0].strength);
        EXPECT_TRUE(w.hHeld.IsNull());
        DeleteGameObject(w.entry);
    }
}

TEST_F(GiantTest, AHeldObjectThatIsGoneEndsTheHoldAndTheGiantRecovers) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 32.0f});
    for (TaskProc state : {&LiftProc, &CarryProc, &ThrowProc}) {
        giant::Work& w = PlaceGiant();
        auto load = std::make_unique<FakeLoad>(Vector3{10.0f, 0.0f, 16.0f});
        w.hHeld = load->hTask;
        Enter(w, state);
        Frame(w, ATTR_WIDE_VIEW);
        // Destroying the load runs Gone, so by the next frame the held handle points to nothing.
        load.reset();
        Frame(w, ATTR_WIDE_VIEW);
        EXPECT_EQ(&RecoverProc, AiState(w.hAI));
        EXPECT_TRUE(w.hHeld.IsNull());
        DeleteGameObject(w.entry);
    }
    // A carried object that tells it is gone does the same.
    giant::Work& w = PlaceGiant();
    FakeLoad load({10.0f, 0.0f, 16.0f});
    w.hHeld = load.hTask;
    Enter(w, &CarryProc);
    // The message acts at once; no frame runs before the checks.
    MsgHeldLost.Send(Task("GIANT"), load.hTask);
    EXPECT_EQ(&RecoverProc, AiState(w.hAI));
    EXPECT_TRUE(w.hHeld.IsNull());
}

TEST_F(GiantTest, OnlyTheHeadIsStruckABodyBlowClangsAndCostsNothing) {
    LoadGiantSet();
    giant::Work& w = PlaceGiant();
    struct Case {
        const char* what;
        std::uint32_t headFresh, headAttr, bodyFresh, bodyAttr;
        int struck, clangs;
    } cases[] = {
        {"a sword on the head", 0x200, 0, 0, 0, 1, 0},
        {"a blast on the head", 0x800, 0, 0, 0, 1, 0},
        {"a flip landing on the head", MONS_HIT_HERO, MONS_ATTR_FLIP, 0, 0, 1, 0},
        {"the hero walking into the head", MONS_HIT_HERO, 0, 0, 0, 0, 0},
        {"a sword on the body", 0, 0, 0x200, 0, 0, 1},
        {"a flip landing on the body", 0, 0, MONS_HIT_HERO, MONS_ATTR_FLIP, 0, 1},
        {"both", 0x200, 0, 0x200, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The latches are set directly and IsStruck is called without a frame, so nothing else
        // moves the state.
        Latch(w.cHead, c.headAttr, c.headFresh, c.headFresh);
        Latch(w.cSphere, c.bodyAttr, c.bodyFresh, c.bodyFresh);
        PlayedSounds sounds;
        // Per the cases, a struck head wins: "both" counts as struck with no clang.
        EXPECT_EQ(c.struck, IsStruck(w)) << c.what;
        EXPECT_EQ(c.clangs, sounds.Count(26)) << c.what;
    }
    // In the idle state a body blow leaves the hit points alone.
    Frame(w, ATTR_WIDE_VIEW, 0, 0, 0, 0, 0x200);
    EXPECT_EQ(&IdleProc, AiState(w.hAI));
    EXPECT_EQ(12, w.nHitPoints);
}

TEST_F(GiantTest, AHeadBlowCostsByItsGradeAndKnocksItBackWithoutTheFlash) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    const struct {
        std::uint32_t grade;
        int cost;
    } cases[] = {{HIT_GRADE_BLAST, 5}, {HIT_GRADE_STRONG, 3}, {0, 1}};
    for (const auto& c : cases) {
        giant::Work& w = PlaceGiant();
        PlayedSounds sounds;
        // The grade rides in the head's attributes; blast costs 5, strong 3 and none 1.
        Frame(w, ATTR_WIDE_VIEW, 0, 0, MONS_HIT_STRIKE, c.grade);
        EXPECT_EQ(&KnockDownProc, AiState(w.hAI));
        EXPECT_EQ(12 - c.cost, w.nHitPoints);
        EXPECT_EQ(1, sounds.Count(24));
        EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash)) << "the flash is for the fatal hit only";
        // Phase steps of 0.02 past frame 10 of 50: up again in the 11th frame, to chase or idle;
        // no blow counts meanwhile.
        int frames = 0;
        // Every knocked-down frame carries another blast-grade blow, which the unchanged hit
        // points show was ignored.
        for (; frames < 20 && AiState(w.hAI) == &KnockDownProc; ++frames)
            Frame(w, ATTR_WIDE_VIEW, 0, 0, MONS_HIT_STRIKE, HIT_GRADE_BLAST);
        EXPECT_EQ(11, frames);
        EXPECT_TRUE(AiState(w.hAI) == &ChaseProc || AiState(w.hAI) == &IdleProc);
        EXPECT_EQ(12 - c.cost, w.nHitPoints);
        DeleteGameObject(w.entry);
    }
}

TEST_F(GiantTest, TheFatalHitFallsFiftyOneFramesShakesTheScreenAndBlinksFromThirtyOneToSixty) {
    LoadGiantSet();
    FlaggedHero hero({10.0f, 0.0f, 40.0f});
    giant::Work& w = PlaceGiant();
    const Handle hMain = Task("GIANT");
    // One hit point, so any blow is fatal.
    w.nHitPoints = 1;
    // Cleared so only the codes this fall sends are compared.
    FakeOverlayCodes().clear();
    PlayedSounds sounds;
    Frame(w, ATTR_WIDE_VIEW, 0, 0, MONS_HIT_STRIKE);
    ASSERT_EQ(&KnockDownProc, AiState(w.hAI));
    EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash));
    // The flash's colour on the sprite is set in the same frame as the blow.
    EXPECT_EQ(0xDCFF0000u, w.pSprite->rec.colour);
    EXPECT_EQ(51, FramesIn(w, &KnockDownProc, 60)) << "51 steps of 0.02 in single precision";
    EXPECT_EQ(&DeathProc, AiState(w.hAI));
    EXPECT_EQ(std::vector<int>{SCREEN_SHAKE_SHORT}, FakeOverlayCodes());
    EXPECT_EQ(10, w.cStomp.nCategory);
    EXPECT_EQ(31, w.nCount) << "the count the flash left";
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    // By the death state the flash has ended and turned the colour off again.
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
    // Emptied so the later check sees only sounds from the blinking death.
    sounds.Take();

    std::vector<int> blinks;
    int frames = 0;
    while (PG::EnableTaskHandle(hMain) && frames < 40) {
        // The hidden bit is read before the frame and compared after it to catch a toggle.
        const std::uint32_t hidden = w.pSprite->rec.attribute & ATR_HIDE;
        Frame(w, ATTR_WIDE_VIEW, 0, 0, MONS_HIT_STRIKE);
        ++frames;
        // The task is checked again since the work record is gone once the main task ends.
        if (PG::EnableTaskHandle(hMain) && (w.pSprite->rec.attribute & ATR_HIDE) != hidden) blinks.push_back(w.nCount);
    }
    EXPECT_EQ(29, frames) << "counts 32 to 60";
    // The visibility toggles every fourth count from 32 to 56.
    EXPECT_EQ((std::vector<int>{32, 36, 40, 44, 48, 52, 56}), blinks);
    EXPECT_EQ(std::vector<int>{27}, sounds.Take());
    // After the last count the main task has ended and its name is no longer found.
    EXPECT_TRUE(Task("GIANT").IsNull());
}

}  // namespace
