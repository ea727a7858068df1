// Windows virtual-key codes on the platform's keys.
//
// The game stores its key assignments as virtual-key codes ("opt.dat", "@INPUTMAP"); the platform
// names keys by physical position (input.h). This table joins the two by the key positions of a
// Japanese 106/109-key keyboard, the layout the game's key names describe: the key right of 0 is
// "-" (0xBD), then "^" (0xDE) and "￥" (0xDC); right of P come "@" (0xC0) and "[" (0xDB); right of
// L ";+" (0xBB), ":*" (0xBA) and "]" (0xDD); right of the full stop "/" (0xBF) and "_" (0xE2).
// Left and right Shift, Ctrl and Alt are one key each (0x10, 0x11, 0x12); both Enter keys are
// 0x0D; 半角/全角 is 0xF3, 英数 (Caps Lock) 0xF0, 無変換 0x1D, 変換 0x1C and カタカナ/ひらがな 0xF2.
#pragma once

#include "platform/input.h"

constexpr int VIRTUAL_KEY_NUM = 256;

// The virtual key of a key id; 0 for a key without one.
int VirtualKeyOfScancode(int scancode);
// True while any key of the virtual key in the argument's low byte is held.
bool IsVirtualKeyDown(const InputDevice& input, int virtualKey);
