// Treasure chests: the front test and the examine probe's reach, the lid's swing of 20 frames
// (0.2 lower while opening) and "open" through it, a trap's blink and the steps of its bits, the
// green light of code 1, closing, mask 1's marks, the answers of the two tasks, an unknown
// property asked by a script, and release.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "orvservice.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_light.h"
#include "task/game/objfield/obj_treasure.h"
#include "task/game/task_effect.h"
#include "task/game/task_mt.h"
#include "xgy/xservice.h"

namespace {

// Used only to turn the degrees of the cases into radians.
constexpr float kPi = 3.14159265f;

// The helpers below drive a chest through its messages and read back what its two tasks and two
// models hold.
class TreasureTest : public FieldObjectTest {
protected:
    static TreasureWork& Chest(Handle h) { return FieldWork<TreasureWork>(h); }
    // The heights of the shots and zones made in the frame just run (still at their creation
    // count), by kind: zones, straight shots, bouncing shots.
    struct Made {
        std::vector<float> zones, straight, bouncing;
    };
    // A shot task still at count 0 was made in the frame just run, so older shots are skipped.
    // Every new zone is also checked to have radius 2.
    Made MadeThisFrame() {
        Made made;
        for (Handle h : RegisteredTasks()) {
            if (ProcessOf(h) == &MtShotZone && WorkOf<MtShotWorkC>(h).nCount == 0) {
                EXPECT_EQ(2.0f, WorkOf<MtShotWorkC>(h).fRadius);
                made.zones.push_back(WorkOf<MtShotWorkC>(h).cEntry.GetPosition().y);
            }
            if (ProcessOf(h) == &MtShotLaunchA && WorkOf<MtShotWorkA>(h).nCount == 0)
                made.straight.push_back(WorkOf<MtShotWorkA>(h).vPos.y);
            if (ProcessOf(h) == &MtShotLaunchB && WorkOf<MtShotWorkB>(h).nCount == 0)
                made.bouncing.push_back(WorkOf<MtShotWorkB>(h).vPos.y);
        }
        return made;
    }
    static int Open(Handle h) { return MsgQueryString.Send(h, "open", Handle()); }
    // The facing in degrees becomes the unit vector (sin a, 0, cos a): 0° points along +z, 90°
    // along +x and 180° along -z.
    static int CanExamine(Handle h, float degrees) {
        const float a = degrees * kPi / 180.0f;
        const Vector3 d{std::sin(a), 0.0f, std::cos(a)};
        return MsgCanExamine.Send(h, &d, Handle());
    }
    // Fills a HitTestParam with the probe code and point and returns the chest's answer.
    static int Hit(Handle h, int kind, Vector3 p) {
        HitTestParam hit;
        hit.code = kind;
        hit.x = p.x;
        hit.y = p.y;
        hit.z = p.z;
        return MsgHitTest.Send(h, &hit, Handle());
    }
    // The lid's front edge (0.3 ahead of the hinge in the lid's own axes) in the world.
    static Vector3 LidFront(Handle h) { return TransformCoord({0, 0, 0.3f}, Chest(h).pLid->rec.world.matrix); }
    // The lid's origin in world space is its hinge.
    static Vector3 LidHinge(Handle h) { return TransformCoord({0, 0, 0}, Chest(h).pLid->rec.world.matrix); }
    // Latching the middle sensor before each frame makes the chest count as in view for that
    // frame.
    void InView(Handle h, int frames) {
        for (int i = 0; i < frames; ++i) {
            Latch(Chest(h).sphere, 0, SENSOR_MIDDLE);
            Frames(1);
        }
    }
};

TEST_F(TreasureTest, OnlyAHeroLookingAtTheFrontWithinSixtyDegreesMayExamineIt) {
    // The hero's facing, in degrees from +z; a chest of yaw 0 faces +z, so he must look along -z.
    const struct {
        float yaw, facing;
        int answer;
    } cases[] = {{0, 180, 1}, {0, 125, 1}, {0, 235, 1}, {0, 115, 0}, {0, 0, 0}, {0, 90, 0},
                 {kPi / 2, 270, 1}, {kPi / 2, 90, 0}, {kPi, 0, 1}, {kPi, 180, 0}};
    for (const auto& c : cases) {
        const Handle h = CreateTreasure(10, 0, 10, c.yaw, "BOX", "Root", 0);
        EXPECT_EQ(c.answer, CanExamine(h, c.facing)) << c.yaw << " " << c.facing;
        DeleteGameObject(Chest(h).entry);
    }
}

TEST_F(TreasureTest, TheExamineProbeReachesOneFromTheCentreOtherHitTestsSixTenths) {
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", 0);
    // Code 1 is the examine probe: 0.95 from the centre hits and 1.05 misses. Code 0 hits at 0.55
    // and misses at 0.65.
    EXPECT_EQ(1, Hit(h, 1, {10, 0, 10.95f}));
    EXPECT_EQ(0, Hit(h, 1, {10, 0, 11.05f}));
    EXPECT_EQ(1, Hit(h, 0, {10, 0, 10.55f}));
    EXPECT_EQ(0, Hit(h, 0, {10, 0, 10.65f}));
}

// With creation y 1, the body's origin is at (10, 1.532, 9.8185) for yaw 0, π/2 and π alike. The
// 0.1815 shift along -z does not turn with the yaw, and the lid's hinge shares its y and z.
TEST_F(TreasureTest, BodyAndLidHingeAtTheSameWorldOffsetWhateverTheYaw) {
    for (float yaw : {0.0f, kPi / 2, kPi}) {
        const Handle h = CreateTreasure(10, 1, 10, yaw, "BOX", "Root", 0);
        const Vector3 body = TransformCoord({0, 0, 0}, Chest(h).pBody->rec.world.matrix);
        EXPECT_NEAR(10.0f, body.x, 1e-5f) << yaw;
        EXPECT_NEAR(1.532f, body.y, 1e-5f) << yaw;
        EXPECT_NEAR(10.0f - 0.1815f, body.z, 1e-5f) << yaw;
        const Vector3 hinge = LidHinge(h);
        EXPECT_NEAR(body.y, hinge.y, 1e-5f);
        EXPECT_NEAR(body.z, hinge.z, 1e-5f);
        EXPECT_EQ(21, PriorityOf(Chest(h).pBody));
        EXPECT_NE(0u, Chest(h).pLid->rec.attribute & ATR_ENABLE_VERTEXCOLOR);
        DeleteGameObject(Chest(h).entry);
    }
}

// On a chest without trap bits, number 0 goes straight to TreasureOpeningState, and "open" is
// already 1. During the 20 frames of the swing the hinge sits at 0.332, 0.2 below the 0.532 it has
// at rest.
TEST_F(TreasureTest, AnUntrappedChestSwingsItsLidUpInTwentyFramesHingedLowerWhileItOpens) {
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", 0);
    const Handle idle = Chest(h).hIdle;
    const Vector3 shut = LidFront(h);
    EXPECT_EQ(0, Open(h));
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
    EXPECT_EQ(&TreasureOpeningState, ProcessOf(idle));
    EXPECT_EQ(1, Open(h)) << "open from the opening's first step";
    int frames = 0;
    // The cap of 40 frames stops the loop if the opening never ends.
    while (ProcessOf(idle) == &TreasureOpeningState && frames < 40) {
        Frames(1);
        ++frames;
        if (ProcessOf(idle) == &TreasureOpeningState) { EXPECT_NEAR(0.332f, LidHinge(h).y, 1e-5f) << frames; }
    }
    // The timer falls 0.05 a frame, -0.05 after one frame as shown further down. Twenty frames
    // take it to -1, where the opening ends.
    EXPECT_EQ(20, frames);
    EXPECT_EQ(&TreasureIdleState, ProcessOf(idle));
    EXPECT_FLOAT_EQ(-1.0f, Chest(h).timer);
    EXPECT_EQ(1, Open(h));
    // Thrown back and up, hinged at its usual height again: the front edge rises above where it lay.
    EXPECT_NEAR(0.532f, LidHinge(h).y, 1e-5f);
    const Vector3 open = LidFront(h);
    // The chest faces +z, so the opened lid's front edge swings back toward -z and lifts more than
    // 0.2 above where it lay shut.
    EXPECT_GT(open.y, shut.y + 0.2f);
    EXPECT_LT(open.z, shut.z);
}

// Number 2 sets "open" to 0 at once, even on a shut chest. The timer starts from -1, so after one
// frame it is -0.95, and after 1 + 18 + 1 = 20 frames the chest is idle with timer 0.
TEST_F(TreasureTest, ClosingSwingsFromFullyOpenInTwentyFramesEvenOnAShutChest) {
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", 0);
    const Handle idle = Chest(h).hIdle;
    SendTaskMessage(h, TASKMSG_NUMBER2, 0, Handle());
    EXPECT_EQ(&TreasureClosingState, ProcessOf(idle));
    EXPECT_EQ(0, Open(h));
    Frames(1);
    EXPECT_NEAR(-0.95f, Chest(h).timer, 1e-5f) << "closing always starts from fully open";
    EXPECT_NEAR(0.532f, LidHinge(h).y, 1e-5f);
    Frames(18);
    EXPECT_EQ(&TreasureClosingState, ProcessOf(idle));
    Frames(1);
    EXPECT_EQ(&TreasureIdleState, ProcessOf(idle));
    EXPECT_EQ(0.0f, Chest(h).timer + 0.0f);
}

TEST_F(TreasureTest, OpenStaysZeroThroughATrapsTwentyOneFramesWhileItBlinks) {
    // Trap bits send number 0 into TreasureTrapState instead of opening. The body takes
    // TREASURE_BLINK_COLOUR, and the lid is neither vertex-coloured nor hidden.
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", TREASURE_TRAP_SHOT_C | TREASURE_TRAP_BLAST);
    const Handle idle = Chest(h).hIdle;
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
    ASSERT_EQ(&TreasureTrapState, ProcessOf(idle));
    EXPECT_EQ(TREASURE_BLINK_COLOUR, Chest(h).pBody->rec.colour);
    EXPECT_EQ(0u, Chest(h).pLid->rec.attribute & (ATR_ENABLE_VERTEXCOLOR | ATR_HIDE));
    // After frame n: "open", and whether the yellow colour is on.
    const struct {
        int frame, open;
        bool colour;
        TaskProc state;
    } table[] = {{1, 0, true, &TreasureTrapState},   {4, 0, true, &TreasureTrapState},  {5, 0, false, &TreasureTrapState},
                 {9, 0, false, &TreasureTrapState},  {10, 0, true, &TreasureTrapState}, {15, 0, false, &TreasureTrapState},
                 {20, 0, true, &TreasureTrapState},  {21, 1, false, &TreasureOpeningState},
                 {40, 1, false, &TreasureOpeningState}, {41, 1, false, &TreasureIdleState}};
    // frame carries over between rows, so each row runs only the frames since the row before it.
    int frame = 0;
    std::vector<float> zones;
    for (const auto& row : table) {
        for (; frame < row.frame; ++frame) {
            Frames(1);
            const Made made = MadeThisFrame();
            // Zones are gathered over every frame, which shows the single zone made at frame 21,
            // at creation y 0 plus 0.5.
            zones.insert(zones.end(), made.zones.begin(), made.zones.end());
        }
        EXPECT_EQ(row.open, Open(h)) << row.frame;
        EXPECT_EQ(row.colour, (Chest(h).pBody->rec.attribute & ATR_ENABLE_COLOR) != 0) << row.frame;
        EXPECT_EQ(row.state, ProcessOf(idle)) << row.frame;
    }
    // Afterwards the chest keeps its plain colour, without vertex colours.
    EXPECT_EQ(FIELD_MODEL_COLOUR, Chest(h).pLid->rec.colour);
    EXPECT_EQ(0u, Chest(h).pLid->rec.attribute & ATR_ENABLE_VERTEXCOLOR);
    EXPECT_EQ(std::vector<float>{0.5f}, zones) << "one zone 0.5 above the chest";
}

TEST_F(TreasureTest, TheTrapsStepsEachStartWhereTheStepBeforeLeft) {
    // The rings (radius 0, eight shots) start their shots 0.5 above the point they are given.
    const struct {
        std::uint32_t bits;
        std::vector<float> zones, straight, bouncing;
        float blastY;  // -1: no blast
    } cases[] = {
        {TREASURE_TRAP_SHOT_C | TREASURE_TRAP_BLAST, {1.5f}, {}, {}, 1.4f},
        {TREASURE_TRAP_RING_A | TREASURE_TRAP_RING_B, {}, std::vector<float>(8, 1.4f), std::vector<float>(8, 1.3f), -1.0f},
        {TREASURE_TRAP_BITS, {1.5f}, std::vector<float>(8, 1.9f), std::vector<float>(8, 1.8f), 1.2f},
        {TREASURE_TRAP_BLAST, {}, {}, {}, 0.9f},
    };
    // Lists match only when they have the same length and each pair, in order, lies within 1e-5.
    const auto near = [](const std::vector<float>& expected, const std::vector<float>& actual) {
        if (expected.size() != actual.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (std::fabs(expected[i] - actual[i]) > 1e-5f) return false;
        return true;
    };
    for (const auto& c : cases) {
        const Handle h = CreateTreasure(10, 1, 10, 0, "BOX", "Root", c.bits);
        const int blasts = Count(&BlastTaskProc);
        SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
        // Twenty frames pass with nothing made; all of a trap's steps happen on the 21st frame.
        Frames(20);
        EXPECT_EQ(blasts, Count(&BlastTaskProc)) << "nothing before the 21st frame";
        Frames(1);
        const Made made = MadeThisFrame();
        EXPECT_TRUE(near(c.zones, made.zones)) << c.bits;
        EXPECT_TRUE(near(c.straight, made.straight)) << c.bits;
        EXPECT_TRUE(near(c.bouncing, made.bouncing)) << c.bits;
        if (c.blastY < 0.0f) {
            EXPECT_EQ(blasts, Count(&BlastTaskProc)) << c.bits;
        } else {
            ASSERT_EQ(blasts + 1, Count(&BlastTaskProc)) << c.bits;
            // The newest task is taken as the blast just counted; it has scale 2.
            const BlastWork& blast = WorkOf<BlastWork>(Newest());
            EXPECT_NEAR(c.blastY, blast.vPos.y, 1e-5f) << c.bits;
            EXPECT_EQ(2.0f, blast.fScale);
        }
        DeleteGameObject(Chest(h).entry);
        Frames(100);  // every shot over
    }
}

// Twenty frames let the untrapped chest finish opening. Code 1 then adds one ColorLightTaskProc
// and starts the opening again with the timer from 0. After 200 more frames the light is still
// counted.
TEST_F(TreasureTest, CodeOneLightsItGreenAndOpensEvenAnOpenChestAgain) {
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", 0);
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());
    Frames(20);
    const int lights = Count(&ColorLightTaskProc);
    SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle());
    EXPECT_EQ(lights + 1, Count(&ColorLightTaskProc));
    EXPECT_EQ(&TreasureOpeningState, ProcessOf(Chest(h).hIdle));
    Frames(1);
    EXPECT_NEAR(-0.05f, Chest(h).timer, 1e-6f) << "the lid swings from 0 again";
    Frames(200);
    EXPECT_EQ(lights + 1, Count(&ColorLightTaskProc)) << "the light has no end of its own";
}

TEST_F(TreasureTest, MaskOneShowsAMarkEvery150IdleFramesOverAShutTrappedChestInView) {
    // Mask equip 1 at creation sets bit 0 of the chest's flags. Only the trapped, shut chest in
    // view shows marks, at frames 150 and 300.
    Data().status.mask.equip = 1;
    const struct {
        std::uint32_t bits;
        bool open, inView;
        int marks;
    } cases[] = {{TREASURE_TRAP_BLAST, false, true, 2}, {0, false, true, 0}, {TREASURE_TRAP_RING_A, true, true, 0},
                 {TREASURE_TRAP_BLAST, false, false, 0}};
    for (const auto& c : cases) {
        const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", c.bits);
        EXPECT_EQ(1u, Chest(h).flags & 1u);
        if (c.open) {
            // The flag is set directly, the way a finished opening leaves it.
            Chest(h).open = 1;  // as a finished opening leaves it
        }
        const int before = Count(&MarkRiseProc);
        for (int n = 1; n <= 300; ++n) {
            if (c.inView) Latch(Chest(h).sphere, 0, SENSOR_MIDDLE);
            Frames(1);
            if (n == 149) { EXPECT_EQ(before, Count(&MarkRiseProc)) << c.bits; }
            if (n == 150 && c.marks > 0) { EXPECT_EQ(before + 1, Count(&MarkRiseProc)) << "the first at the 150th frame"; }
        }
        // Each mark lives 60 frames: the one of frame 300 is still there, the one of 150 is gone.
        EXPECT_EQ(before + (c.marks > 0 ? 1 : 0), Count(&MarkRiseProc)) << c.bits << " " << c.open << " " << c.inView;
        DeleteGameObject(Chest(h).entry);
        // Sixty-one frames outlast the last mark's 60-frame life, so the next case starts from a
        // clean count.
        Frames(61);
    }
    // The mask is a global setting, so it is reset for the tests that follow.
    Data().status.mask.equip = OUTFIT_EQUIP_NONE;
}

// A chest made without a mask has bit 0 clear. Casting TREASURE_MASK_SPELL reads the worn mask
// again: equip 1 sets the bit and equip 2 clears it. Casting after the chest is deleted still
// runs, with no chest left to answer it.
TEST_F(TreasureTest, Spell67ReadsTheWornMaskAgainUntilTheChestIsGone) {
    Data().status.mask.equip = OUTFIT_EQUIP_NONE;
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", TREASURE_TRAP_BLAST);
    EXPECT_EQ(0u, Chest(h).flags & 1u);
    GameRun& run = RunObject();
    Data().status.mask.equip = 1;
    CastSpell(run.spells, run.pMapField, TREASURE_MASK_SPELL, 0, Handle());
    Frames(1);
    EXPECT_EQ(1u, Chest(h).flags & 1u);
    Data().status.mask.equip = 2;
    CastSpell(run.spells, run.pMapField, TREASURE_MASK_SPELL, 0, Handle());
    Frames(1);
    EXPECT_EQ(0u, Chest(h).flags & 1u);
    DeleteGameObject(Chest(h).entry);
    Frames(1);
    CastSpell(run.spells, run.pMapField, TREASURE_MASK_SPELL, 0, Handle());  // no receiver left
    Frames(1);
    Data().status.mask.equip = OUTFIT_EQUIP_NONE;
}

// The main task can be found by the name "BOX", answers that name and gives 0 to a lock-on. The
// idle task gives -1 to each message. The main task also gives -1 to MsgGetFlags.
TEST_F(TreasureTest, TheMainTaskAnswersScriptsTheIdleTaskOnlyItsFrames) {
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", 0);
    const Handle idle = Chest(h).hIdle;
    EXPECT_EQ(h, gServiceP0.FindSubTask("BOX", false));
    EXPECT_EQ(1, MsgIsName.Send(h, "BOX", Handle()));
    EXPECT_STREQ("BOX", MsgGetName.Send(h, Handle()));
    EXPECT_EQ(0, MsgLockOn.Send(h, 2, Handle()));
    EXPECT_EQ(-1, MsgIsName.Send(idle, "BOX", Handle()));
    EXPECT_EQ(-1, MsgQueryString.Send(idle, "open", Handle()));
    EXPECT_EQ(-1, SendTaskMessage(idle, TASKMSG_NUMBER, 0, Handle()));
    EXPECT_EQ(-1, MsgGetFlags.Send(h, Handle()));
}

TEST_F(TreasureTest, DeletionTakesBothTasksBothModelsAndTheSphere) {
    // The free sprite and CCB counts are taken before creation, so deleting the chest must bring
    // back exactly what its models took.
    const int sprites = PG::GetSpriteFreeCount();
    const int ccbs = PG::GetCcbFreeCount();
    const Handle h = CreateTreasure(10, 0, 10, 0, "BOX", "Root", TREASURE_TRAP_BLAST);
    const Handle idle = Chest(h).hIdle;
    SendTaskMessage(h, TASKMSG_NUMBER, 0, Handle());  // deleted mid-trap
    Frames(3);
    // Deletion is sent as a raw task message carrying MsgDelete's id. The frame after it lets both
    // tasks go.
    EXPECT_EQ(0, SendTaskMessage(h, MsgDelete.GetId(), 0, Handle()));
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Alive(idle));
    EXPECT_FALSE(Registered(h));
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
    // Once the chest is deleted, its sphere no longer answers at the chest's place for
    // TREASURE_CATEGORY.
    EXPECT_EQ(nullptr, RunObject().GetSpaceSystem().FindAnsweringEntry(10, 0, 10, TREASURE_CATEGORY, 0));
}

}  // namespace
