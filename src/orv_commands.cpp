// The commands of "ORV" other than "@RES": properties, messages to named tasks, input mapping,
// fonts, the frame limiter, force feedback, fog and the screen overlays.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <cstring>

#include "common/report.h"
#include "d3dservice.h"
#include "orv_script.h"
#include "orvcore.h"
#include "orvframe.h"
#include "orvservice.h"
#include "render_camera.h"
#include "runflags.h"
#include "system/control/control_ids.h"
#include "system/control/control_names.h"
#include "system/control/key_tables.h"
#include "system/control/systemcore_input.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/tools/property.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

namespace {

bool Is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }

// The integer value of a token taken modulo 256 (a negative value wraps, it never reaches the
// neighbouring channels of a colour word).
unsigned ByteModulo(const char* token) { return static_cast<unsigned>(ScriptDecimal(token)) & 0xFFu; }

// A command of one exact head word, with the sub-command words it tells besides.
class WordCommand : public ScriptCommand {
public:
    explicit WordCommand(const char* word, std::initializer_list<const char*> subs = {}) : word_(word) {
        std::size_t i = 0;
        for (const char* sub : subs) subs_[i++] = sub;
    }
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, word_) ? this : nullptr; }
    void ListWords(ScriptWordList& words) const override {
        words.Head(word_);
        for (const char* sub : subs_)
            if (sub != nullptr) words.Sub(sub);
    }

private:
    const char* word_;
    std::array<const char*, 2> subs_{};
};

// "@PROPERTY" name value: sets or makes the property from the value text. A line without a name
// or without a value is refused.
class PropertyCommand : public WordCommand {
public:
    PropertyCommand() : WordCommand("@PROPERTY") {}
    int Execute(ScriptContext& context) override {
        if (context.token1[0] == '\0' || context.token2[0] == '\0') return 0;
        return SetOrCreateProperty(GetSystemCore().properties, context.token1, context.token2);
    }
};

// "@SENDMSG" name type p: message `type` with the parameter p to the live task of that name
// among the services' sub-tasks, with no sender; its reply is dropped.
class SendMsgCommand : public WordCommand {
public:
    SendMsgCommand() : WordCommand("@SENDMSG") {}
    int Execute(ScriptContext& context) override {
        const Handle hTask = gServiceP0.FindSubTask(context.token1, false);
        if (!RESTCB::EnableHandle(hTask)) return 0;
        SendTaskMessage(hTask, ScriptDecimal(context.token2), ScriptDecimal(context.Token(3)), Handle());
        return 1;
    }
};

// "@INPUTMAP" KEYBORD key control / JOYSTICK n control: the key (or joystick button) of a control.
class InputMapCommand : public WordCommand {
public:
    InputMapCommand() : WordCommand("@INPUTMAP", {"KEYBORD", "JOYSTICK"}) {}
    int Execute(ScriptContext& context) override {
        if (Is(context.token1, "KEYBORD")) {
            SetKeyboardKey(ControlIdFromName(context.Token(3)), KeyCodeFromName(context.token2));
            return 1;
        }
        if (Is(context.token1, "JOYSTICK")) {
            const int btn = ScriptDecimal(context.token2);
            if (!(btn>=0 && btn<JOYSTICK_BUTTON_MAX)) {
                VM_STOP("btn>=0 && btn<JOYSTICK_BUTTON_MAX");
                return 0;
            }
            SetJoystickButton(btn, static_cast<std::int32_t>(1u << ControlIdFromName(context.Token(3))));
            return 1;
        }
        return 0;
    }
};

// "@FONT" A SIZE n (any other word than A: font B): the font made again at height n.
class FontCommand : public WordCommand {
public:
    FontCommand() : WordCommand("@FONT", {"SIZE"}) {}
    int Execute(ScriptContext& context) override {
        if (!Is(context.token2, "SIZE")) return 0;
        const int sz = ScriptDecimal(context.Token(3));
        if (!(sz>0)) {
            VM_STOP("sz>0");
            return 0;
        }
        SetFontHeight(Is(context.token1, "A"), sz);
        return 1;
    }
};

// "@FPS" n: the frame limiter on at 1000 / n milliseconds (0 for a rate above 1000: no wait). A
// rate of 0 or less is refused and leaves the limiter as it was.
class FpsCommand : public WordCommand {
public:
    FpsCommand() : WordCommand("@FPS") {}
    int Execute(ScriptContext& context) override {
        if (!SetFrameRate(ScriptDecimal(context.token1))) return 0;
        SetFrameLimiter(1);
        return 1;
    }
};

// "@FFB" x y frames: a vibration of the force-feedback countdown.
class FfbCommand : public WordCommand {
public:
    FfbCommand() : WordCommand("@FFB") {}
    int Execute(ScriptContext& context) override {
        StartVibration(ScriptDecimal(context.token1), ScriptDecimal(context.token2), ScriptDecimal(context.Token(3)));
        return 1;
    }
};

// "@FOG" OFF, or "@FOG" r g b start end: fog on in the opaque colour (each channel modulo 256)
// between the two distances. Equal distances would give the fog an infinite slope: refused.
class FogCommand : public WordCommand {
public:
    FogCommand() : WordCommand("@FOG", {"OFF"}) {}
    int Execute(ScriptContext& context) override {
        if (Is(context.token1, "OFF")) {
            SetFogEnable(0);
            return 1;
        }
        const float start = OrvTokenFloat(context.Token(4));
        const float end = OrvTokenFloat(context.Token(5));
        if (start == end) return 0;
        const unsigned colour = 0xFF000000u | ByteModulo(context.token1) << 16 | ByteModulo(context.token2) << 8 |
                                ByteModulo(context.Token(3));
        SetFogEnable(1);
        SetFogParameters(colour, start, end);
        return 1;
    }
};

// "@SCREEN" GUREA: nothing. "@SCREEN" name COLOR a r g b: the overlay's colour. "@SCREEN" name
// blend x y [w h]: a new overlay showing the whole render target (0, 0) to (size, size) of
// texture slot 0, at w × h when both are given and nonzero.
class ScreenCommand : public WordCommand {
public:
    ScreenCommand() : WordCommand("@SCREEN", {"GUREA", "COLOR"}) {}
    int Execute(ScriptContext& context) override {
        const char* name = context.token1;
        if (Is(name, "GUREA")) return 1;
        if (Is(context.token2, "COLOR")) {
            const Handle hTask = gServiceP0.FindSubTask(name, true);
            ColorParam colour;
            colour.a = static_cast<float>(ByteModulo(context.Token(3)));
            colour.r = static_cast<float>(ByteModulo(context.Token(4)));
            colour.g = static_cast<float>(ByteModulo(context.Token(5)));
            colour.b = static_cast<float>(ByteModulo(context.Token(6)));
            MsgSetColor.Send(hTask, &colour, Handle());
            return 1;
        }
        const Handle hTask = gServiceP0.FindSubTask(name, false);
        if (RESTCB::EnableHandle(hTask)) {
            VM_STOP("FALSE==RESTCB::EnableHandle(hTask)");
            return 0;
        }
        int width = ScriptDecimal(context.Token(5));
        int height = ScriptDecimal(context.Token(6));
        if (width == 0 || height == 0) width = height = 0;
        const int size = GetRenderTargetSize();
        CreatePostEffect(name, ScriptDecimal(context.token2), ScriptDecimal(context.Token(3)),
                         ScriptDecimal(context.Token(4)), width, height, 0, 0, size, size);
        return 1;
    }
};

PropertyCommand s_PropertyCommand;
SendMsgCommand s_SendMsgCommand;
InputMapCommand s_InputMapCommand;
FontCommand s_FontCommand;
FpsCommand s_FpsCommand;
FfbCommand s_FfbCommand;
FogCommand s_FogCommand;
ScreenCommand s_ScreenCommand;

}  // namespace

ScriptCommand* FindOrvCommand(ScriptContext& context) {
    ScriptCommand* const commands[] = {&s_PropertyCommand, GetOrvResCommand(), &s_SendMsgCommand,
                                       &s_InputMapCommand, &s_FontCommand,     &s_FpsCommand,
                                       &s_FfbCommand,      &s_FogCommand,      &s_ScreenCommand};
    for (ScriptCommand* command : commands)
        if (ScriptCommand* found = command->IsMatch(context)) return found;
    return nullptr;
}
