// Test support for the front-end screens: the game started on the null backend in a world folder
// that holds small stand-ins of the screens' assets, sound slots 1, 9 and 13 filled, and a fake
// overlay "::MainScreen" that records the codes of message 666 it gets. Screens are started
// straight through the screen manager (`StartGamen`) and run frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "orv.h"
#include "orv_fixture.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/keycode.h"
#include "system/control/control_ids.h"
#include "system/control/key_tables.h"
#include "system/resource/bmp_writer.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"

// The overlay's stand-in: answers its name and keeps every code of message 666.
inline std::vector<int>& FakeOverlayCodes() {
    static std::vector<int> codes;
    return codes;
}

inline Param FakeOverlayProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) {
        const char* name = MsgIsName.FromParam(message);
        return name != nullptr && std::string(name) == "::MainScreen" ? 1 : 0;
    }
    if (message.GetType() == TASKMSG_NUMBER) {
        FakeOverlayCodes().push_back(static_cast<int>(message.GetParam1()));
        return 1;
    }
    return 0;
}

// Where a 2D sprite stands and the rectangle it shows: x, y, then u, v, width, height.
struct SpritePiece {
    int x, y, u, v, w, h;
};
inline void ExpectPiece(const Sprite2DDrawRec& rec, const SpritePiece& p, int label) {
    EXPECT_EQ(p.x, rec.x) << label;
    EXPECT_EQ(p.y, rec.y) << label;
    EXPECT_EQ(p.u, rec.srcX) << label;
    EXPECT_EQ(p.v, rec.srcY) << label;
    EXPECT_EQ(p.w, rec.srcWidth) << label;
    EXPECT_EQ(p.h, rec.srcHeight) << label;
}

class FrontScreenTest : public OrvTest {
protected:
    void SetUp() override {
        WriteBitmap("common/spheremaps.bmp");
        WriteBitmap("common/spheremaps2.bmp");
        WriteBitmap("common/title.bmp");
        WriteLogoModel(2, 2, 60);
        WriteMesh("common/title.mgy", 1);
        WriteMesh("common/common.mgy", 1);
        for (const char* name : {"bgm/1300.mid", "bgm/feather.mid", "sound/se01.wav", "sound/se09.wav", "sound/se13.wav"})
            folder.Write(name, "stand-in");
        ASSERT_TRUE(StartGame(backend));
        SystemCore& core = GetSystemCore();
        for (int slot : {1, 9, 13}) {
            char name[32];
            std::snprintf(name, sizeof name, "sound/se%02d.wav", slot);
            ASSERT_EQ(1, core.soundSystem.LoadSoundSlot(slot, name));
        }
        FakeOverlayCodes().clear();
        GetOrvServiceLink().subTasks.AddEntry(overlayEntry_, P0::CreateTask(&FakeOverlayProc, 14, nullptr));
        TakeLog();
    }

    // A mesh file of `meshes` small triangles.
    void WriteMesh(const char* name, int meshes) {
        std::vector<unsigned char> bytes;
        auto put32 = [&](std::int32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        auto putF = [&](float f) {
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            put32(static_cast<std::int32_t>(u));
        };
        put32(meshes);
        for (int m = 0; m < meshes; ++m) {
            put32(3);
            for (int v = 0; v < 3; ++v) {
                putF(0.1f * v);
                putF(0.1f * (v == 2));
                putF(0.0f);
                putF(0.0f);
                putF(0.0f);
                putF(-1.0f);
                put32(static_cast<std::int32_t>(0xFFFFFFFF));
                putF(0.0f);
                putF(0.0f);
            }
            put32(1);
            for (int i = 0; i < 3; ++i) bytes.push_back(static_cast<unsigned char>(i)), bytes.push_back(0);
        }
        folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // "common/logo.mgy" with `meshes` meshes, a chain tree of `nodes` and a key file of `tracks`
    // tracks of two keys each over `length`.
    void WriteLogoModel(int nodes, int tracks, int length, int meshes = 2) {
        WriteMesh("common/logo.mgy", meshes);
        std::string tree;
        auto put32 = [](std::string& s, std::int32_t v) {
            for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        };
        put32(tree, nodes);
        put32(tree, 0);
        for (int n = 0; n < nodes; ++n) {
            put32(tree, n + 1 < nodes ? 1 : 0);
            if (n + 1 < nodes) put32(tree, n + 1);
        }
        folder.Write("common/logo.tgy", tree);
        std::string keys;
        put32(keys, tracks);
        put32(keys, length);
        for (int t = 0; t < tracks; ++t) {
            put32(keys, 2);
            for (int k = 0; k < 2; ++k) {
                const float values[10] = {static_cast<float>(k * length), 0, 0, 0, 0, 0.5f * k, 0, 1, 1, 1};
                for (float f : values) {
                    std::uint32_t u;
                    std::memcpy(&u, &f, 4);
                    put32(keys, static_cast<std::int32_t>(u));
                }
            }
        }
        folder.Write("common/logo.kgy", keys);
    }

    void WriteBitmap(const char* name) {
        const std::uint32_t pixels[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        WriteBmp24(folder / name, 2, 2, pixels);
    }

    void TearDown() override {
        if (overlayEntry_.pNext != nullptr) GetOrvServiceLink().subTasks.Remove(&overlayEntry_);
    }

    static Handle ScreenTask(const char* name) { return gServiceP1.FindTask(name, true); }
    static void StartScreen(const char* name) { GetGamenManager().StartGamen(ScreenTask(name)); }
    static bool Running() { return GetGamenManager().IsRunning() != 0; }

    // Runs frames until the screen has finished (at most `limit`); the number of frames run.
    int FramesUntilFinished(int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (!Running()) return n;
        }
        return -1;
    }
    void Frames(int n) { GetPlatform().GetApplication().RunFrames(n); }

    // Holds the key of a control down (pressed in the next frame) or lets it go.
    void HoldControl(int id, bool down) {
        const int virtualKey = GetKeyboardKey(id);
        for (int scancode = 0; scancode < KEY_SCANCODE_NUM; ++scancode) {
            if (VirtualKeyOfScancode(scancode) == virtualKey) {
                backend.null.input.SetKeyDown(scancode, down);
                return;
            }
        }
        FAIL() << "no key for control " << id;
    }

    int LogCount(const std::string& line) { return BackendLog().Count(line); }

private:
    SubTaskEntry overlayEntry_;
};
