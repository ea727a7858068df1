#include "system/script/script_text_reader.h"

void ScriptTextReader::Init() {
    text_ = nullptr;
    pos_ = TEXTBUFF_SIZE;
}

void ScriptTextReader::Attach(const ScriptText& text) {
    text_ = &text;
    pos_ = 0;
}

void ScriptTextReader::Seek(std::int32_t n) {
    if (n >= 0 && n < TEXTBUFF_SIZE) pos_ = n;
}

char ScriptTextReader::ReadChar() {
    if (AtEnd() || text_ == nullptr) {
        pos_ = TEXTBUFF_SIZE;
        return 0;
    }
    const char c = text_->text[pos_];
    if (c == 0) {
        pos_ = TEXTBUFF_SIZE;
        return 0;
    }
    ++pos_;
    return c;
}

void ScriptTextReader::ReadLine(char* buffer, int size) {
    int stored = 0;
    bool carriageReturnRead = false;  // anywhere in this line so far
    while (!AtEnd() && stored < size) {
        const char c = ReadChar();
        if (c == '\n' && carriageReturnRead) {
            // stored >= 1 here and stored < size. The carriage return of a CR LF gives way to the
            // line feed; after any other byte the line feed follows it while there is room for
            // it and the terminator, else it takes the last byte's place.
            const bool pair = buffer[stored - 1] == '\r';
            if (!pair && stored + 1 < size) ++stored;
            buffer[stored - 1] = '\n';
            buffer[stored] = 0;
            return;
        }
        buffer[stored++] = c;
        if (c == '\r') carriageReturnRead = true;
    }
}
