// A loaded script text: the whole file in a fixed record, and the name it was loaded under.
#pragma once

#include <cstdint>

// Bytes of text a script may hold; a script file must be smaller, so the text always ends in zeros.
constexpr std::int32_t TEXTBUFF_SIZE = 102400;
// The file-name field: at most 49 characters and a terminator.
constexpr int kScriptFileNameSize = 50;

struct ScriptText {
    char text[TEXTBUFF_SIZE];  // zero-filled before loading; the text ends at its first zero byte
    char name[kScriptFileNameSize];
};
static_assert(sizeof(ScriptText) == TEXTBUFF_SIZE + kScriptFileNameSize);

// Zeroes the text and the name.
void ClearScriptText(ScriptText& text);
