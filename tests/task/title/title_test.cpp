// The title screen on the null backend: the keys that end it and when, what it plays and stops,
// what it gives back, the blinking prompt and the drop's round of forming, falling and splashing.
#include "task/title/title.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "system/resource/resource.h"
#include "task/logo/front_screen_fixture.h"

namespace {

// The log line of the decide sound, counted to see how often it played.
constexpr const char* DECIDE = "PlaySound sound/se13.wav once 1.000";

using TitleTest = FrontScreenTest;

TEST_F(TitleTest, StartsCoveredFadesInAndPlaysItsMusicLooping) {
    StartScreen("TITLE");
    // The title music is loaded once and played looping.
    EXPECT_EQ(1, LogCount("LoadMusic bgm\\feather.mid"));
    EXPECT_EQ(1, LogCount("PlayMusic bgm\\feather.mid loop"));
    // The title texture gets a slot of 20 or above, and that slot holds TITLE_TEXTURE_FILE.
    const int slot = GetTitleWork().textureSlot;
    ASSERT_GE(slot, 20);
    EXPECT_STREQ(TITLE_TEXTURE_FILE, cResTexture.GetSlot(slot).szFileName);
    Frames(1);
    // By the end of frame 1 the fake overlay has received codes 5 and 1.
    EXPECT_EQ((std::vector<int>{5, 1}), FakeOverlayCodes());
    Frames(200);
    EXPECT_TRUE(Running()) << "no menu, no time limit: it waits for a key";
}

// Attack and the screens key decide; the screen ends 16 frames after the key's frame.
class TitleKey : public FrontScreenTest, public ::testing::WithParamInterface<int> {};

// The key is held from frame 2. The decide sound plays once and code 0 is added to the overlay.
TEST_P(TitleKey, DecidesPlaysSound13AndEnds16FramesLater) {
    StartScreen("TITLE");
    Frames(1);
    HoldControl(GetParam(), true);
    Frames(1);
    EXPECT_EQ(1, LogCount(DECIDE));
    EXPECT_EQ((std::vector<int>{5, 1, 0}), FakeOverlayCodes());
    // Sixteen further frames end the screen with result 0, and the still-held key does not play
    // the sound again.
    EXPECT_EQ(16, FramesUntilFinished(40));
    EXPECT_EQ(0, GetGamenManager().Result());
    EXPECT_EQ(1, LogCount(DECIDE)) << "held keys are pressed once";
}

INSTANTIATE_TEST_SUITE_P(AttackAndScreens, TitleKey, ::testing::Values(CTLID_A, CTLID_START),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the two instances after their controls, since gtest names
                             // must be identifiers.
                             return std::string(info.param == CTLID_A ? "Attack" : "Screens");
                         });

TEST_F(TitleTest, AKeyInTheFirstFrameStillEnds16FramesLater) {
    StartScreen("TITLE");
    // The key is held before any frame has run, yet the count after the key's frame is still 16.
    HoldControl(CTLID_A, true);
    Frames(1);
    EXPECT_EQ(1, LogCount(DECIDE));
    EXPECT_EQ(16, FramesUntilFinished(40));
}

TEST_F(TitleTest, RunDoesNotEndIt) {
    StartScreen("TITLE");
    // CTLID_B held for 60 frames neither ends the screen nor plays the decide sound.
    HoldControl(CTLID_B, true);
    Frames(60);
    EXPECT_TRUE(Running());
    EXPECT_EQ(0, LogCount(DECIDE));
}

TEST_F(TitleTest, AfterwardsSoundSlot1IsStoppedItsTextureSlotFreeAndTheMusicStopped) {
    const int freeSlots = cResTexture.GetFreeCount();
    const int sprites = P1::GetSpriteFreeCount();
    StartScreen("TITLE");
    const int slot = GetTitleWork().textureSlot;
    const Handle tasks[3] = {GetTitleWork().hAnimTask, GetTitleWork().hControlTask, GetTitleWork().hDropTask};
    EXPECT_EQ(freeSlots - 1, cResTexture.GetFreeCount());
    HoldControl(CTLID_A, true);
    // The key is held before the first frame and FramesUntilFinished counts that frame too, so 1 +
    // 16 gives 17.
    ASSERT_EQ(17, FramesUntilFinished(40));
    EXPECT_EQ(1, LogCount("StopSound sound/se01.wav"));
    EXPECT_EQ(0, cResTexture.GetSlot(slot).bUse);
    EXPECT_EQ(freeSlots, cResTexture.GetFreeCount());
    EXPECT_GE(LogCount("StopMusic"), 1);
    EXPECT_FALSE(GetSystemCore().musicPlayer.IsMusicPlaying());
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    // All three title tasks are invalid afterwards, and pManager has been cleared.
    for (const Handle& task : tasks) EXPECT_FALSE(P1::EnableTaskHandle(task));
    EXPECT_EQ(nullptr, GetTitleWork().pManager);
}

TEST_F(TitleTest, ThePromptBlinksEveryTenFrames) {
    StartScreen("TITLE");
    const Sprite2D* prompt = GetTitleWork().sprites[TITLE_PROMPT];
    // The prompt is visible through frame 9, hidden on frame 10, and visible again by frame 20.
    Frames(9);
    EXPECT_EQ(0u, prompt->rec.attribute & ATR_HIDE);
    Frames(1);
    EXPECT_EQ(ATR_HIDE, prompt->rec.attribute & ATR_HIDE);
    Frames(10);
    EXPECT_EQ(0u, prompt->rec.attribute & ATR_HIDE);
}

// The drop's round: frames 0 to 4 at (192, 102) over 20 frames, a fall of 15 frames to y 198,
// the splash in the 16th without moving, frames 5 to 8 three frames each, and again.
TEST_F(TitleTest, TheDropFormsIn20FramesFallsFor15AndSplashes) {
    StartScreen("TITLE");
    const Sprite2D* drop = GetTitleWork().sprites[TITLE_DROP];
    EXPECT_EQ(TITLE_DROP_X, drop->rec.x);
    const struct {
        int frame;
        int picture;  // drop frame j: v = 16 j
        int y;
    } steps[] = {
        {1, 0, 102},  {4, 0, 102},  {5, 1, 102},   {19, 3, 102},  {20, 4, 102},  {21, 4, 102},  {22, 4, 104},
        {34, 4, 186}, {35, 4, 198}, {36, 4, 198},  {38, 4, 198},  {39, 5, 198},  {42, 6, 198},  {45, 7, 198},
        {48, 8, 198}, {50, 8, 198}, {51, 0, 102},  {56, 1, 102},  {71, 4, 102},  {85, 4, 186},  {86, 4, 198},
    };
    // run holds the frames already run, so each step advances only by the difference. From 4 to 5,
    // for example, one frame runs.
    int run = 0;
    for (const auto& step : steps) {
        Frames(step.frame - run);
        run = step.frame;
        // srcY follows the picture index (picture 8 reads 128), while srcX stays at 160
        // throughout.
        EXPECT_EQ(16 * step.picture, drop->rec.srcY) << "frame " << step.frame;
        EXPECT_EQ(160, drop->rec.srcX);
        EXPECT_EQ(step.y, drop->rec.y) << "frame " << step.frame;
    }
}

// Each piece is checked by ExpectPiece and must come from the title's own texture slot.
TEST_F(TitleTest, PiecesAreCutFromTheTitleTextureAsLaidOut) {
    StartScreen("TITLE");
    const TitleWork& title = GetTitleWork();
    const struct {
        int index;
        SpritePiece piece;
    } pieces[] = {{TITLE_PICTURE, {0, 48, 0, 192, 256, 48}},
                  {TITLE_PROMPT, {112, 176, 0, 240, 64, 16}},
                  {TITLE_SECOND_LINE, {80, 208, 64, 240, 112, 16}},
                  {TITLE_COLUMN, {160, 70, 176, 0, 80, 128}},
                  {TITLE_DROP, {192, 102, 160, 0, 16, 16}}};
    for (const auto& p : pieces) {
        const Sprite2DDrawRec& rec = title.sprites[p.index]->rec;
        ExpectPiece(rec, p.piece, p.index);
        EXPECT_EQ(title.textureSlot, rec.textureSlot) << p.index;
    }
    // The model and sphere attribute words are compared whole.
    EXPECT_EQ(0x38000u, title.model->rec.attribute);
    EXPECT_EQ(0x120000u, title.sphere->rec.attribute);
}

TEST_F(TitleTest, AModelFileWithoutAMeshIsReportedAndLeftHidden) {
    // A mesh file with a count of 0 is written under the name the title loads.
    WriteMesh("common/title.mgy", 0);
    StartScreen("TITLE");
    // The file error text must name the file, and the model is hidden while the sphere stays
    // shown.
    EXPECT_NE(std::string::npos, FileErrorText().find("common/title.mgy")) << FileErrorText();
    EXPECT_EQ(ATR_HIDE, GetTitleWork().model->rec.attribute & ATR_HIDE);
    EXPECT_EQ(0u, GetTitleWork().sphere->rec.attribute & ATR_HIDE);
    Frames(5);  // drawn without the model
    HoldControl(CTLID_A, true);
    // The screen still runs and ends 17 frames after the key, exactly as with the model.
    EXPECT_EQ(17, FramesUntilFinished(40));
}

TEST_F(TitleTest, TheSphereShimmersWithTime) {
    StartScreen("TITLE");
    Frames(16);  // t = 1.6: sin t ≈ 0.9996, c = 254
    EXPECT_EQ(0x01fefe01u, GetTitleWork().sphere->rec.colour);
}

}  // namespace
