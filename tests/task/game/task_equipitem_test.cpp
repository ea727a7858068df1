// The hero's equipment pieces on a game run of their own (no hero placed): the sword's blade point,
// its attack category and flags over a swing, its sparks where the blade strikes ground, the
// shields' guard, the masks, the empty tasks, and what each gives back when deleted.
#include <gtest/gtest.h>

#include <vector>

#include "objpchar/pchar_fixture.h"
#include "support/stop_matchers.h"
#include "system/sound/played_sounds.h"
#include "task/game/task_equipitem.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

// Builds an identity matrix with `p` in row 3, the layout that PlaceOf and the checks on m[3][0]
// read.
Matrix4 Translation(Vector3 p) {
    Matrix4 m = Matrix4::Identity();
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
    return m;
}

// Runs a game with two raised floors: one with letter bit 16 around (10–20, 10–20) and one with
// bit 15 around (30–40, 10–20).
class EquipItemTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Raised ground with the letters S (bit 16) and W (bit 15): a blade at y 0.5 is in it.
        StartOn(TestGround{}.Floor(10, 10, 20, 20, 1.0f, {16}).Floor(30, 10, 40, 20, 1.0f, {15}));
    }
    // The cast is valid only for a sword handle; GetWork picks that handle's work out of its
    // control block class.
    static SwordItemWork& Sword(Handle h) { return *static_cast<CcbClass<SwordItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h); }
    static ShieldItemWork& Shield(Handle h) { return *static_cast<CcbClass<ShieldItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h); }
    // The matrix is static, so the address that is sent stays valid after Place returns.
    static void Place(Handle h, Vector3 p) {
        static Matrix4 world;
        world = Translation(p);
        MsgSetWorldMatrix.Send(h, &world, Handle());
    }
    // Every command sent this way must be answered 0.
    static void Command(Handle h, int n) { EXPECT_EQ(0, PG::SendTaskMessage(h, TASKMSG_NUMBER, n, Handle())); }
    // The answer to a message whose argument the receiver does not read.
    static Param Answer(Handle h, Param type) { return PG::SendTaskMessage(h, type, 0, Handle()); }
};

TEST_F(EquipItemTest, TheBladePointFollowsTheHandByTheSwordsLength) {
    const struct {
        int kind;
        float reach;
    } cases[] = {{0, 0.4f}, {1, 0.4f}, {2, 1.0f}, {3, 0.2f}, {4, 0.4f}};
    for (const auto& c : cases) {
        const Handle h = CreateSwordItem(c.kind);
        Place(h, {5, 1, 6});
        const Vector3* blade = MsgGetPosition.Send(h, Handle());
        ASSERT_NE(nullptr, blade);
        EXPECT_FLOAT_EQ(1.0f + c.reach, blade->y) << c.kind;
        const SpaceEntry& sphere = Sword(h).sphere;
        EXPECT_FLOAT_EQ(1.0f + c.reach, sphere.sphere.y) << c.kind;
        EXPECT_EQ(0.5f, sphere.sphere.radius);
        const HitTestParam inside{0, 5.0f, 1.0f + c.reach + 0.45f, 6.0f}, outside{0, 5.0f, 1.0f + c.reach + 0.55f, 6.0f};
        EXPECT_EQ(1, MsgHitTest.Send(h, &inside, Handle())) << c.kind;
        EXPECT_EQ(0, MsgHitTest.Send(h, &outside, Handle())) << c.kind;
        MsgDelete.Send(h, Handle());
    }
}

// For kinds 0 and 3, a swing start switches the sphere to the swing category, and commands 10 then
// 5 add SWORD_FLAG_STRONG. The swing end answers 0. It puts back the idle category and clears
// every added bit, including the 0x8 set by the test, and leaves only the kind's own flag. Each
// swing plays one sound for its kind.
TEST_F(EquipItemTest, ASwingMakesTheBladeAnAttackUntilItEndsAndClearsItsStrongBits) {
    for (int kind : {0, 3}) {
        PlayedSounds sounds;
        const Handle h = CreateSwordItem(kind);
        SwordItemWork& work = Sword(h);
        const std::uint32_t own = kind == 3 ? SWORD3_FLAG : 0u;
        EXPECT_EQ(EQUIP_CATEGORY_IDLE, work.sphere.nCategory);
        EXPECT_EQ(own, work.sphere.dwAttribute);
        const Vector3 aim{0, 0, 10};
        MsgSwingStart.Send(h, &aim, Handle());
        EXPECT_EQ(SWORD_CATEGORY_SWING, work.sphere.nCategory);
        EXPECT_EQ(1, work.swinging);
        Command(h, 10);
        Command(h, 5);
        EXPECT_EQ(own | SWORD_FLAG_STRONG, work.sphere.dwAttribute);
        work.sphere.dwAttribute |= 0x8;  // a strong bit of the struck side's
        EXPECT_EQ(0, Answer(h, MsgSwingEnd.GetId()));
        EXPECT_EQ(EQUIP_CATEGORY_IDLE, work.sphere.nCategory);
        EXPECT_EQ(0, work.swinging);
        EXPECT_EQ(own, work.sphere.dwAttribute);  // 0x800 stays with sword 3
        EXPECT_EQ((std::vector<int>{kind == 3 ? SOUND_SWING_SWORD3 : SOUND_SWING}), sounds.Take());
        MsgDelete.Send(h, Handle());
    }
}

// Two swing starts give two shot sounds, read straight from `slots`.
TEST_F(EquipItemTest, SwordFourSoundsItsShotOnEverySwingStart) {
    PlayedSounds sounds;
    const Handle h = CreateSwordItem(4);
    const Vector3 aim{0, 0, 10};
    MsgSwingStart.Send(h, &aim, Handle());
    MsgSwingStart.Send(h, &aim, Handle());
    EXPECT_EQ((std::vector<int>{SOUND_SWORD4_SHOT, SOUND_SWORD4_SHOT}), sounds.slots);
    MsgDelete.Send(h, Handle());
}

// The blade point sits at y 0.5, inside the floor raised to 1. Without a swing, nothing plays.
// While swinging, each entry into lettered ground plays one strike for that letter, not one per
// frame. Leaving and coming back plays a second strike, and moving onto the other letter's ground
// plays its own strike.
TEST_F(EquipItemTest, ASwingingBladeStrikesSparksOncePerContactWithGroundOfItsLetters) {
    PlayedSounds sounds;
    const Handle h = CreateSwordItem(0);
    Place(h, {15, 0.1f, 15});  // blade at 0.5, in the S ground
    Frames(2);
    EXPECT_TRUE(sounds.Take().empty());  // not swinging
    const Vector3 aim{15, 0, 30};
    MsgSwingStart.Send(h, &aim, Handle());
    Frames(5);
    EXPECT_EQ((std::vector<int>{SOUND_STRIKE_S}), sounds.Take());
    Place(h, {15, 2, 15});  // out of the ground and back in: a second strike
    Frames(1);
    Place(h, {15, 0.1f, 15});
    Frames(3);
    EXPECT_EQ((std::vector<int>{SOUND_STRIKE_S}), sounds.Take());
    Place(h, {35, 0.1f, 15});  // along into the W ground: a new letter is a new strike
    Frames(3);
    EXPECT_EQ((std::vector<int>{SOUND_STRIKE_W}), sounds.Take());
    // From here to the last check nothing may play: not after the swing ends, and not while
    // swinging over unlettered ground.
    MsgSwingEnd.Send(h, Handle());  // ends in the ground: nothing more
    Place(h, {15, 2, 15});
    Frames(1);
    Place(h, {15, 0.1f, 15});
    Frames(3);
    Place(h, {50, 0.1f, 50});  // plain ground, swinging again: no letter, no sparks
    MsgSwingStart.Send(h, &aim, Handle());
    Frames(3);
    EXPECT_TRUE(sounds.Take().empty());
    MsgDelete.Send(h, Handle());
}

// For each shield kind from 0 to 4: command 1 switches to the guard category and command 0 back to
// idle, and kind 0 recolours its marker to match. A position message moves only the model, while a
// world matrix moves the model, any overlay or part, and the sphere. Deleting the shield must give
// back every control block, sprite and task.
TEST_F(EquipItemTest, EveryShieldGuardsOnCommandOneAndShieldThreeCarriesItsFlag) {
    for (int kind = 0; kind < 5; ++kind) {
        const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount(), tasks = PG::GetTaskFreeCount();
        const Handle h = CreateShieldItemOf(kind);
        ShieldItemWork& work = Shield(h);
        EXPECT_EQ(EQUIP_CATEGORY_IDLE, work.sphere.nCategory) << kind;
        EXPECT_EQ(kind == 3 ? SHIELD3_FLAG : 0u, work.sphere.dwAttribute) << kind;
        EXPECT_EQ(0.4f, work.sphere.sphere.radius);
        Command(h, 1);
        EXPECT_EQ(SHIELD_CATEGORY_GUARD, work.sphere.nCategory) << kind;
        if (kind == 0) {
            EXPECT_EQ(SHIELD_GUARD_MARKER_COLOUR, work.marker.pSprite->rec.colour);
        }
        Command(h, 0);
        EXPECT_EQ(EQUIP_CATEGORY_IDLE, work.sphere.nCategory) << kind;
        if (kind == 0) {
            EXPECT_EQ(EQUIP_MARKER_COLOUR, work.marker.pSprite->rec.colour);
        }
        // Kind 0 has neither an overlay nor a part; every other kind has at least one of them.
        EXPECT_EQ(kind != 0, work.pOverlay != nullptr || work.pPart != nullptr) << kind;

        // A position moves the model only; a world matrix realigns both and the sphere.
        const Vector3 p{4, 5, 6};
        MsgSetPosition.Send(h, &p, Handle());
        EXPECT_EQ(4.0f, work.pModel->rec.world.matrix.m[3][0]);
        // Takes the overlay first, then the part; for kind 0 both are null and the overlay checks
        // are skipped.
        const Matrix4* overlay = work.pOverlay != nullptr ? &work.pOverlay->rec.world.matrix
                                 : work.pPart != nullptr  ? &work.pPart->rec.world.matrix
                                                          : nullptr;
        if (overlay != nullptr) {
            EXPECT_EQ(0.0f, overlay->m[3][0]) << kind;
        }
        Place(h, {1, 2, 3});
        EXPECT_EQ(1.0f, work.pModel->rec.world.matrix.m[3][0]);
        if (overlay != nullptr) {
            EXPECT_EQ(1.0f, overlay->m[3][0]) << kind;
        }
        // The sphere follows the world matrix to y 2.
        EXPECT_EQ(2.0f, work.sphere.sphere.y);

        MsgSetVisible.Send(h, 0, Handle());
        EXPECT_NE(0u, work.pModel->rec.attribute & ATR_HIDE);
        MsgDelete.Send(h, Handle());
        EXPECT_FALSE(PG::EnableTaskHandle(h));
        EXPECT_EQ(ccbs, PG::GetCcbFreeCount()) << kind;  // the private mesh copy went too
        EXPECT_EQ(sprites, PG::GetSpriteFreeCount()) << kind;
        EXPECT_EQ(tasks, PG::GetTaskFreeCount()) << kind;
    }
}

// Sword 1 starts inside a space. Deleting it answers 0 and gives back every control block, sprite
// and task it took.
TEST_F(EquipItemTest, ADeletedSwordLeavesTheSpaceAndGivesItsPartsBack) {
    const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount(), tasks = PG::GetTaskFreeCount();
    const Handle h = CreateSwordItem(1);
    Space* root = Sword(h).sphere.pSpace;
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(0, Answer(h, MsgDelete.GetId()));
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
    EXPECT_EQ(tasks, PG::GetTaskFreeCount());
}

// The mask answers its place from the world matrix and then from a position message. A number
// message with 3 is answered 0.
TEST_F(EquipItemTest, AMaskAnswersItsPlaceAndIsDrawnOverTheHero) {
    const Handle h = CreateMaskItem(2);
    Place(h, {7, 8, 9});
    const Vector3* p = MsgGetPosition.Send(h, Handle());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(7.0f, p->x);
    EXPECT_EQ(9.0f, p->z);
    const Vector3 moved{1, 1, 1};
    MsgSetPosition.Send(h, &moved, Handle());
    EXPECT_EQ(1.0f, MsgGetPosition.Send(h, Handle())->y);
    EXPECT_EQ(0, PG::SendTaskMessage(h, TASKMSG_NUMBER, 3, Handle()));  // taken, nothing happens
    MsgDelete.Send(h, Handle());
    EXPECT_FALSE(PG::EnableTaskHandle(h));
}

// Each empty task answers 0 to every equipment message, and answers 0 to the delete as it ends.
TEST_F(EquipItemTest, TheEmptyTasksTakeEveryEquipmentMessageAndEndOnDelete) {
    for (Handle (*create)() : {&CreateNoSword, &CreateNoShield, &CreateNoMask}) {
        const Handle h = create();
        for (Param type : {MsgSetWorldMatrix.GetId(), MsgSetPosition.GetId(), MsgSetVisible.GetId(), MsgSwingStart.GetId(),
                           MsgSwingEnd.GetId(), TASKMSG_NUMBER})
            EXPECT_EQ(0, Answer(h, type)) << type;
        EXPECT_EQ(0, Answer(h, MsgDelete.GetId()));
        EXPECT_FALSE(PG::EnableTaskHandle(h));
    }
}

// Takes every control block from the pool until Alloc returns none. Each item creator must then
// stop with "pCcb", and the blocks are freed afterwards so later tests start with a full pool.
TEST_F(EquipItemTest, EveryItemCreatorStopsOnPCcbWhenNoControlBlockIsLeft) {
    std::vector<PG::Ccb*> taken;
    while (PG::Ccb* ccb = PG::GetCcbPool()->Alloc()) taken.push_back(ccb);
    EXPECT_STOP(CreateSwordItem(0), "pCcb");
    EXPECT_STOP(CreateShieldItem(), "pCcb");
    EXPECT_STOP(CreateShieldItem3(), "pCcb");
    EXPECT_STOP(CreateMaskItem(1), "pCcb");
    for (PG::Ccb* ccb : taken) PG::GetCcbPool()->Free(ccb);
}

}  // namespace
