// The hero's view on the sample world's model: the six attachments on a posed skeleton, the
// ready timers and their sound, phases outside 0..1, the face table and the blink, visibility
// passed on to the equipment, and the motion files a phase cannot divide by.
#include "task/game/objpchar/pchar_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pchar_fixture.h"
#include "support/generated_world.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_face.h"
#include "task/gamedata_record.h"
#include "system/tools/geometry_vector.h"
#include "xgy/motion_matrix.h"

namespace {

// An equipment stand-in: keeps the matrices and visibility it is sent.
struct Equipment {
    // Every world matrix received through MsgSetWorldMatrix, kept in arrival order; the tests read
    // `[0]` or `back()` and clear the vector between cases.
    std::vector<Matrix4> matrices;
    // Every MsgSetVisible value in arrival order, so a hide followed by a show reads {0, 1}.
    std::vector<int> visible;
    // The task made in UseStandIns; the same handle is written into the hero's work, so the hero's
    // messages land here.
    Handle hTask;
};
// Reads the message and the Equipment passed as the task parameter, and records only the two
// message types the tests inspect. A null parameter makes every message a no-op, and the reply is
// 0 in every case.
Param EquipmentProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    Equipment* e = static_cast<Equipment*>(PG::GetTaskParam(self));
    if (e == nullptr) return 0;
    if (m.type == MsgSetWorldMatrix.GetId()) e->matrices.push_back(*MsgSetWorldMatrix.FromParam(m));
    if (m.type == MsgSetVisible.GetId()) e->visible.push_back(MsgSetVisible.FromParam(m));
    return 0;
}

class ViewTest : public GeneratedWorldTest<PlayerTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest<PlayerTest>::SetUp();
        CopyWorldFolder("chr", folder.path());
        folder.Write("sound/se18.wav", "stand-in");
        // The file is written first so this load can succeed and return 1; Stows later counts
        // PlaySound lines for this same path.
        ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(EQUIP_STOW_SOUND, "sound/se18.wav"));
        StartOn(TestGround{});
        PlaceStanding(40, 40);
    }
    void TearDown() override {
        // EquipReadyTimers is reached only through static calls, so clearing it here keeps one
        // test's draw timer from firing in the next test.
        EquipReadyTimers::Clear();
        PlayerTest::TearDown();
    }
    // The hero's three equipment tasks replaced by stand-ins (the no-item tasks are deleted).
    void UseStandIns() {
        PlayerWork& w = Work();
        // Each old task is sent MsgDelete before its handle is overwritten, so no earlier
        // equipment task is left answering alongside the new one.
        for (auto [h, e] : {std::pair{&w.hSword, &sword}, {&w.hShield, &shield}, {&w.hMask, &mask}}) {
            MsgDelete.Send(*h, Handle());
            e->hTask = PG::CreateTask(&EquipmentProc, 14, e);
            *h = e->hTask;
        }
    }
    int Stows() {
        int n = 0;
        // `rfind(..., 0) == 0` is a prefix test, so a log line that carries more words after the
        // path still counts as one stow.
        for (const std::string& entry : BackendLog().entries()) n += entry.rfind("PlaySound sound/se18.wav", 0) == 0 ? 1 : 0;
        return n;
    }
    // Own is the hero's mesh copy, from the PG service through `w.hMesh`; Source is the shared
    // model in `s_cPlayerResources`. Comparing the same vertex index in both gives the face shift.
    static MeshItem& Own() { return *MeshFileServicePG::GetData(Work().hMesh)->Get(0); }
    static const Material& Face() {
        return *MaterialSetServiceP1::GetData(s_cPlayerResources.hMaterial)->Get(PLAYER_FACE_MATERIAL);
    }
    static MeshItem& Source() { return *MeshFileServiceP1::GetData(s_cPlayerResources.hMesh)->Get(0); }
    // The offset of the face vertices' texture coordinates from the model's.
    static std::pair<float, float> FaceShift() {
        // Only the first face vertex is sampled. For example, source u 0.25 and own u 0.4375 give
        // a shift of 0.1875.
        const int i = Face().nStartVertex;
        return {Own().pVertices[i].u - Source().pVertices[i].u, Own().pVertices[i].v - Source().pVertices[i].v};
    }
    std::vector<Vector3> Positions() {
        std::vector<Vector3> p;
        for (int i = 0; i < Own().nVerticesNum; ++i) p.push_back(Own().pVertices[i].position);
        return p;
    }

    // Filled by EquipmentProc once UseStandIns has run; untouched in tests that never call it.
    Equipment sword, shield, mask;
};

// Multiplies in list order from the identity, so Product({a, b}) is
// MultiplyMatrix(MultiplyMatrix(I, a), b), and an empty list gives the identity.
Matrix4 Product(std::initializer_list<Matrix4> factors) {
    Matrix4 m = Matrix4::Identity();
    for (const Matrix4& f : factors) m = MultiplyMatrix(m, f);
    return m;
}
// The arguments are taken as (x, y, z) but composed Z, then X, then Y. Rzxy(0, 0, -3.27) is
// therefore a pure Z turn.
Matrix4 Rzxy(float x, float y, float z) {
    return Product({RotationZMatrix(z), RotationXMatrix(x), RotationYMatrix(y)});
}

TEST_F(ViewTest, TheViewIsBuiltOnTheSixBonesWithItsSpriteOnLayerTwelve) {
    const PlayerWork& w = Work();
    Skeleton& skin = Work().cSkin;
    const struct {
        std::int32_t index;
        const char* name;
    } bones[] = {{w.nBoneChest, "chest"}, {w.nBoneHead, "head"},         {w.nBoneNeck, "neck"},
                 {w.nBoneHips, "hips"},   {w.nBoneLeftHand, "lefthand"}, {w.nBoneRightHand, "RightHand"}};
    // Names are compared exactly with strcmp, so the mixed case of "RightHand" against "lefthand"
    // must match the skeleton as stored.
    for (const auto& b : bones) {
        ASSERT_GE(b.index, 0) << b.name;
        EXPECT_STREQ(b.name, skin.cBones.Get(b.index)->name);
    }
    ASSERT_NE(nullptr, w.pSpr);
    EXPECT_EQ(w.hMesh, w.pSpr->rec.hMesh);
    // Because the hero has his own mesh, the face and blink texture edits below touch only his
    // copy, and Source keeps the unshifted coordinates.
    EXPECT_NE(s_cPlayerResources.hMesh, w.pSpr->rec.hMesh) << "his own copy";
    EXPECT_EQ(ATR_ENABLE_COLOR, w.pSpr->rec.attribute);
    EXPECT_EQ(static_cast<std::uint8_t>(GetGameRun().gameTextures[0]), w.pSpr->rec.textureSlot);
    EXPECT_TRUE(w.pSpr->IsLinked());
    // The head is answered from its bone: above the feet, below the top of a one-unit hero.
    const Vector3 head = *MsgGetHeadPosition.Send(Hero(), 0, Handle());
    EXPECT_GT(head.y, w.vPos.y + 0.6f);
    EXPECT_LT(head.y, w.vPos.y + 1.1f);
}

// Yaw 0.7 and a walk pose at 0.4 keep both the bones and the sprite away from the identity, so a
// wrong factor order shows up in the numbers. Each attach call must send exactly one matrix.
TEST_F(ViewTest, EachAttachmentSendsItsLocalMatrixOnItsBoneInTheWorld) {
    UseStandIns();
    PlayerWork& w = Work();
    w.fYaw = 0.7f;
    PosePlayer(w, 0.4f, MOTION_WALK2);
    PlacePlayerModel(w);
    // Read after PlacePlayerModel, which is what sets the sprite's world matrix used as the
    // outermost factor below.
    const Matrix4 world = w.pSpr->rec.world.matrix;
    const auto bone = [&](std::int32_t i) { return w.cSkin.cBones.Get(i)->world; };
    const struct Case {
        const char* what;
        void (*attach)(PlayerWork&);
        Equipment* to;
        Matrix4 local;
        std::int32_t bone;
    } cases[] = {
        {"sword drawn", &PlacePlayerSword, &sword,
         Product({Rzxy(0, 0, -3.2742379f), TranslationMatrix(0, -0.011504f, 0.057686f)}), w.nBoneLeftHand},
        {"sword stowed", &StowPlayerSword, &sword,
         Product({Rzxy(2.5377088f, 0, -3.2742379f), TranslationMatrix(0.140186f, -0.101504f, 0.074112f)}), w.nBoneHips},
        {"shield in hand", &PlacePlayerShield, &shield, Rzxy(0, 0, -3.2742379f), w.nBoneRightHand},
        {"shield raised", &RaisePlayerShield, &shield,
         Product({Rzxy(0, 0.7853982f, 0), Rzxy(1.5812683f, 0, -3.2742379f), TranslationMatrix(0, -0.081504f, 0.027686f)}),
         w.nBoneRightHand},
        {"shield on the back", &StowPlayerShield, &shield,
         Product({Rzxy(-1.5481070f, 0.8656833f, 0), TranslationMatrix(0, 0.105035f, 0.033061f)}), w.nBoneChest},
        {"mask", &PlacePlayerMask, &mask,
         Product({Rzxy(0, -1.6947147f, -1.6074482f), TranslationMatrix(-0.159921f, 0, 0.051084f)}), w.nBoneHead},
    };
    for (const Case& c : cases) {
        // Cleared per case because the sword and the shield each take several cases in turn.
        c.to->matrices.clear();
        c.attach(w);
        ASSERT_EQ(1u, c.to->matrices.size()) << c.what;
        // The expected order is local, then bone, then world, within 1e-4 per element.
        const Matrix4 expected = Product({c.local, bone(c.bone), world});
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(expected.m[r][k], c.to->matrices[0].m[r][k], 1e-4f) << c.what;
        // The piece sits at its bone: within a hand's breadth of the joint in the world.
        const Vector3 joint = TransformPointAffine(TransformPointAffine({}, bone(c.bone)), world);
        const Vector3 at = TransformPointAffine({}, c.to->matrices[0]);
        EXPECT_LT(Length3(at - joint), 0.2f) << c.what;
    }
}

TEST_F(ViewTest, ADrawnSwordGoesBackWithSound18AtTheNineHundredthTickUnlessDrawnAgain) {
    UseStandIns();
    PlayerWork& w = Work();
    // The last matrix the sword got is the one PlacePlayerSword sends (in hand) or not (stowed).
    const auto inHand = [&] {
        const Matrix4 last = sword.matrices.back();
        PlacePlayerSword(w);
        const bool same = std::memcmp(&last, &sword.matrices.back(), sizeof last) == 0;
        sword.matrices.pop_back();
        return same;
    };
    const int before = Stows();
    EquipReadyTimers::DrawSword();
    // With the first draw, one tick per pass: after pass 500 the second draw restarts the count,
    // and passes 501 to 899 add 399 ticks.
    for (int n = 1; n < EQUIP_READY_FRAMES; ++n) {
        EquipReadyTimers::Tick(1);
        if (n == 500) EquipReadyTimers::DrawSword();  // starts the 900 again
    }
    EXPECT_TRUE(inHand());
    EXPECT_EQ(before, Stows());
    // 399 plus these 500 gives 899 ticks since the second draw, one short of a stow.
    for (int n = 0; n < 500; ++n) EquipReadyTimers::Tick(1);
    EXPECT_EQ(before, Stows()) << "the 899th tick after the second draw";
    EXPECT_TRUE(inHand());
    EquipReadyTimers::Tick(1);
    EXPECT_EQ(before + 1, Stows()) << "the 900th";
    EXPECT_FALSE(inHand());
    const Matrix4 stowed = sword.matrices.back();
    StowPlayerSword(w);
    EXPECT_EQ(0, std::memcmp(&stowed, &sword.matrices.back(), sizeof stowed)) << "on the hips";
    EXPECT_EQ(0, EquipReadyTimers::Get().bSword);
    EquipReadyTimers::Tick(1);
    // A further tick plays no second sound; after stowing, the sword no longer counts as drawn.
    EXPECT_EQ(before + 1, Stows()) << "once";
    // Mode 0 stows a held shield; mode 2 raises it.
    EquipReadyTimers::HoldShield();
    shield.matrices.clear();
    // Mode 0 and then mode 2 each send one shield matrix. The direct Stow and Raise calls then add
    // matrices 2 and 3, which are compared against 0 and 1 in column 0 only.
    EquipReadyTimers::Tick(0);
    EquipReadyTimers::Tick(2);
    StowPlayerShield(w);
    RaisePlayerShield(w);
    ASSERT_EQ(4u, shield.matrices.size());
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(shield.matrices[2].m[r][0], shield.matrices[0].m[r][0]);
        EXPECT_EQ(shield.matrices[3].m[r][0], shield.matrices[1].m[r][0]);
    }
}

TEST_F(ViewTest, APhaseAboveOnePosesTheLastKeyAndANegativeOneTheFirst) {
    PlayerWork& w = Work();
    const struct {
        float phase, same;
    } cases[] = {{1.3f, 1.0f}, {-0.2f, 0.0f}};
    // Phase 1.3 must pose exactly as 1.0, and -0.2 exactly as 0.0. The pose at 0.5 is checked to
    // differ first, or the equality would pass for a motion that never moves.
    for (const auto& c : cases) {
        PosePlayer(w, c.same, MOTION_WALK2);
        const std::vector<Vector3> expected = Positions();
        PosePlayer(w, 0.5f, MOTION_WALK2);
        const std::vector<Vector3> between = Positions();
        bool moved = false;
        // Only x is checked for movement; the phase comparison below checks x and y.
        for (std::size_t i = 0; i < between.size(); ++i) moved = moved || between[i].x != expected[i].x;
        ASSERT_TRUE(moved) << "the motion moves him";
        PosePlayer(w, c.phase, MOTION_WALK2);
        const std::vector<Vector3> got = Positions();
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(expected[i].x, got[i].x) << c.phase << " " << i;
            ASSERT_EQ(expected[i].y, got[i].y) << c.phase << " " << i;
        }
    }
}

TEST_F(ViewTest, TheFaceTableShiftsTheFaceAndUnknownFacesAreIgnored) {
    const struct {
        int face;
        float du, dv;
        int blink;
    } cases[] = {{2, 0.1875f, 0.1875f, 0}, {5, 0.1875f, 0.1875f, 0}, {-1, 0.1875f, 0.1875f, 0},
                 {4, 0.5625f, 0.1875f, 0}, {1, 0.0f, 0.1875f, 0},     {0, 0.0f, 0.0f, 1}};
    // Cases run in order, each starting from the face the previous case left. Faces 5 and -1 keep
    // face 2's shift of (0.1875, 0.1875), and only face 0 sets bBlink.
    for (const auto& c : cases) {
        PG::SendTaskMessage(Hero(), 778, c.face, Handle());
        EXPECT_NEAR(c.du, FaceShift().first, 1e-6f) << c.face;
        EXPECT_NEAR(c.dv, FaceShift().second, 1e-6f) << c.face;
        EXPECT_EQ(c.blink, Work().bBlink) << c.face;
    }
    EXPECT_EQ(0, Work().nFace);
    // Face 3 is taken, then 7 is ignored, the same way 5 and -1 were above.
    PG::SendTaskMessage(Hero(), 778, 3, Handle());
    PG::SendTaskMessage(Hero(), 778, 7, Handle());
    EXPECT_EQ(3, Work().nFace) << "face 7 leaves face 3";
    // The face vertices stay inside the sheet for every face.
    for (int i = Face().nStartVertex; i < Face().nStartVertex + Face().nVertexCount; ++i) {
        EXPECT_LE(Own().pVertices[i].v, 1.0f);
        // The largest v shift in the table is 0.1875, so every face vertex shifted by it must stay
        // at or below 1.
        EXPECT_LE(Source().pVertices[i].v + 0.1875f, 1.0f);
    }
}

TEST_F(ViewTest, TheBlinkComesAfterThirtyFramesAndStepsEveryThirdFrame) {
    PlayerWork& w = Work();
    PG::SendTaskMessage(Hero(), 778, 0, Handle());
    std::vector<float> shifts;
    // 30 + 5 × 3 + 30 + 3 = 78 calls, and `shifts[k]` holds u after call k + 1.
    for (int n = 0; n < 30 + 5 * 3 + 30 + 3; ++n) {
        BlinkPlayer(w);
        shifts.push_back(FaceShift().first);
    }
    const float step = PLAYER_FACE_COLUMN;
    const struct {
        int frame;
        float u;
    } cases[] = {{29, 0}, {31, 0}, {32, step}, {34, step}, {35, 2 * step}, {38, step}, {41, 0}, {44, 0}, {74, 0}, {77, step}};
    for (const auto& c : cases) EXPECT_NEAR(c.u, shifts[static_cast<std::size_t>(c.frame)], 1e-6f) << c.frame;
    // A face other than 0 stops the blink.
    PG::SendTaskMessage(Hero(), 778, 1, Handle());
    // 40 calls is more than the 30 open frames, yet u stays at face 1's shift of 0.
    for (int n = 0; n < 40; ++n) BlinkPlayer(w);
    EXPECT_NEAR(0.0f, FaceShift().first, 1e-6f);
}

// The blink is the hero's own: a hero placed after one that went mid-blink opens his eyes as late
// as the first did and steps to the first closed column (0.1875 across), not to the next one.
TEST_F(ViewTest, ANewHeroStartsHisBlinkFromTheBeginningAfterOneThatWentMidBlink) {
    const auto callsToFirstBlink = [this] {
        // Returns the 1-based call at which u first turns nonzero, or 0 if that does not happen
        // within 60 calls.
        for (int n = 1; n <= 60; ++n) {
            BlinkPlayer(Work());
            if (FaceShift().first != 0.0f) return n;
        }
        return 0;
    };
    const int first = callsToFirstBlink();
    ASSERT_NE(0, first);
    ASSERT_NEAR(0.1875f, FaceShift().first, 1e-6f) << "the first hero is mid-blink";
    MsgDelete.Send(Hero(), Handle());
    // One frame lets the deletion take effect; the null `s_pPlayerWork` shows the old work is gone
    // before the new hero is placed.
    Frames(1);
    ASSERT_EQ(nullptr, s_pPlayerWork);
    PlaceStanding(40, 40);
    EXPECT_EQ(first, callsToFirstBlink());
    EXPECT_NEAR(0.1875f, FaceShift().first, 1e-6f);
}

TEST_F(ViewTest, HidingTheHeroHidesHisEquipmentAndModelModesMoveTheSprite) {
    UseStandIns();
    PlayerWork& w = Work();
    // Value 0 hides the hero: ATR_HIDE is set and each equipment task receives exactly one 0.
    // Value 1 then appends a 1.
    ASSERT_EQ(0, PG::SendTaskMessage(Hero(), TASKMSG_NUMBER, 0, Handle()));
    EXPECT_NE(0u, w.pSpr->rec.attribute & ATR_HIDE);
    EXPECT_EQ(0, MsgIsVisible.Send(Hero(), Handle()));
    for (Equipment* e : {&sword, &shield, &mask}) EXPECT_EQ(std::vector<int>{0}, e->visible);
    PG::SendTaskMessage(Hero(), TASKMSG_NUMBER, 1, Handle());
    EXPECT_EQ(1, MsgIsVisible.Send(Hero(), Handle()));
    for (Equipment* e : {&sword, &shield, &mask}) EXPECT_EQ((std::vector<int>{0, 1}), e->visible);

    // Mode 2 sets this exact attribute word and the shadow flag. Mode 0 clears both and swaps in a
    // new mesh copy, and the old handle becomes invalid.
    SetPlayerModelMode(w, 2);
    EXPECT_EQ(0x224000u, w.pSpr->rec.attribute);
    EXPECT_NE(0u, w.nStatus & PLAYER_STATUS_SHADOW);
    const Handle before = w.hMesh;
    SetPlayerModelMode(w, 0);
    EXPECT_EQ(0u, w.nStatus & PLAYER_STATUS_SHADOW);
    EXPECT_EQ(0u, w.pSpr->rec.attribute);
    EXPECT_NE(before, w.hMesh) << "a fresh copy";
    EXPECT_EQ(w.hMesh, w.pSpr->rec.hMesh);
    EXPECT_FALSE(MeshFileServicePG::IsValid(MeshFileServicePG::ResourceHandle(before)));
}

TEST_F(ViewTest, TheWornMaskSetsTheModelModeTheEntryFlagAndTheBodyChange) {
    PlayerWork& w = Work();
    const struct {
        std::uint8_t mask;
        std::uint32_t attribute;
        std::uint32_t entryFlag;
    } cases[] = {{OUTFIT_EQUIP_NONE, ATR_ENABLE_COLOR, 0}, {1, 0, 0}, {3, 0, 0x2}, {4, 0x100000, 0}};
    for (const auto& c : cases) {
        // Reset before each case, so the attribute checked is the one CreatePlayerMask writes. The
        // delete comes first, so a new mask task is built every time.
        w.pSpr->rec.attribute = ATR_ENABLE_COLOR;
        Data().status.mask.equip = c.mask;
        DeletePlayerMask(w);
        CreatePlayerMask(w);
        EXPECT_FALSE(w.hMask.IsNull()) << int(c.mask);
        EXPECT_EQ(c.attribute, w.pSpr->rec.attribute) << int(c.mask);
        EXPECT_EQ(c.entryFlag, w.cEntry.dwAttribute & 0x2) << int(c.mask);
        // ClearEntryFlags leaves 0x2 in place while mask 3 is worn; for the other masks the flag
        // was already 0.
        ClearEntryFlags(w, 0x2);
        EXPECT_EQ(c.entryFlag, w.cEntry.dwAttribute & 0x2) << "mask 3 keeps its flag " << int(c.mask);
    }
    // Mask 2 lifts the neck by 1 in every pose.
    Data().status.mask.equip = OUTFIT_EQUIP_NONE;
    PosePlayer(w, 0.3f, MOTION_WAIT);
    const float neck = w.cSkin.cBones.Get(w.nBoneNeck)->position.z;
    Data().status.mask.equip = 2;
    // Same motion and phase as the line before, so the neck's z differs only by the worn mask.
    PosePlayer(w, 0.3f, MOTION_WAIT);
    EXPECT_NEAR(neck + 1.0f, w.cSkin.cBones.Get(w.nBoneNeck)->position.z, 1e-5f);
    EXPECT_EQ(1.7f, MsgGetValue.Send(Hero(), VALUE_EYE_HEIGHT, Handle()));
    // Reset because `Data()` status would otherwise carry mask 2 into whatever reads it next.
    Data().status.mask.equip = OUTFIT_EQUIP_NONE;
}

// A motion of length 0 would make every phase a division by zero: the file is refused, named.
class MotionFileTest : public ViewTest {
protected:
    void SetUp() override {
        // The base SetUp is called directly, skipping ViewTest's: the world is not started and no
        // sound is loaded, so the test can start the world itself while capturing stderr. The
        // folder is copied rather than linked so the file can be patched.
        GeneratedWorldTest<PlayerTest>::SetUp();
        const auto chr = std::filesystem::path(folder.path()) / "chr";
        std::filesystem::copy(WorldFile("chr"), chr, std::filesystem::copy_options::recursive);
        // in|out keeps the rest of the file, so only these 4 bytes change.
        std::fstream file(chr / "Tobrin" / "Tobrin_walk2.kgy", std::ios::in | std::ios::out | std::ios::binary);
        const std::int32_t zero = 0;
        file.seekp(4);  // the length follows the track count
        file.write(reinterpret_cast<const char*>(&zero), 4);
    }
};

TEST_F(MotionFileTest, AMotionOfLengthZeroIsRefusedNamingItsFile) {
    testing::internal::CaptureStderr();
    StartOn(TestGround{});
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, printed.find("chr/Tobrin/Tobrin_walk2.kgy")) << printed;
    // The refused length is read back as 1, so frame 3 maps to phase 3 / 1 = 3.
    EXPECT_EQ(1, PlayerMotionLength(MOTION_WALK2));
    EXPECT_EQ(3.0f, MotionPhaseOfFrame(MOTION_WALK2, 3));
    PlaceStanding(40, 40);
    Hold({CTLID_UP});
    // Ten frames of holding up must still carry z past 40.5 from the start at 40.
    Frames(10);  // walking poses nothing, and nothing stops
    EXPECT_GT(Position().z, 40.5f);
}

}  // namespace
