// Walks a script text byte by byte and cuts it into CR LF lines.
#pragma once

#include <cstdint>

#include "system/script/script_text.h"

class ScriptTextReader {
public:
    // No text; the position stands at the end.
    void Init();
    // Reads the given text from its first byte.
    void Attach(const ScriptText& text);
    // Sets the position when n lies inside the text buffer; otherwise leaves it.
    void Seek(std::int32_t n);
    bool AtEnd() const { return pos_ >= TEXTBUFF_SIZE; }
    // The byte at the position, advancing by one; at a zero byte (or the end) the reader moves to
    // the end and answers 0.
    char ReadChar();
    // Reads one line into the buffer: its text, one line feed in place of its CR LF and a
    // terminator. A line feed ends the line once a carriage return has been read in it (right
    // before the line feed or anywhere earlier; the text before the line feed is kept); a line
    // feed before any carriage return does not. A line that does not end within size bytes is
    // cut there (no terminator) and its rest is the next line.
    void ReadLine(char* buffer, int size);

    std::int32_t Position() const { return pos_; }
    const ScriptText* Text() const { return text_; }

private:
    const ScriptText* text_ = nullptr;
    std::int32_t pos_ = TEXTBUFF_SIZE;
};
