// The master task's frame: the event sphere the hero stands in, the field items he touches and the
// examine mark pulsing over what is ahead.
#include "task/game/objpchar/pchar_task.h"

#include <gtest/gtest.h>

#include "pchar_fixture.h"
#include "task/game/effect_fixture.h"
#include "spacesystem/spaceentry.h"

namespace {

// This is the state shared by the test sphere's task: its space entry, the flags it reports, and
// how often and by whom it was collected.
struct Sphere6 {
    SpaceEntry entry;
    std::uint32_t flags = 0;
    int collected = 0;
    Handle collector;
};
// This is a global because SphereProc receives only its own handle and reads all of its state from
// here.
Sphere6 g_sphere;

// The handler answers a hit test by whether the point lies inside the sphere, and a label request
// with "*touch". It answers a flags request with g_sphere.flags. A collect message is counted and
// its second parameter stored as the collector. Every path returns 0 except the hit test, label
// and flags answers.
Param SphereProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* p = MsgHitTest.FromParam(message);
        return g_sphere.entry.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
    }
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam("*touch");
    if (type == MsgGetFlags.GetId()) return static_cast<Param>(g_sphere.flags);
    if (type == MsgCollect.GetId()) {
        ++g_sphere.collected;
        g_sphere.collector = message.GetParam2();
    }
    return 0;
}

// SetUp takes the labels once to clear out any already recorded, so each test sees only the labels
// it caused.
class MasterTaskTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        GetGameRun().SetWaterLevel(-5);
        PlaceStanding(40, 40);
        TakeLabels();
    }
    // The sphere is detached only if it is still attached, so a test that stops early does not
    // leave it in the space system.
    void TearDown() override {
        if (g_sphere.entry.pSpace != nullptr) g_sphere.entry.Detach();
        PlayerTest::TearDown();
    }
    // The sphere has radius 1 and is centred on the hero's spot at (40, 0, 40), so he stands
    // inside it from the first frame. Each call creates a new task for it.
    void Put(int category, std::uint32_t flags) {
        g_sphere.flags = flags;
        g_sphere.collected = 0;
        const Handle h = PG::CreateTask(&SphereProc, 14, nullptr);
        g_sphere.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), category, h, 40, 0, 40, 1.0f);
    }
};

// Flags 0 and 1 run the label, while 2, 4 and the high bit do not. A run must show up both as
// "*touch" being the first label taken and as bit 2 of lflg, which is cleared before each case.
TEST_F(MasterTaskTest, AnEventSphereRunsItsLabelUnlessItWaitsOrIsOff) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool runs;
    } cases[] = {
        {"plain: at once", 0, true},
        {"as a script task", 1, true},
        {"waiting for a run press", 2, false},
        {"waiting for the hero to fall asleep", 4, false},
        {"off", 0x80000000u, false},
    };
    for (const Case& c : cases) {
        GetGameRun().lflg = 0;
        Put(6, c.flags);
        Frames(1);
        // Detaching after a single frame keeps the sphere from being touched again while the
        // script-task case waits for its label.
        g_sphere.entry.Detach();
        Frames(3);  // a script task's label runs in the frames after
        const std::vector<std::string> labels = TakeLabels();
        EXPECT_EQ(c.runs, !labels.empty() && labels.front() == "*touch") << c.what;
        EXPECT_EQ(c.runs, (GetGameRun().lflg & 2u) != 0) << c.what;
    }
}

// A category-8 sphere under his feet is collected once in one frame, and the collector passed is
// the hero's own handle.
TEST_F(MasterTaskTest, FieldItemsUnderTheFeetAreCollectedByTheHero) {
    Put(8, 0);
    Frames(1);
    EXPECT_EQ(1, g_sphere.collected);
    EXPECT_EQ(Hero(), g_sphere.collector);
}

// The newest game object when it is a mark made this frame, else the null handle.
Handle NewMark() {
    const Handle h = NewestGameObject();
    // The process is checked first, so the mark's work is only read from an object that really is
    // a mark.
    if (h.IsNull() || ProcessOf(h) != &MarkTaskProc || EffectWorkOf<MarkWork>(h)->nCount != 0) return Handle();
    return h;
}

// The hero stands at (40, 40), and the object sits 0.35 ahead in z with radius 0.3. Each mark is
// type 1, placed at the object's x and z, and raised 1.25 above its 0.1 height, giving y 1.35.
TEST_F(MasterTaskTest, TheExamineMarkPulsesOverWhatIsAheadEveryThirtyFrames) {
    struct Case {
        const char* what;
        int category;
    } cases[] = {{"an examinable object", 1}, {"a liftable object", 2}};
    for (const Case& c : cases) {
        const Handle h = PG::CreateTask(&SphereProc, 14, nullptr);
        g_sphere.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), c.category, h, 40.1f, 0.1f, 40.35f, 0.3f);
        std::vector<int> marks;
        for (int frame = 1; frame <= 75; ++frame) {
            Frames(1);
            const Handle mark = NewMark();
            if (mark.IsNull()) continue;
            marks.push_back(frame);
            const MarkWork& w = *EffectWorkOf<MarkWork>(mark);
            EXPECT_EQ(1, w.nType) << c.what;
            const Matrix4& m = w.pSprite->rec.world.matrix;
            EXPECT_NEAR(40.1f, m.m[3][0], 1e-4f) << c.what;
            EXPECT_NEAR(0.1f + 1.25f, m.m[3][1], 1e-4f) << c.what << ": raised over the object";
            EXPECT_NEAR(40.35f, m.m[3][2], 1e-4f) << c.what;
        }
        // The first on the frame it is found, then every thirty frames while it stays ahead.
        ASSERT_GE(marks.size(), 3u) << c.what;
        // Only the last two gaps are checked. Three marks at f, f + 30 and f + 60 fit into 75
        // frames as long as the first is found by frame 15.
        EXPECT_EQ(30, marks[marks.size() - 1] - marks[marks.size() - 2]) << c.what;
        EXPECT_EQ(30, marks[marks.size() - 2] - marks[marks.size() - 3]) << c.what;
        g_sphere.entry.Detach();
        // One frame is let pass after detaching, so a mark made in that frame is not counted as
        // coming after.
        Frames(1);
        int after = 0;
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1);
            if (!NewMark().IsNull()) ++after;
        }
        EXPECT_EQ(0, after) << c.what << ": nothing ahead, no mark";
        PG::KillTask(h);
    }
}

// The camera is handed the ground of the frame's move record: in the frame the hero walks off a
// marked patch, the answer still carries the patch's bits, not those of where his feet now are.
class CameraGroundTest : public PlayerTest {};

// The patch covers x 39–41 and z 39–40.2 at height 0 and carries bit 20. Walking at 0.11 a frame
// from z 40 he leaves it within a few frames; the loop stops at 40 frames so it cannot run
// forever.
TEST_F(CameraGroundTest, TheCameraRequestCarriesTheGroundOfTheMoveRecord) {
    constexpr int kPatchBit = 20;
    StartOn(TestGround{}.Floor(39, 39, 41, 40.2f, 0, {kPatchBit}));
    GetGameRun().SetWaterLevel(-5);
    PlaceStanding(40, 40);
    Frames(1);
    ASSERT_TRUE(Work().cGround.attributes.Test(kPatchBit)) << "standing on the patch";
    Hold({CTLID_UP});
    int frames = 0;
    while (Work().cGround.attributes.Test(kPatchBit) && frames < 40) {
        Frames(1);
        ++frames;
    }
    Hold({CTLID_UP}, false);
    ASSERT_FALSE(Work().cGround.attributes.Test(kPatchBit)) << "walked off the patch";
    // The move record of the frame still shows the bit, even though the hero's own ground no
    // longer has it.
    ASSERT_TRUE(s_cMoveProcResult.cGround.attributes.Test(kPatchBit)) << "the frame began on it";
    const CameraWorkRequest* request = MsgGetCameraRequest.Send(Hero(), Handle());
    // The message hands back the same request object that the hero keeps, not a separate one.
    ASSERT_EQ(&GetPlayerCameraRequest(), request);
    EXPECT_TRUE(request->ground.attributes.Test(kPatchBit));
}

}  // namespace
