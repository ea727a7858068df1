// How far a text reaches when laid out in lines, the same on every backend: a line ends at
// '\n', '\r' takes no room, and every other character moves the pen by its advance.
#pragma once

#include <algorithm>

struct TextExtent {
    int width = 0;  // of the widest line
    int lines = 1;
};

// `advance(c)` gives a character's width in pixels.
template <class Advance>
TextExtent MeasureTextLines(const wchar_t* text, Advance advance) {
    TextExtent extent;
    int line = 0;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c == L'\n') {
            ++extent.lines;
            line = 0;
        } else if (*c != L'\r') {
            line += advance(*c);
            extent.width = std::max(extent.width, line);
        }
    }
    return extent;
}
