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
    bool afterCarriageReturn = false;
    while (!AtEnd() && stored < size) {
        const char c = ReadChar();
        if (c == '\n' && afterCarriageReturn) {
            // stored >= 1 here and stored < size, so both writes stay inside the buffer.
            buffer[stored - 1] = '\n';
            buffer[stored] = 0;
            return;
        }
        buffer[stored++] = c;
        afterCarriageReturn = (c == '\r');
    }
}
