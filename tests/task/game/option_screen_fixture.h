// Test support for the option and key-assignment screens: the game started on the null backend
// (with a force-feedback device when a test asks for one), sound slots 10, 12, 13 and 14 filled,
// and a stand-in status display that owns the spell field "STSVIEW" and keeps every
// `MsgSetVisible` it gets. Input is given frame by frame: controls through their keys, other keys
// as key events, joystick buttons through the null joystick.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keycode.h"
#include "system/control/key_tables.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/task_optiongamen.h"
#include "task/logo/front_screen_fixture.h"

inline std::vector<int>& StatusViewCalls() {
    static std::vector<int> calls;
    return calls;
}

inline Param FakeStatusViewProc(Handle self) {
    const TaskMessage message = P1::GetTaskMessage(self);
    if (message.GetType() == MsgSetVisible.GetId()) StatusViewCalls().push_back(MsgSetVisible.FromParam(message));
    return 0;
}

class OptionScreenTest : public FrontScreenTest {
protected:
    // Set by a test's constructor: the null backend offers a force-feedback device.
    bool withForceDevice = false;

    void SetUp() override {
        if (withForceDevice) backend.null.input.haptic().AttachDevice(2);
        for (int slot : {10, 12, 14}) {
            char name[32];
            std::snprintf(name, sizeof name, "sound/se%02d.wav", slot);
            folder.Write(name, "stand-in");
        }
        FrontScreenTest::SetUp();
        SystemCore& core = GetSystemCore();
        for (int slot : {10, 12, 14}) {
            char name[32];
            std::snprintf(name, sizeof name, "sound/se%02d.wav", slot);
            ASSERT_EQ(1, core.soundSystem.LoadSoundSlot(slot, name));
        }
        StatusViewCalls().clear();
        statusView_ = P1::CreateTask(&FakeStatusViewProc, 14, nullptr);
        SpellField* field = CreateSpellField(core.spellSystem, STATUS_VIEW_FIELD, statusView_);
        LinkSpellField(core.spellSystem, nullptr, field);
        TakeLog();
    }

    // One frame with the controls given pressed (held from this frame on, released after it).
    void Press(std::initializer_list<int> controls) {
        for (int id : controls) HoldControl(id, true);
        Frames(1);
        for (int id : controls) HoldControl(id, false);
        Frames(1);
    }
    void Press(int control) { Press({control}); }

    // A key event for the virtual key, as the window gives it (the last key pressed).
    void PushVirtualKey(int virtualKey, bool down) {
        for (int scancode = 0; scancode < KEY_SCANCODE_NUM; ++scancode) {
            if (VirtualKeyOfScancode(scancode) == virtualKey) {
                backend.null.window.PushKey(scancode, down);
                backend.null.input.SetKeyDown(scancode, down);
                return;
            }
        }
        FAIL() << "no scancode for virtual key " << virtualKey;
    }
    // Types the key: down in one frame, up in the next.
    void Type(int virtualKey) {
        PushVirtualKey(virtualKey, true);
        Frames(1);
        PushVirtualKey(virtualKey, false);
        Frames(1);
    }

    int Sounds(int slot) {
        char line[64];
        std::snprintf(line, sizeof line, "PlaySound sound/se%02d.wav once 1.000", slot);
        return LogCount(line);
    }

    static const Sprite2D& OptionSprite(int index) { return *GetOptionScreenWork().sprites[index]; }
    static bool Hidden(const Sprite2D& sprite) { return (sprite.rec.attribute & ATR_HIDE) != 0; }

    Handle statusView_;
};
