// The README's "Your first five minutes", steps 1 to 3, pressed as written in the real game on a
// copy of the sample world: the keys the README names, read through the keyboard table as the
// keyboard would send them, held for the times it gives (the game runs 60 frames a second; a tap
// is a tenth of a second, and a player takes a third of a second between two keys). What the
// player meets is checked where he meets it: the save signboard's hint in the message window and
// the slot file written, the waving man's line in the window, the game loaded again from that
// file walking in at the start, and the Zels drawn on the screen as he walks towards them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "render_camera.h"
#include "system/control/control_names.h"
#include "system/control/key_tables.h"
#include "system/file/record_file.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/objmons/mons_zel.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/gamedata_service.h"
#include "task/task_msg.h"
#include "typesafeprocess/p_system/sprite.h"
#include "xgy/xservice.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kTapFrames = 6;
constexpr int kBetweenKeys = 20;

class ReadmeFirstMinutes : public E2eHeroGameTest {
protected:
    // The control bits the keyboard sends for the key of that name ("up", "shift", "X", ...).
    static std::uint32_t Key(const char* name) {
        const int id = FindControlIdOfKey(KeyCodeFromName(name));
        EXPECT_GE(id, 0) << "no control for the key " << name;
        return id < 0 ? 0u : ControlBit(id);
    }
    // A short press, then the player's pause before the next key.
    void Tap(const char* key) {
        Hold(Key(key), kTapFrames);
        Hold(0, kBetweenKeys);
    }
    void Taps(std::initializer_list<const char*> keys) {
        for (const char* key : keys) Tap(key);
    }
    // Up held for the seconds given (`each` after every frame), then the pause.
    void HoldUp(double seconds, const std::function<void()>& each = [] {}) {
        Hold(Key("up"), static_cast<int>(std::lround(seconds * kFramesPerSecond)), each);
        Hold(0, kBetweenKeys);
    }
    // "Shift until four corners close in on it": Shift, and once more when the first press only
    // swung the camera behind him.
    void ShiftUntilLockedOn(const char* name) {
        Tap("shift");
        if (GetLockOnTarget().IsNull()) Tap("shift");
        ASSERT_EQ(gServiceP0.FindSubTask(name, true), GetLockOnTarget()) << "locked on to " << name;
    }
    // The message window has typed its page and waits for a key; its first line.
    static bool PageShown() {
        return IsMessageWindowOpen() != 0 &&
               RESTCB::GetTask(GetMessageWindow().hDisplayTask)->process == &MsgWaitKeyState;
    }
    static std::wstring FirstLine() { return GetMessageWindow().lines[0]->rec.text; }
    // Whether the Zel of that name is drawn on the screen now: shown (not hidden), and its middle,
    // a unit above the ground, in front of the eye and inside the picture.
    static bool OnScreen(const char* name) {
        const Handle h = gServiceP0.FindSubTask(name, true);
        const zel::Work* w = h.IsNull() ? nullptr : MonsterWorkOf<zel::Work>(h);
        if (w == nullptr || w->pSprite == nullptr || (w->pSprite->rec.attribute & ATR_HIDE) != 0) return false;
        const Vector3 p = w->vPos + Vector3{0.0f, 1.0f, 0.0f};
        if (TransformCoord(p, gRenderCamera.GetView()).z <= FIELDOFVIEW_NEAR) return false;
        const Vector2 uv = ProjectToScreenUV(p, Matrix4::Identity(), gRenderCamera.GetView(), gRenderCamera.GetProjection());
        return uv.x > 0.0f && uv.x < 1.0f && uv.y > 0.0f && uv.y < 1.0f;
    }
    static int ZelsOnScreen() {
        int n = 0;
        for (const char* name : {"ZEL0", "ZEL1", "ZEL2"}) n += OnScreen(name) ? 1 : 0;
        return n;
    }
    // The hero at the end of the walk-in, standing where the README says.
    void AwaitWalkIn() {
        ASSERT_GT(RunUntil([] { return ScreenRunning("GAME"); }, 240), 0);
        ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait && Position().z > 42.0f; }, 300), 0);
        const Vector3 at = Position();
        EXPECT_NEAR(125.0f, at.x, 0.01f);
        EXPECT_NEAR(42.0f, at.z, 0.5f) << "two units on from (125, 40)";
        EXPECT_NEAR(0.0f, s_pPlayerWork->fYaw, 1e-3f) << "facing north";
    }
    // At the title: Enter, X on the first file, X on yes; he walks in.
    void EnterTheFirstFile() {
        Hold(0, kBetweenKeys);
        Tap("enter");
        ASSERT_GT(RunUntil([] { return ScreenRunning("DATASELECT"); }, 120), 0);
        Hold(0, kBetweenKeys);
        Taps({"X", "X"});
        AwaitWalkIn();
    }
    std::string SlotFile() const { return world / kGameDataFileNames[0]; }
};

TEST_F(ReadmeFirstMinutes, StepsOneToThreePressedAsWrittenReachTheSaveATalkAndTheZels) {
    // 1. After the logo, Enter leaves the title; X on the first file and X on yes.
    StartUp();
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 600), 0) << "the logo ends by itself";
    EnterTheFirstFile();
    if (HasFatalFailure()) return;

    // Reading step 2 he sits down: the first key only wakes him.
    Hold(0, 3 * kFramesPerSecond);
    ASSERT_TRUE(Row() == &DescRestStart || Row() == &DescRest) << "sat down";
    Tap("down");
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 120), 0);
    EXPECT_NEAR(0.0f, s_pPlayerWork->fYaw, 1e-3f) << "woken, still facing north";

    // 2. Tap down, Shift; up 3.75 s. Tap right, Shift; up 1 s. Tap left; Shift until the corners
    // close in on the signboard; up 1 s; Z writes the game and shows the hints (X, X).
    Taps({"down", "shift"});
    HoldUp(3.75);
    Taps({"right", "shift"});
    HoldUp(1.0);
    Tap("left");
    ShiftUntilLockedOn("SAVESIGN");
    if (HasFatalFailure()) return;
    HoldUp(1.0);
    const auto newGameWritten = std::filesystem::last_write_time(SlotFile());
    Tap("Z");
    ASSERT_GT(RunUntil(&PageShown, 120), 0) << "the signboard's hint";
    EXPECT_EQ(std::wstring(L"旅の記録を残した。"), FirstLine());
    EXPECT_GT(std::filesystem::last_write_time(SlotFile()), newGameWritten) << "the slot written again";
    GameData saved;
    ASSERT_TRUE(ReadGameDataFile(SlotFile().c_str(), &saved));
    EXPECT_STREQ("script/stage0/stage0x.txt", saved.szStagePath);
    Tap("X");
    ASSERT_GT(RunUntil(&PageShown, 120), 0) << "the second page";
    EXPECT_EQ(std::wstring(L"南西の光の先には"), FirstLine());
    Tap("X");
    ASSERT_GT(RunUntil([] { return IsMessageWindowOpen() == 0 && Row() == &DescWait; }, 120), 0);

    // The waving man: Shift twice; tap down, Shift; tap left, Shift; up 0.5 s; Shift until the
    // corners close in on him; Z.
    Taps({"shift", "shift", "down", "shift", "left", "shift"});
    HoldUp(0.5);
    ShiftUntilLockedOn("MAN0");
    if (HasFatalFailure()) return;
    Tap("Z");
    ASSERT_GT(RunUntil(&PageShown, 120), 0) << "the man talks";
    EXPECT_EQ(std::wstring(L"やあ、旅の人！"), FirstLine());
    Tap("X");
    ASSERT_GT(RunUntil([] { return IsMessageWindowOpen() == 0 && Row() == &DescWait; }, 120), 0);

    // 3. Esc, down twice to "quit", X; at the title Enter, X on the file, X on yes: he walks in
    // at the start again.
    Taps({"esc", "down", "down", "X"});
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 180), 0);
    EnterTheFirstFile();
    if (HasFatalFailure()) return;
    EXPECT_EQ(0, GetCurrentGameDataNo()) << "the first file loaded";
    Hold(0, kBetweenKeys);

    // Tap down, Shift; tap right, Shift: he faces west. Up about 4 s: past the light column the
    // Zels come into sight.
    Taps({"down", "shift", "right", "shift"});
    int inSight = 0;
    HoldUp(4.0, [&] { inSight = std::max(inSight, ZelsOnScreen()); });
    EXPECT_GT(inSight, 0) << "a Zel drawn ahead on the screen";
}

}  // namespace
