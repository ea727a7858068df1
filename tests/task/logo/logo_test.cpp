// The logo screen on the null backend: its timing with and without input, the chime and the
// sparkle, the picture rows, the sphere map it leaves behind, and a key file that does not fit
// the model.
#include "task/logo/logo.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "system/resource/resource.h"
#include "task/logo/front_screen_fixture.h"

namespace {

// The exact line the backend logs when the chime plays; every chime check counts this text with
// LogCount, so any other wording would make them all read zero.
constexpr const char* CHIME = "PlaySound sound/se09.wav once 1.000";

using LogoTest = FrontScreenTest;

// Traced timeline: the music is loaded and started once at StartScreen, overlay code 1 comes in
// frame 1, code 0 is added in frame 301 (1 + 299 + 1), the screen still runs after 30 more frames
// (331), and it ends in frame 332, a fade of 31 frames.
TEST_F(LogoTest, WithoutInputItWaits301FramesThenFadesOutFor31AndEnds) {
    StartScreen("LOGO");
    EXPECT_EQ(1, LogCount("LoadMusic bgm\\1300.mid"));
    EXPECT_EQ(1, LogCount("PlayMusic bgm\\1300.mid 1"));
    Frames(1);
    // FakeOverlayCodes lists the overlay requests in order, so a single 1 here means no closing
    // request has been made yet.
    EXPECT_EQ(std::vector<int>{1}, FakeOverlayCodes()) << "the covering colour fades away at the start";
    Frames(299);
    EXPECT_EQ(std::vector<int>{1}, FakeOverlayCodes());
    Frames(1);
    EXPECT_EQ((std::vector<int>{1, 0}), FakeOverlayCodes()) << "frame 301 closes the colour";
    Frames(30);
    EXPECT_TRUE(Running());
    Frames(1);
    EXPECT_FALSE(Running()) << "ended in frame 332";
    EXPECT_EQ(0, GetGamenManager().Result());
}

// The sparkle's time grows by 0.1 (a float) from the frame after its birth and ends it when it
// reaches 4.0, which the sum of forty steps falls just short of: the forty-first frame ends it.
TEST_F(LogoTest, TheChimeAndTheSparkleComeAtFrame257AndTheSparkleRisesAbout40Frames) {
    StartScreen("LOGO");
    // After 256 frames the amplitude has reached 0 (32 - 0.125 × 256), one frame before the chime.
    Frames(256);
    EXPECT_EQ(0, LogCount(CHIME));
    EXPECT_FLOAT_EQ(0.0f, GetLogoWork().amplitude);
    // The free block count taken before the chime frame, so the sparkle's record shows as exactly
    // one fewer.
    const int freeBlocks = P1::GetCcbFreeCount();
    Frames(1);
    EXPECT_EQ(1, LogCount(CHIME));
    EXPECT_EQ(freeBlocks - 1, P1::GetCcbFreeCount()) << "the sparkle's work record";
    EXPECT_FLOAT_EQ(1.0f, GetLogoWork().motionTime) << "the motion starts with the chime";
    // Frames 258 to 297 are the forty steps; the record is still held at their end.
    Frames(40);
    EXPECT_EQ(freeBlocks - 1, P1::GetCcbFreeCount());
    Frames(1);
    EXPECT_EQ(freeBlocks, P1::GetCcbFreeCount()) << "gone";
    Frames(60);
    EXPECT_EQ(1, LogCount(CHIME)) << "once only";
    // motionTime rises one a frame from 1 in frame 257; unheld it would be 102 by frame 358, so 60
    // shows it stops at the key file's length.
    EXPECT_FLOAT_EQ(60.0f, GetLogoWork().motionTime) << "held at the key file's length";
}

// Attack just after the chime ends the screen 31 frames later, before the sparkle's forty: the
// sparkle goes with the screen and leaves nothing over the next one.
TEST_F(LogoTest, TheSparkleEndsWithTheScreenWhenAttackComesJustAfterTheChime) {
    // Counts taken before the screen starts, so after it ends every sprite and block it took must
    // be back.
    const int sprites = P1::GetSpriteFreeCount();
    const int blocks = P1::GetCcbFreeCount();
    StartScreen("LOGO");
    Frames(257);
    ASSERT_EQ(1, LogCount(CHIME));
    HoldControl(CTLID_A, true);
    Frames(1);  // frame 258: attack
    // The attack in frame 258 ends the screen in frame 289, while the sparkle alone would have
    // lasted until frame 298.
    EXPECT_EQ(31, FramesUntilFinished(40)) << "ended 31 frames after the attack, 10 before the sparkle's own end";
    HoldControl(CTLID_A, false);
    // The counts are checked in the frame after the end and again 20 frames later, so nothing is
    // taken back or redrawn afterwards.
    Frames(1);
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount()) << "the sparkle's picture";
    EXPECT_EQ(blocks, P1::GetCcbFreeCount()) << "the sparkle's work record";
    Frames(20);
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(blocks, P1::GetCcbFreeCount());
}

TEST_F(LogoTest, AttackInTheFirstFrameEnds31FramesLaterWithoutTheChime) {
    StartScreen("LOGO");
    HoldControl(CTLID_A, true);
    Frames(1);
    // A held attack in frame 1 adds the closing code 0 at once, without waiting for frame 301.
    EXPECT_EQ((std::vector<int>{1, 0}), FakeOverlayCodes());
    // The screen ends in frame 32, long before frame 257, which is why no chime is logged.
    EXPECT_EQ(30, FramesUntilFinished(400) - 1) << "31 frames after the first";
    EXPECT_EQ(0, LogCount(CHIME));
    EXPECT_EQ(0, GetGamenManager().Result());
}

// Traced cases: at amplitude 32, row 0 lies 17 right of 48 and row 1 lies 24 left; at 0.5, row 31
// is one left; at 0 every row is at 48.
TEST(LogoRows, SwingInOppositeDirectionsAndSettleAt48) {
    const struct {
        int row;
        float amplitude;
        int x;
    } cases[] = {{0, 32.0f, 65}, {1, 32.0f, 24}, {2, 31.875f, 74}, {30, 1.0f, 48}, {31, 0.5f, 47}};
    for (const auto& c : cases) EXPECT_EQ(c.x, LogoRowX(c.row, c.amplitude)) << c.row << " " << c.amplitude;
    for (int i = 0; i < LOGO_ROW_NUM; ++i) EXPECT_EQ(48, LogoRowX(i, 0.0f)) << i;
}

TEST_F(LogoTest, TheRowsAreCutFromTheCommonTextureAndFollowTheAmplitude) {
    StartScreen("LOGO");
    const LogoWork& logo = GetLogoWork();
    for (int i = 0; i < LOGO_ROW_NUM; ++i) {
        const Sprite2DDrawRec& row = logo.rows[i]->rec;
        // Row i is drawn at y 176 + i and cut one pixel high from row i of the 160-wide common
        // texture.
        EXPECT_EQ(176 + i, row.y);
        EXPECT_EQ(i, row.srcY);
        EXPECT_EQ(160, row.srcWidth);
        EXPECT_EQ(1, row.srcHeight);
        EXPECT_STREQ("common/common.bmp", cResTexture.GetSlot(row.textureSlot).szFileName);
    }
    int run = 0;
    for (int frame : {1, 100, 256, 300}) {
        // run holds the frames already played, so each step advances to the absolute frame in the
        // list.
        Frames(frame - run);
        run = frame;
        // The amplitude falls 0.125 a frame from 32 and stops at 0 from frame 256: frame 100 gives
        // 19.5, frame 300 still gives 0.
        const float amplitude = 32.0f - 0.125f * static_cast<float>(frame < 256 ? frame : 256);
        EXPECT_FLOAT_EQ(amplitude, logo.amplitude) << frame;
        for (int i = 0; i < LOGO_ROW_NUM; ++i) EXPECT_EQ(LogoRowX(i, amplitude), logo.rows[i]->rec.x) << frame << " " << i;
    }
}

TEST_F(LogoTest, LeavesTheFirstSphereMapSheetInSlot10WhicheverItChose) {
    bool sawSecondSheet = false;
    // Up to twelve starts are tried until one loads the second sheet; the final check fails if
    // none does.
    for (int run = 0; run < 12 && !sawSecondSheet; ++run) {
        StartScreen("LOGO");
        const LogoWork& logo = GetLogoWork();
        const std::string loaded = cResTexture.GetSlot(LOGO_SPHEREMAP_SLOT).szFileName;
        sawSecondSheet = loaded == LOGO_SPHEREMAP2_FILE;
        EXPECT_TRUE(sawSecondSheet || loaded == LOGO_SPHEREMAP_FILE) << loaded;
        // wireFrame is set exactly when the second sheet was loaded and cell 7 was chosen.
        EXPECT_EQ(logo.wireFrame != 0, sawSecondSheet && logo.sphereMapCell == 7);
        for (MeshSprite* mesh : logo.meshes) {
            EXPECT_EQ(logo.sphereMapCell, mesh->rec.atlasCell);
            // Each mesh takes the chosen cell; its attribute is the wireframe fill when wireFrame
            // is set, otherwise the fixed value.
            EXPECT_EQ(logo.wireFrame != 0 ? ATR_FILL_WIREFRAME : 0x110000u, mesh->rec.attribute);
        }
        HoldControl(CTLID_A, true);
        ASSERT_GT(FramesUntilFinished(40), 0);
        HoldControl(CTLID_A, false);
        Frames(1);
        // However the run chose, the slot holds the first sheet again once the screen has ended.
        EXPECT_STREQ(LOGO_SPHEREMAP_FILE, cResTexture.GetSlot(LOGO_SPHEREMAP_SLOT).szFileName);
    }
    EXPECT_TRUE(sawSecondSheet) << "no run chose the second sheet";
}

TEST_F(LogoTest, AfterTheScreenEverythingItMadeIsGivenBack) {
    const int sprites = P1::GetSpriteFreeCount();
    const int blocks = P1::GetCcbFreeCount();
    StartScreen("LOGO");
    // The handles are copied while the screen runs because they are checked after it has ended.
    const Handle tasks[2] = {GetLogoWork().hAnimTask, GetLogoWork().hControlTask};
    HoldControl(CTLID_A, true);
    ASSERT_GT(FramesUntilFinished(40), 0);
    Frames(1);
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(blocks, P1::GetCcbFreeCount());
    // Both the animation and the control task have been deleted.
    for (const Handle& task : tasks) EXPECT_FALSE(P1::EnableTaskHandle(task));
    // The tree is emptied and the manager pointer cleared with the screen's end.
    EXPECT_EQ(0, GetLogoWork().tree.GetNum());
    EXPECT_EQ(nullptr, GetLogoWork().pManager);
}

// A mesh file with fewer than two meshes, or a key file with too few tracks for the two meshes
// or for the tree, is refused at the start: reported with the file's name, nothing shown, and
// the screen ends with 0 in its first frame.
struct RefusedCase {
    // Node count handed to WriteLogoModel.
    int nodes;
    // Track count written into the key file.
    int tracks;
    // Mesh count written into the mesh file.
    int meshes;
    // The file the error text must name.
    const char* file;
    // The expression the captured report must hold.
    const char* expr;
};

class LogoRefusal : public FrontScreenTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LogoRefusal, EndsInTheFirstFrameWithAReportNamingTheFile) {
    const RefusedCase& c = GetParam();
    // The model is written before StartScreen, which reads it as the screen begins.
    WriteLogoModel(c.nodes, c.tracks, 60, c.meshes);
    const int sprites = P1::GetSpriteFreeCount();
    ReportCapture capture;
    StartScreen("LOGO");
    EXPECT_TRUE(capture.Has(c.expr));
    EXPECT_NE(std::string::npos, FileErrorText().find(c.file)) << FileErrorText();
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount()) << "nothing is shown";
    // FramesUntilFinished returns 1: the refused screen ends in its first frame.
    EXPECT_EQ(1, FramesUntilFinished(5));
    EXPECT_EQ(0, GetGamenManager().Result());
    Frames(1);
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(0, LogCount(CHIME));
}

// With two meshes needed, {2, 1} and {1, 1} fall short of the mesh side, while {3, 2} and {5, 4}
// have tracks enough for the meshes and are refused by the tree side of the same check.
constexpr const char* TRACKS = "trackNum >= LOGO_MESH_NUM && trackNum >= tree.GetNum()";
INSTANTIATE_TEST_SUITE_P(TooFewTracksOrMeshes, LogoRefusal,
                         ::testing::Values(RefusedCase{2, 1, 2, "common/logo.kgy", TRACKS},
                                           RefusedCase{1, 1, 2, "common/logo.kgy", TRACKS},
                                           RefusedCase{3, 2, 2, "common/logo.kgy", TRACKS},
                                           RefusedCase{5, 4, 2, "common/logo.kgy", TRACKS},
                                           RefusedCase{2, 2, 1, "common/logo.mgy", "meshNum >= LOGO_MESH_NUM"},
                                           RefusedCase{2, 2, 0, "common/logo.mgy", "meshNum >= LOGO_MESH_NUM"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             // Names such as "Nodes2Tracks1Meshes2"; each of the six cases gets a
                             // different name, which gtest requires of parameter names.
                             const RefusedCase& c = info.param;
                             return "Nodes" + std::to_string(c.nodes) + "Tracks" + std::to_string(c.tracks) + "Meshes" +
                                    std::to_string(c.meshes);
                         });

TEST_F(LogoTest, AnswersItsNameAndRefusesUnknownMessages) {
    const Handle hLogo = ScreenTask("LOGO");
    // MsgIsName answers 1 only for the exact name; "LOGOS" answers 0.
    EXPECT_EQ(1, MsgIsName.Send(hLogo, "LOGO", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hLogo, "LOGOS", Handle()));
    EXPECT_EQ(nullptr, MsgFindFlag.Send(hLogo, "GAMEN", Handle()));
    ReportCapture capture;
    // An unknown message type answers -1 and is reported as an invalid state.
    EXPECT_EQ(-1, SendTaskMessage(hLogo, 777, 0, Handle()));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

}  // namespace
