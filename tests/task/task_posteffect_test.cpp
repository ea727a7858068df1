// Colour overlays on the started game: their making, the two ramps frame by frame, the shakes, the
// numbered commands, colour, visibility and name, the lookup through the P0 service, the delete
// that gives everything back, and the quad that the frame render draws.
#include "task/task_posteffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "d3dservice.h"
#include "drawer.h"
#include "orv.h"
#include "orv_fixture.h"
#include "orvservice.h"
#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/recording_drawer.h"

namespace {

class PostEffectTest : public OrvTest {
protected:
    // ASSERT_TRUE inside SetUp ends the test before its body when the game cannot start on the
    // fixture's backend, and TearDown ends the game after every test.
    void SetUp() override { ASSERT_TRUE(StartGame(backend)); }
    void TearDown() override { EndGame(); }

    // RunFrames reports how many frames it actually ran, so a short run fails here. ASSERT_EQ
    // returns only from this helper, not from the calling test.
    void Frames(int n) { ASSERT_EQ(n, GetPlatform().GetApplication().RunFrames(n)); }

    // The defaults give mode 1 at (0, 0) with a 0 by 0 display size. The last four arguments are
    // always the source rectangle 0, 0, 512, 512, and the render test reads that 512 back as the
    // quad's extent.
    Handle Make(const char* name, int mode = 1, int x = 0, int y = 0, int width = 0, int height = 0) {
        return CreatePostEffect(name, mode, x, y, width, height, 0, 0, 512, 512);
    }
    // Reaches the overlay's work block through GetPostEffect. A null result is recorded as a
    // failure.
    static PostEffect& Work(Handle hTask) {
        PostEffect* work = GetPostEffect(hTask);
        EXPECT_NE(nullptr, work);
        return *work;
    }
    // The draw record of the overlay's sprite: colour word, attribute bits, position and
    // rectangles all land here.
    static Sprite2DDrawRec& Rec(Handle hTask) { return Work(hTask).pSprite->rec; }
    // Sends the code as the first parameter of TASKMSG_NUMBER. The value returned is the overlay's
    // answer, 1 for every known code these tests use.
    static Param Command(Handle hTask, Param code) { return SendTaskMessage(hTask, TASKMSG_NUMBER, code, Handle()); }
    // The four floats travel by pointer in one MsgSetColor. Each is truncated per channel, as the
    // SetColor test traces.
    static void SetColour(Handle hTask, float r, float g, float b, float a) {
        const ColorParam colour{r, g, b, a};
        MsgSetColor.Send(hTask, &colour, Handle());
    }
    // The overlay itself is created at 1, and its fade and shake tasks read 14 whenever they are
    // idle.
    static int PriorityOf(Handle hTask) { return RESTCB::GetTask(hTask)->priority; }
    // Walks the P0 service's sub-task table from index 0, counts entries until Next gives null,
    // and closes the walk with End.
    static int SubTaskCount() {
        int count = 0;
        SubTaskTable::Iterator it;
        for (SubTaskEntry* entry = it.Begin(GetOrvServiceLink().subTasks, 0); entry != nullptr; entry = it.Next())
            ++count;
        it.End();
        return count;
    }
    // The sprite priority of P0 whose sub-layer 0 holds the overlay's quad, or -1.
    static int SpritePriorityOf(Handle hTask) {
        // The sprite is named "overlay" so that its draws appear as "2D:overlay" in the recorded
        // text. Each priority is drawn and taken on its own, so the first priority whose text
        // holds that mark is the answer.
        RecordingDrawer drawer;
        drawer.Name(Work(hTask).pSprite, "overlay");
        for (int priority = 0; priority < SPRITE_PRIORITY_NUM; ++priority) {
            P0::DrawSprites(priority, drawer, 0);
            if (drawer.Take().find("2D:overlay") != std::string::npos) return priority;
        }
        return -1;
    }
    // The quad stands within -6..+5 of its home on both axes.
    static bool NearHome(Handle hTask) {
        const PostEffect& work = Work(hTask);
        // Offsets are taken against homeX and homeY, which keep the position given at creation
        // while the shake moves rec.x and rec.y.
        const int dx = work.pSprite->rec.x - work.homeX;
        const int dy = work.pSprite->rec.y - work.homeY;
        return dx >= -6 && dx <= 5 && dy >= -6 && dy <= 5;
    }
    // Exact equality, used to prove that a shake has ended rather than merely stayed within
    // bounds.
    static bool AtHome(Handle hTask) {
        const PostEffect& work = Work(hTask);
        return work.pSprite->rec.x == work.homeX && work.pSprite->rec.y == work.homeY;
    }
};

// One creation case: the mode and display size passed in, the attribute bits expected besides
// ATR_ENABLE_COLOR, and the P0 sprite priority the quad must be drawn at.
struct MakeCase {
    int mode, width, height;
    std::uint32_t attribute;
    int spritePriority;
};

class PostEffectMake : public PostEffectTest, public ::testing::WithParamInterface<MakeCase> {};

// The rows show the mapping. Mode 0 gives ATR_RENDER_TEXTURE at priority 13, and mode 1 gives
// ATR_RENDER_TEXTURE1 at priority 4. ATR_SCREEN_UV appears only when width and height are both
// nonzero.
TEST_P(PostEffectMake, TheQuadTakesItsSourceItsSizeAndItsPriorityFromTheMode) {
    const MakeCase& c = GetParam();
    const Handle hTask = CreatePostEffect("::MainScreen", c.mode, 12, 34, c.width, c.height, 5, 6, 300, 200);
    const PostEffect& work = Work(hTask);
    const Sprite2DDrawRec& rec = work.pSprite->rec;
    EXPECT_EQ(c.attribute | ATR_ENABLE_COLOR, rec.attribute) << "colouring is on from the fade task's entry";
    EXPECT_EQ(c.spritePriority, SpritePriorityOf(hTask));
    EXPECT_EQ(12, rec.x);
    EXPECT_EQ(34, rec.y);
    EXPECT_EQ(0, rec.textureSlot);
    EXPECT_EQ(5, rec.srcX);
    EXPECT_EQ(6, rec.srcY);
    EXPECT_EQ(300, rec.srcWidth);
    EXPECT_EQ(200, rec.srcHeight);
    // The display size is checked only for the ATR_SCREEN_UV rows, because the others expect
    // nothing of it.
    if (c.attribute & ATR_SCREEN_UV) {
        EXPECT_EQ(c.width, rec.displayWidth);
        EXPECT_EQ(c.height, rec.displayHeight);
    }
    // The record's own alpha is 255, yet the colour word and work.alpha are both 0, so the overlay
    // starts invisible.
    EXPECT_EQ(255, rec.alpha);
    EXPECT_EQ(0u, rec.colour) << "transparent black";
    EXPECT_EQ(0, work.alpha);
    EXPECT_EQ(12, work.homeX);
    EXPECT_EQ(34, work.homeY);
    EXPECT_STREQ("::MainScreen", work.name);
    // The registration carries the overlay's handle, which is what the P0 name lookup below
    // returns.
    EXPECT_EQ(hTask, work.registration.data);

    EXPECT_EQ(1, PriorityOf(hTask));
    EXPECT_EQ(14, PriorityOf(work.hFadeTask));
    EXPECT_EQ(14, PriorityOf(work.hShakeTask));
    // A new overlay's fade task already runs the alpha-up process while parked at 14.
    EXPECT_EQ(&PostEffectAlphaUpProc, RESTCB::GetTask(work.hFadeTask)->process);
    EXPECT_EQ(&PostEffectShakeProc, RESTCB::GetTask(work.hShakeTask)->process);
    EXPECT_EQ(hTask, gServiceP0.FindSubTask("::MainScreen", true)) << "the P0 service finds it by name";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PostEffectMake,
    ::testing::Values(MakeCase{0, 256, 240, ATR_RENDER_TEXTURE | ATR_SCREEN_UV, 13},
                      MakeCase{1, 256, 240, ATR_RENDER_TEXTURE1 | ATR_SCREEN_UV, 4},
                      MakeCase{0, 0, 240, ATR_RENDER_TEXTURE, 13},  // the size only with both
                      MakeCase{1, 256, 0, ATR_RENDER_TEXTURE1, 4}, MakeCase{1, 0, 0, ATR_RENDER_TEXTURE1, 4}),
    [](const ::testing::TestParamInfo<MakeCase>& info) {
        // Names such as "Mode1Size256x240". Mode and size alone differ across all five rows, as
        // gtest requires.
        const MakeCase& c = info.param;
        return "Mode" + std::to_string(c.mode) + "Size" + std::to_string(c.width) + "x" + std::to_string(c.height);
    });

// Free counts are taken first. Both bad modes stop on the sourceMode check and leave the task and
// ccb counts unchanged, so the check comes before anything is allocated.
TEST_F(PostEffectTest, ABadModeOrAFullPoolStopsBeforeAnythingIsTaken) {
    const int tasks = P0::GetTaskFreeCount();
    const int ccbs = P0::GetCcbFreeCount();
    EXPECT_STOP(Make("::Bad", 2), "sourceMode == 0 || sourceMode == 1");
    EXPECT_STOP(Make("::Bad", -1), "sourceMode == 0 || sourceMode == 1");
    EXPECT_EQ(tasks, P0::GetTaskFreeCount());
    EXPECT_EQ(ccbs, P0::GetCcbFreeCount());

    // An 8-byte control block used only to use up every free P0 ccb. The ReportCapture keeps the
    // reports from that filling out of the output.
    struct Filler {
        char bytes[8];
    };
    {
        ReportCapture quiet;
        while (P0::GetCcbFreeCount() > 0) ASSERT_NE(nullptr, (CcbClass<Filler, P0>::Create()));
    }
    // With no ccb left, creation stops on "pCcb". The unchanged task count shows that no task was
    // taken before that check.
    EXPECT_STOP(Make("::Full"), "pCcb");
    EXPECT_EQ(tasks, P0::GetTaskFreeCount());
}

// Every free P0 sprite is taken first, so the overlay's own sprite request is the one that fails.
TEST_F(PostEffectTest, NoFreeSpriteStopsInsteadOfDrawingThroughNull) {
    while (P0::GetSpriteFreeCount() > 0) ASSERT_NE(nullptr, P0::NewSprite<Sprite2D>());
    EXPECT_STOP(Make("::NoSprite"), "pSprite");
}

// Colour 10, 20, 30 is 0x0A141E in the low bytes. The entry sets alpha 255, and each frame takes
// 10, so frame f gives max(255 - 10f, 0). Frame 25 gives 5, and frame 26 clamps -5 to 0.
TEST_F(PostEffectTest, FadeOutRampsFrom255DownToZeroIn26FramesAndKeepsColouring) {
    const Handle hTask = Make("::MainScreen");
    SetColour(hTask, 10, 20, 30, 0);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_FADE_OUT));
    EXPECT_EQ(255, Work(hTask).alpha) << "the ramp's entry";
    for (int frame = 1; frame <= 26; ++frame) {
        Frames(1);
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::max(255 - 10 * frame, 0));
        ASSERT_EQ(alpha << 24 | 0x0A141Eu, Rec(hTask).colour) << "frame " << frame;
    }
    // On frame 27 the finished ramp has parked its task at 14, and five more frames leave the word
    // at alpha 0.
    Frames(1);
    EXPECT_EQ(14, PriorityOf(Work(hTask).hFadeTask)) << "parked at its end";
    Frames(5);
    EXPECT_EQ(0x000A141Eu, Rec(hTask).colour);
    EXPECT_TRUE(Rec(hTask).attribute & ATR_ENABLE_COLOR) << "stays set until the next switch";

    // OPAQUE writes alpha 0xFF into the word in the same call, with no frame run.
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_OPAQUE));
    EXPECT_EQ(0xFF0A141Eu, Rec(hTask).colour) << "opaque at once, without a ramp";
}

// From 0, five frames give 50. The second FADE_IN resets to 0, and frame f then gives min(10f,
// 255): frame 25 is 250, and frame 26 clamps 260 to 255.
TEST_F(PostEffectTest, FadeInSentTwiceRestartsFromZeroAndEndsAt255) {
    const Handle hTask = Make("::MainScreen");
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_FADE_IN));
    Frames(5);
    EXPECT_EQ(50u << 24, Rec(hTask).colour);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_FADE_IN));
    EXPECT_EQ(0, Work(hTask).alpha);
    EXPECT_TRUE(Rec(hTask).attribute & ATR_ENABLE_COLOR) << "left and entered again";
    for (int frame = 1; frame <= 26; ++frame) {
        Frames(1);
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(10 * frame, 255));
        ASSERT_EQ(alpha << 24, Rec(hTask).colour) << "frame " << frame << " after the restart";
    }
    Frames(1);
    EXPECT_EQ(14, PriorityOf(Work(hTask).hFadeTask));

    // A switch in the middle of a ramp: the other ramp starts from its own start value.
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_FADE_OUT));
    Frames(3);
    // Three frames of fade-out bring the field to 225. FADE_IN then restarts at 0, so one frame
    // gives 10, not 235.
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_FADE_IN));
    Frames(1);
    EXPECT_EQ(10u << 24, Rec(hTask).colour);
}

TEST_F(PostEffectTest, AShortShakeMovesTheQuadForFourFramesAndSettlesHomeOnTheFifth) {
    // The home is (40, 30). The short shake must leave it on at least one of frames 1 to 4, stay
    // within NearHome, and be exactly home on frame 5.
    const Handle hTask = Make("::MainScreen", 1, 40, 30);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_SHAKE_SHORT));
    bool moved = false;
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        ASSERT_TRUE(NearHome(hTask)) << "frame " << frame;
        moved = moved || !AtHome(hTask);
    }
    EXPECT_TRUE(moved);
    Frames(1);
    EXPECT_TRUE(AtHome(hTask)) << "exactly home on the fifth frame";
    Frames(1);
    // By frame 6 the shake task has parked at 14, and three more frames leave the quad home.
    EXPECT_EQ(14, PriorityOf(Work(hTask).hShakeTask));
    Frames(3);
    EXPECT_TRUE(AtHome(hTask));
}

TEST_F(PostEffectTest, AnEndlessShakeRunsUntilStoppedAndOnlyMovesTheQuad) {
    const Handle hTask = Make("::MainScreen", 1, 40, 30);
    // Alpha 200 from SetColour sits in the colour word's top byte before the shake starts.
    SetColour(hTask, 1, 2, 3, 200);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_SHAKE));
    int moved = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        ASSERT_TRUE(NearHome(hTask)) << "frame " << frame;
        moved += AtHome(hTask) ? 0 : 1;
    }
    // Over 20 frames more than 10 must be off home, so the quad cannot merely sit still.
    EXPECT_GT(moved, 10);
    EXPECT_EQ(-1, Work(hTask).alpha) << "the shared field counts without end";
    EXPECT_EQ(200u << 24 | 0x010203u, Rec(hTask).colour) << "the colour word is not rebuilt by the shake";
    // SHAKE_STOP returns the quad home within the command itself, before any frame, and parks the
    // shake task.
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_SHAKE_STOP));
    EXPECT_TRUE(AtHome(hTask)) << "at once";
    Frames(2);
    EXPECT_TRUE(AtHome(hTask));
    EXPECT_EQ(14, PriorityOf(Work(hTask).hShakeTask));
    // HALF rebuilds the word from the stored RGB 1, 2, 3 with alpha 0x80, replacing both the stale
    // 200 and the field's -1.
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_HALF));
    EXPECT_EQ(0x80010203u, Rec(hTask).colour) << "the next colour change sets the field again";
}

TEST_F(PostEffectTest, AShakeAndARampSharingTheFieldNeverSpoilTheColourOrRunAway) {
    // Mode 0 at (100, 100) with RGB 0x112233. The shake and the fade-out start together, so both
    // write the shared field in the same frames.
    const Handle hTask = Make("::MainScreen", 0, 100, 100);
    SetColour(hTask, 0x11, 0x22, 0x33, 0);
    Command(hTask, POSTEFFECT_SHAKE);
    Command(hTask, POSTEFFECT_FADE_OUT);
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        // On every frame the low 24 bits must keep the RGB, and the field must stay within
        // -1..255.
        ASSERT_EQ(0x112233u, Rec(hTask).colour & 0xFFFFFFu) << "frame " << frame;
        ASSERT_GE(Work(hTask).alpha, -1);
        ASSERT_LE(Work(hTask).alpha, 255);
        ASSERT_TRUE(NearHome(hTask));
    }
    // The second pair runs for 300 frames, well past any ramp's 26, and the field must keep to the
    // same bounds throughout.
    Command(hTask, POSTEFFECT_SHAKE_SHORT);
    Command(hTask, POSTEFFECT_FADE_IN);
    for (int frame = 1; frame <= 300; ++frame) {
        Frames(1);
        ASSERT_GE(Work(hTask).alpha, -1);
        ASSERT_LE(Work(hTask).alpha, 255);
    }
    Command(hTask, POSTEFFECT_SHAKE_STOP);
    EXPECT_TRUE(AtHome(hTask));
}

TEST_F(PostEffectTest, NumberedCommandsShowHideAndStopOnUnknownCodes) {
    const Handle hTask = Make("::MainScreen");
    SetColour(hTask, 0xAA, 0xBB, 0xCC, 3);
    // HALF and OPAQUE replace the alpha 3 from SetColour with 0x80 and 0xFF, keeping RGB 0xAABBCC.
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_HALF));
    EXPECT_EQ(0x80AABBCCu, Rec(hTask).colour);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_OPAQUE));
    EXPECT_EQ(0xFFAABBCCu, Rec(hTask).colour);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_HIDE));
    EXPECT_TRUE(Rec(hTask).attribute & ATR_HIDE);
    EXPECT_EQ(1, Command(hTask, POSTEFFECT_SHOW));
    EXPECT_FALSE(Rec(hTask).attribute & ATR_HIDE);
    // Codes 6, 10, 11, -1 and 1000 each stop with the text "0".
    for (const Param code : {Param{6}, Param{10}, Param{11}, Param{-1}, Param{1000}})
        EXPECT_STOP(Command(hTask, code), "0");
}

TEST_F(PostEffectTest, SetColorKeepsTheLowByteOfEachTruncatedValue) {
    struct ColourCase {
        ColorParam colour;
        std::uint32_t word;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each channel is truncated towards zero and its low byte kept, packed as alpha, red, green,
    // blue. 300 becomes 44, which is 0x2C; -1 becomes 0xFF; 20.9 becomes 0x14. The first case
    // therefore gives 0x2C2CFF14.
    const ColourCase cases[] = {
        {{300.0f, -1.0f, 20.9f, 300.0f}, 0x2C2CFF14u},      // 300 keeps 44; -1 is 0xFF
        {{255.9f, 0.5f, 128.0f, 128.99f}, 0x80FF0080u},     // truncated towards zero
        {{nan, 1e20f, -1e20f, 3e9f}, 0x00000000u},          // no int32 holds them
    };
    const Handle hTask = Make("::MainScreen");
    for (const ColourCase& c : cases) {
        // MsgSetColor answers 0. work.alpha equals the word's top byte, so 0x2C reads 44 and 0x80
        // reads 128.
        EXPECT_EQ(0, SendTaskMessage(hTask, MsgSetColor.GetId(), MsgSetColor.ToParam(&c.colour), Handle()));
        EXPECT_EQ(c.word, Rec(hTask).colour);
        EXPECT_EQ(static_cast<std::int32_t>(c.word >> 24), Work(hTask).alpha);
    }
}

TEST_F(PostEffectTest, VisibilityNameAndScreenPosition) {
    // A 30-character name, of which the work block keeps the first 25.
    const Handle hTask = Make("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 1, 12, 34);
    MsgSetVisible.Send(hTask, 0, Handle());
    EXPECT_TRUE(Rec(hTask).attribute & ATR_HIDE);
    // Any nonzero visibility shows the quad; 5 acts like 1.
    MsgSetVisible.Send(hTask, 5, Handle());
    EXPECT_FALSE(Rec(hTask).attribute & ATR_HIDE);

    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXY", Work(hTask).name) << "25 characters kept";
    EXPECT_EQ(1, MsgIsName.Send(hTask, "ABCDEFGHIJKLMNOPQRSTUVWXY", Handle()));
    // Only the first 25 characters are compared, so a longer string with the same prefix still
    // matches. The "...WXZ" case differs at character 25 and fails, and a null name answers 0.
    EXPECT_EQ(1, MsgIsName.Send(hTask, "ABCDEFGHIJKLMNOPQRSTUVWXYzz", Handle())) << "only 25 count";
    EXPECT_EQ(0, MsgIsName.Send(hTask, "ABCDEFGHIJKLMNOPQRSTUVWXZ", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hTask, "ABC", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hTask, nullptr, Handle()));
    EXPECT_EQ(hTask, gServiceP0.FindSubTask("ABCDEFGHIJKLMNOPQRSTUVWXY", true));
    EXPECT_TRUE(gServiceP0.FindSubTask("::Nobody", false).IsNull());

    // MsgGetPosition2D answers a pointer to the creation position as floats: 12 and 34.
    const Vector2* position = MsgGetPosition2D.Send(hTask, Handle());
    ASSERT_NE(nullptr, position);
    EXPECT_FLOAT_EQ(12.0f, position->x);
    EXPECT_FLOAT_EQ(34.0f, position->y);
}

TEST_F(PostEffectTest, LookupAnswersAndMessagesTheOverlayDoesNotKnow) {
    const Handle hTask = Make("::MainScreen");
    const PostEffect& work = Work(hTask);
    // The lookup messages MsgFindCommand, MsgFindFlag and MsgServiceNotice are answered 0 by the
    // overlay.
    EXPECT_EQ(0, SendTaskMessage(hTask, MsgFindCommand.GetId(), 0, Handle()));
    EXPECT_EQ(0, SendTaskMessage(hTask, MsgFindFlag.GetId(), MsgFindFlag.ToParam("X"), Handle()));
    EXPECT_EQ(0, SendTaskMessage(hTask, MsgServiceNotice.GetId(), 0, Handle()));
    // Message 42 is unknown to all three tasks. Each answers -1 and reports "Invalid State".
    for (const Handle hAsked : {hTask, work.hFadeTask, work.hShakeTask}) {
        ReportCapture reports;
        EXPECT_EQ(-1, SendTaskMessage(hAsked, 42, 0, Handle()));
        EXPECT_TRUE(reports.Has("!\"Invalid State\""));
    }
    ReportCapture reports;
    // The fade task does not answer MsgIsName, so only the overlay task itself is found by name.
    EXPECT_EQ(-1, SendTaskMessage(work.hFadeTask, MsgIsName.GetId(), MsgIsName.ToParam("::MainScreen"), Handle()));
}

// MsgDelete may reach any of the three tasks; each time everything goes back.
class PostEffectDelete : public PostEffectTest, public ::testing::WithParamInterface<int> {};

TEST_P(PostEffectDelete, GivesBackTasksSpriteControlBlockAndListEntry) {
    // A second overlay made first gives the list a neighbour whose link must survive the deletion.
    const Handle hOther = Make("::Other");
    const int tasks = P0::GetTaskFreeCount();
    const int ccbs = P0::GetCcbFreeCount();
    const int sprites = P0::GetSpriteFreeCount();
    const int entries = SubTaskCount();

    // One overlay takes three tasks, one ccb, one sprite and one sub-task entry.
    const Handle hTask = Make("::Gone", 1, 20, 20);
    EXPECT_EQ(tasks - 3, P0::GetTaskFreeCount());
    EXPECT_EQ(ccbs - 1, P0::GetCcbFreeCount());
    EXPECT_EQ(sprites - 1, P0::GetSpriteFreeCount());
    EXPECT_EQ(entries + 1, SubTaskCount());
    const PostEffect& work = Work(hTask);
    const Handle hFade = work.hFadeTask;
    const Handle hShake = work.hShakeTask;
    // Both ramps are running when the delete arrives, so the deletion happens mid-ramp and
    // mid-shake.
    Command(hTask, POSTEFFECT_FADE_OUT);
    Command(hTask, POSTEFFECT_SHAKE);
    Frames(2);

    const Handle receivers[] = {hTask, hFade, hShake};
    // The parameter chooses which of the three tasks receives MsgDelete. Every choice must give
    // back all four kinds of resource.
    EXPECT_EQ(0, SendTaskMessage(receivers[GetParam()], MsgDelete.GetId(), 0, Handle()));
    EXPECT_EQ(tasks, P0::GetTaskFreeCount());
    EXPECT_EQ(ccbs, P0::GetCcbFreeCount());
    EXPECT_EQ(sprites, P0::GetSpriteFreeCount());
    // An entry left behind would be linked a second time by the next overlay, closing the list.
    ASSERT_EQ(entries, SubTaskCount()) << "the overlay has left the sub-task table";
    for (const Handle h : {hTask, hFade, hShake}) EXPECT_FALSE(RESTCB::EnableHandle(h));
    EXPECT_TRUE(gServiceP0.FindSubTask("::Gone", false).IsNull());
    EXPECT_EQ(hOther, gServiceP0.FindSubTask("::Other", true)) << "the list stays whole";
    // Three frames run with the deleted tasks gone before the parts are reused.
    Frames(3);

    // The freed parts serve the next overlay.
    const Handle hAgain = Make("::Gone");
    EXPECT_EQ(hAgain, gServiceP0.FindSubTask("::Gone", true));
    EXPECT_EQ(entries + 1, SubTaskCount());
}

std::string ReceiverName(const ::testing::TestParamInfo<int>& info) {
    // Index order matches the receivers array in the delete test: overlay, fade task, shake task.
    static const char* const names[] = {"Overlay", "FadeTask", "ShakeTask"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Receivers, PostEffectDelete, ::testing::Values(0, 1, 2), ReceiverName);

// The frame render draws the overlay's quad: mode 1 on the back buffer among priorities 4 to 2,
// mode 0 into render target 1 among priorities 13 to 5; a hidden one not at all.
TEST_F(PostEffectTest, TheFrameRenderDrawsTheColouredQuadAtItsPriority) {
    const Handle hScreen = Make("::Screen", 1);
    // Red at full alpha makes the word 0xFFFF0000, and blue at 128 makes it 0x800000FF. drawsOf
    // finds each quad by those words.
    SetColour(hScreen, 255, 0, 0, 255);
    const Handle hScene = Make("::Scene", 0, 0, 0, 128, 64);
    SetColour(hScene, 0, 0, 255, 128);

    NullGraphics& graphics = backend.null.graphics;
    // Keeps screen-format draws whose first vertex carries the given colour, so each overlay's
    // quad is told apart by colour alone.
    auto drawsOf = [&graphics](std::uint32_t colour) {
        std::vector<NullDraw> found;
        for (const NullDraw& draw : graphics.draws())
            if (draw.format == VertexFormat::Screen && !draw.screenVertices.empty() &&
                draw.screenVertices[0].colour == colour)
                found.push_back(draw);
        return found;
    };
    // Clearing first means only the draws of the next frame are counted.
    graphics.ClearDraws();
    Frames(1);
    const std::vector<NullDraw> screen = drawsOf(0xFFFF0000u);
    ASSERT_EQ(1u, screen.size());
    EXPECT_EQ(graphics.GetBackBufferSurface(), screen[0].target);
    EXPECT_EQ("tech03", screen[0].technique);
    EXPECT_EQ(9, screen[0].pass);
    ASSERT_EQ(4u, screen[0].screenVertices.size());
    // The first vertex is at x 0, and vertex 2 is the far corner.
    EXPECT_FLOAT_EQ(0.0f, screen[0].screenVertices[0].x);
    EXPECT_FLOAT_EQ(512.0f, screen[0].screenVertices[2].x) << "the source rectangle's size";
    EXPECT_FLOAT_EQ(512.0f, screen[0].screenVertices[2].y);

    const std::vector<NullDraw> scene = drawsOf(0x800000FFu);
    ASSERT_EQ(1u, scene.size());
    // The mode 0 quad is drawn into the surface of render texture 1 and spans its 128 by 64
    // display size.
    EXPECT_EQ(graphics.GetTextureSurface(gRenderText.GetTexture(1)), scene[0].target);
    EXPECT_FLOAT_EQ(128.0f, scene[0].screenVertices[2].x) << "the display size";
    EXPECT_FLOAT_EQ(64.0f, scene[0].screenVertices[2].y);

    Command(hScreen, POSTEFFECT_HIDE);
    graphics.ClearDraws();
    Frames(1);
    EXPECT_TRUE(drawsOf(0xFFFF0000u).empty());
}

}  // namespace
