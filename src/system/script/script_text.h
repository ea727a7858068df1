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
// Clears the record and loads the whole file into it through the read side of the file layer;
// the name keeps up to 49 characters of the file name. 1 on success; 0 when the file cannot be
// opened or read (the record is then all zeros). A file of TEXTBUFF_SIZE bytes or more is
// reported with its name and stops.
int LoadScriptFile(ScriptText& text, const char* fileName);
