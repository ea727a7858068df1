// The hero seen and followed on the sample world, headless: the walk-in's cut puts the camera
// behind him; pictures of him standing on his blob shadow and mid-walk; in a walk with turns the
// follow camera keeps its height, its distance and its eye on him; put-down prints the hero's
// and the camera's ready lines for the same place; a script hides hero and shadow in one frame;
// at the drop of the top terrace the edge view comes in its 16th frame. The blob shadow close behind
// him shows no outline of its quad, and nothing round its cell on the effect sheet reaches the
// texture filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "platform/sdl/gl_test_support.h"
#include "render_camera.h"
#include "system/resource/bmp_reader.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr float kQuarterTurn = 1.5707963f;

// The alpha channel of a square picture and its smaller levels, each texel the mean of four.
struct AlphaLevel {
    int size = 0;
    std::vector<float> alpha;
    float At(int x, int y) const {
        x = (x % size + size) % size;  // the sampler repeats the sheet
        y = (y % size + size) % size;
        return alpha[static_cast<std::size_t>(y) * size + x];
    }
    AlphaLevel Half() const {
        AlphaLevel half{size / 2, {}};
        half.alpha.resize(static_cast<std::size_t>(half.size) * half.size);
        for (int y = 0; y < half.size; ++y)
            for (int x = 0; x < half.size; ++x)
                half.alpha[static_cast<std::size_t>(y) * half.size + x] =
                    (At(2 * x, 2 * y) + At(2 * x + 1, 2 * y) + At(2 * x, 2 * y + 1) + At(2 * x + 1, 2 * y + 1)) / 4.0f;
        return half;
    }
};

class E2eHeroViewTest : public E2eHeroGameTest {
protected:
    E2eHeroViewTest() {
        // A label of the test's own in the copied stage: the script hides the hero.
        std::ofstream stage(std::filesystem::path(world.path()) / "script/stage0/stage0x.txt",
                            std::ios::binary | std::ios::app);
        stage << "*hidehero\r\n@SENDMSG PCHR 666 0\r\n@END\r\n";
    }
    // The follow camera's rules in this frame: eye 1.5 above the feet, 1.5 to 3.0 away
    // horizontally, looking at him.
    static void ExpectFollowing(const std::string& when) {
        const Vector3 hero = Position(), eye = gRenderCamera.GetEye(), at = gRenderCamera.GetLookAt();
        EXPECT_NEAR(hero.y + 1.5f, eye.y, 1e-3f) << when;
        const float flat = std::hypot(eye.x - hero.x, eye.z - hero.z);
        EXPECT_GE(flat, 1.5f - 1e-3f) << when;
        EXPECT_LE(flat, 3.0f + 1e-3f) << when;
        EXPECT_LT(std::hypot(at.x - hero.x, at.z - hero.z), 0.05f) << when;
    }
};

TEST_F(E2eHeroViewTest, TheHeroIsSeenFromBehindAndFollowedThroughAWalkWithTurns) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // The walk-in's cut put the camera straight behind him (he walked in facing +z).
    const Vector3 hero = Position(), eye = gRenderCamera.GetEye();
    EXPECT_NEAR(hero.x, eye.x, 1e-3f);
    EXPECT_LT(eye.z, hero.z - 1.4f);
    std::printf("after the walk-in: hero (%.3f, %.3f, %.3f), eye (%.3f, %.3f, %.3f)\n", hero.x, hero.y, hero.z, eye.x,
                eye.y, eye.z);
    ExpectFollowing("standing");
    ASSERT_EQ(3, App().RunFrames(3));
    EXPECT_TRUE(MatchesGolden("e2e_hero_standing", kWindow, kWindow, Frame(), kTolerance));

    Hold(CTLBIT_UP, 12);
    EXPECT_TRUE(MatchesGolden("e2e_hero_walking", kWindow, kWindow, Frame(), kTolerance));

    int frame = 0;
    const auto check = [&] { ExpectFollowing("frame " + std::to_string(++frame)); };
    Hold(CTLBIT_UP | CTLBIT_LEFT, 40, check);
    Hold(CTLBIT_UP, 20, check);
    Hold(CTLBIT_UP | CTLBIT_RIGHT, 60, check);
    Hold(CTLBIT_RIGHT, 30, check);
    Hold(0, 5, check);

    // Put-down: the hero's line and the camera's, for the same place.
    testing::internal::CaptureStderr();
    Hold(ControlBit(CTLID_C), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    float x, y, z, yaw, ex, ey, ez, lx, ly, lz;
    const std::size_t heroLine = printed.find("@@@@@ @PCHR ITEM PCHR");
    const std::size_t cameraLine = printed.find("@@@@@ @CAMERA LOOKAT");
    ASSERT_NE(std::string::npos, heroLine) << printed;
    ASSERT_NE(std::string::npos, cameraLine) << printed;
    ASSERT_EQ(4, std::sscanf(printed.c_str() + heroLine, "@@@@@ @PCHR ITEM PCHR\t%f\t%f\t%f %f", &x, &y, &z, &yaw));
    ASSERT_EQ(6, std::sscanf(printed.c_str() + cameraLine, "@@@@@ @CAMERA LOOKAT %f %f %f\t%f %f %f", &ex, &ey, &ez, &lx,
                             &ly, &lz));
    EXPECT_NEAR(x, lx, 1e-3f);
    EXPECT_NEAR(z, lz, 1e-3f);
    EXPECT_NEAR(y + 1.5f, ey, 1e-3f);
    const float flat = std::hypot(ex - x, ez - z);
    EXPECT_GE(flat, 1.5f - 1e-3f);
    EXPECT_LE(flat, 3.0f + 1e-3f);

    // "@SENDMSG PCHR 666 0": hero and shadow gone in the same frame.
    const std::vector<std::uint32_t> shown = Frame();
    GetGameRun().stage.RequestEvent("*hidehero");
    ASSERT_GT(RunUntil([] { return IsPlayerVisible(*s_pPlayerWork) == 0; }, 10), 0);
    const std::vector<std::uint32_t> hidden = Frame();
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_NE(shown, hidden);
    // The ground below the horizon, where he and his shadow stood (the sky above drifts).
    const auto ground = [](const std::vector<std::uint32_t>& frame) {
        return std::vector<std::uint32_t>(frame.begin() + kWindow * kWindow / 3, frame.end());
    };
    EXPECT_EQ(ground(hidden), ground(Frame())) << "nothing of him is left to go a frame later";
}

// Seen by the follow camera close behind him, the blob shadow under the hero darkens the grass from its rim
// to its middle and nothing outside it: no square outline of its quad. Along every row below his
// feet the grass only darkens from the window's edges toward the middle (golden picture).
TEST_F(E2eHeroViewTest, CloseBehindTheHeroHisBlobShadowShowsNoOutlineOfItsQuad) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHeroAt({125.0f, 0.0f, 44.0f}, 0.0f);
    ASSERT_EQ(40, App().RunFrames(40));
    const std::vector<std::uint32_t> frame = Frame();
    EXPECT_TRUE(MatchesGolden("e2e_hero_shadow_close", kWindow, kWindow, frame, kTolerance));
    // The grass is green above red and blue; the hero's clothes and skin are not.
    const auto grass = [](std::uint32_t c) { return Green(c) > Red(c) + 20 && Green(c) > Blue(c) + 20; };
    const int middle = kWindow / 2;
    int worst = 0, worstX = -1, worstY = -1;
    for (int y = 246; y < 400; ++y) {  // below his feet, above the gold counter
        for (const int step : {1, -1}) {
            int darkest = 255;
            for (int x = step > 0 ? 0 : kWindow - 1; x != middle; x += step) {
                const std::uint32_t c = frame[static_cast<std::size_t>(y) * kWindow + x];
                if (!grass(c)) break;
                if (Green(c) - darkest > worst) worst = Green(c) - darkest, worstX = x, worstY = y;
                darkest = std::min(darkest, Green(c));
            }
        }
    }
    EXPECT_LE(worst, 6) << "toward the hero the grass grows lighter again by " << worst << " at (" << worstX << ", "
                        << worstY << "): a dark line round the shadow";
}

// The blob shadow's cell on the effect sheet (0, 176, 32 x 32) and what the texture filter reads
// round it: its middle is opaque and its rim clear, and at the full-size picture and each of the
// four smaller mip levels the texels just outside the cell (the sheet wrapping round) are clear,
// so the flat quad's edges, sampled half a texel outside the cell, add nothing.
TEST_F(E2eHeroViewTest, NothingRoundTheBlobShadowsCellShowsAtAnyOfTheFirstFiveMipLevels) {
    constexpr int kCellX = 0, kCellY = 176, kCell = 32;
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile((std::filesystem::path(world.path()) / "common/effect.bmp").string().c_str(), sheet));
    ASSERT_EQ(256, sheet.width);
    ASSERT_EQ(256, sheet.height);
    AlphaLevel level{sheet.width, {}};
    for (std::uint32_t c : sheet.pixels) level.alpha.push_back(static_cast<float>(c >> 24));
    EXPECT_EQ(255.0f, level.At(kCellX + kCell / 2, kCellY + kCell / 2)) << "the shadow's middle";
    for (int i = 0; i < kCell; ++i) {
        EXPECT_EQ(0.0f, level.At(kCellX + i, kCellY)) << "the cell's top row at " << i;
        EXPECT_EQ(0.0f, level.At(kCellX, kCellY + i)) << "the cell's left column at " << i;
    }
    for (int k = 0; k <= 4; ++k, level = level.Half()) {
        const int x0 = kCellX >> k, y0 = kCellY >> k, n = kCell >> k;
        float ring = 0.0f;
        for (int i = -1; i <= n; ++i) {
            ring += level.At(x0 + i, y0 - 1) + level.At(x0 + i, y0 + n);
            ring += level.At(x0 - 1, y0 + i) + level.At(x0 + n, y0 + i);
        }
        EXPECT_EQ(0.0f, ring) << "the texels round the cell at mip level " << k;
    }
}

TEST_F(E2eHeroViewTest, AtTheDropOfTheTopTerraceTheEdgeViewComesInItsSixteenthFrame) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // Turned east with the camera behind him, then set on the top terrace (2 high) at its drop.
    MsgSetYaw.Send(Hero(), kQuarterTurn, Handle());
    Hold(ControlBit(CTLID_LS), 1);
    Hold(0, 15);
    s_pPlayerWork->vPos = {199.6f, 2.0f, 100.0f};
    ASSERT_EQ(1, App().RunFrames(1));  // the eye, far behind, is pulled in to its longest distance
    ExpectFollowing("at the drop");
    int frames = 0;
    while (GetCameraModeMachine().mode != CAMERA_MODE_MOVE5 && frames < 40) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++frames;
    }
    std::printf("edge view after %d frames\n", frames);
    EXPECT_EQ(16, frames);
}

}  // namespace
