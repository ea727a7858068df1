// Virtual keys on the platform's key ids: the positions of a Japanese keyboard and the keys that
// share one virtual key.
#include "platform/keycode.h"

#include <gtest/gtest.h>

#include "platform/null/null_backend.h"

namespace {

TEST(Keycode, VirtualKeysByPosition) {
    struct Case {
        int scancode;
        int virtualKey;
    };
    const Case cases[] = {
        {4, 0x41},    {29, 0x5A},   {30, 0x31},   {39, 0x30},   {40, 0x0D},  {41, 0x1B},  {44, 0x20},
        {82, 0x26},   {81, 0x28},   {80, 0x25},   {79, 0x27},   {58, 0x70},  {115, 0x87}, {98, 0x60},
        {45, 0xBD},   {46, 0xDE},   {137, 0xDC},  {47, 0xC0},   {48, 0xDB},  {49, 0xDD},  {51, 0xBB},
        {52, 0xBA},   {54, 0xBC},   {55, 0xBE},   {56, 0xBF},   {135, 0xE2},  // the Japanese layout's punctuation
        {53, 0xF3},   {57, 0xF0},   {136, 0xF2},  {138, 0x1C},  {139, 0x1D},  // 半角/全角, 英数, かな, 変換, 無変換
        {225, 0x10},  {229, 0x10},  {224, 0x11},  {228, 0x11},  {226, 0x12}, {230, 0x12},
        {227, 0x5B},  {231, 0x5C},  {101, 0x5D},  {83, 0x90},   {71, 0x91},  {72, 0x13},
        {0, 0},       {102, 0},     {-1, 0},      {KEY_SCANCODE_NUM, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.virtualKey, VirtualKeyOfScancode(c.scancode)) << c.scancode;
}

TEST(Keycode, EitherKeyOfAVirtualKeyCounts) {
    NullBackend backend;
    EXPECT_FALSE(IsVirtualKeyDown(backend.input, 0x0D));
    backend.input.SetKeyDown(88, true);  // keypad Enter
    EXPECT_TRUE(IsVirtualKeyDown(backend.input, 0x0D));
    EXPECT_TRUE(IsVirtualKeyDown(backend.input, 0x10D));  // only the low byte counts
    backend.input.SetKeyDown(229, true);  // right Shift
    EXPECT_TRUE(IsVirtualKeyDown(backend.input, 0x10));
    EXPECT_FALSE(IsVirtualKeyDown(backend.input, 0x11));
    EXPECT_FALSE(IsVirtualKeyDown(backend.input, 0x00));
    EXPECT_FALSE(IsVirtualKeyDown(backend.input, 0xFF));
}

}  // namespace
