// Text laid out in lines: the widest line and the line count, whatever the characters' advances.
#include "platform/text_extent.h"

#include <gtest/gtest.h>

namespace {

TEST(TextExtent, WidestLineAndLineCount) {
    const struct {
        const wchar_t* text;
        int width;
        int lines;
    } cases[] = {
        {L"", 0, 1},           {L"abc", 3, 1},     {L"ab\ncdef\ng", 4, 3},
        {L"ab\r\ncd\r\n", 2, 3},  // a CR takes no room; a closing line end starts an empty line
        {L"\n\n", 0, 3},
    };
    for (const auto& c : cases) {
        const TextExtent extent = MeasureTextLines(c.text, [](wchar_t) { return 1; });
        EXPECT_EQ(c.width, extent.width) << testing::PrintToString(c.text);
        EXPECT_EQ(c.lines, extent.lines) << testing::PrintToString(c.text);
    }
    // Each character moves the pen by its own advance.
    EXPECT_EQ(7, MeasureTextLines(L"a\x3042", [](wchar_t c) { return c < 0x100 ? 2 : 5; }).width);
}

}  // namespace
