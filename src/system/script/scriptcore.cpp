/*
 * Turns an attached script text into command records. ReadLine pulls CR LF lines from the text
 * reader and drops comments that begin at column 0. Tokenize cuts the line into the record's
 * fixed-size token fields, and NextCommand repeats both until it reaches a head that begins with
 * "@". FindLabel moves the reader past a label in the same way. PushLine and PopLine return to a
 * stored line by rereading the text from its top.
 */
#include "system/script/scriptcore.h"

#include <cstring>

#include "common/report.h"
#include "system/script/script_report.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == '\n' || IsBlank(c); }

}  // namespace

ScriptCore::ScriptCore() {
    // Init leaves the reader at its end, so reading before Attach finds no text.
    reader_.Init();
    std::memset(line_, 0, sizeof line_);
    ClearScriptCommandRecord(record_);
}

ScriptCore::~ScriptCore() { Reset(); }

int ScriptCore::Attach(const ScriptText& text) {
    reader_.Attach(text);
    lineNo_ = 0;
    StackLineNo_.clear();
    return 1;
}

void ScriptCore::Reset() {
    lineNo_ = -1;
    StackLineNo_.clear();
}

void ScriptCore::Rewind() {
    reader_.Seek(0);
    lineNo_ = 0;
}

bool ScriptCore::ReadLine() {
    ClearScriptCommandRecord(record_);
    for (;;) {
        // Every line starts in a cleared buffer, so a short last line never inherits the bytes of
        // a comment line read before it.
        std::memset(line_, 0, sizeof line_);
        if (reader_.AtEnd()) return false;
        reader_.ReadLine(line_, kScriptLineBufferSize);
        // A zero first byte means the reader has reached the first zero byte of the text, which is
        // its end.
        if (line_[0] == 0) return false;
        tokenPos_ = 0;
        ++lineNo_;
        // Only "//" in the first two columns is dropped here; an indented comment is returned and
        // left to ClassifyHead.
        if (line_[0] != '/' || line_[1] != '/') return true;
    }
}

void ScriptCore::SkipBlanks() {
    while (tokenPos_ < kScriptLineBufferSize && IsBlank(line_[tokenPos_])) ++tokenPos_;
}

void ScriptCore::ReportCurrentLine() const {
    const ScriptText* script = Text();
    ReportSyntaxError(script != nullptr ? script->name : "", lineNo_);
}

bool ScriptCore::Tokenize() {
    for (int n = 0; n < kScriptTokenCount; ++n) {
        SkipBlanks();
        char* field = record_.TokenField(n);
        const int limit = ScriptCommandRecord::TokenLimit(n);
        int length = 0;
        for (;;) {
            // Zero is no separator, so a line without a line feed has its last token run on
            // through the zeroed buffer. It stops at the field's limit with the over-long report,
            // or returns false here if the buffer ends first.
            if (tokenPos_ >= kScriptLineBufferSize) return false;
            const char c = line_[tokenPos_];
            // SkipBlanks never passes the line feed, so once a token has reached it, every later
            // field stays empty.
            if (IsSeparator(c)) break;
            if (length >= limit) {
                // Where first, as for a syntax error, then the usual causes.
                ReportCurrentLine();
                ReportOverlongToken();
                VM_STOP("0");
            }
            field[length++] = c;
            ++tokenPos_;
        }
    }
    SkipBlanks();
    return true;
}

ScriptHeadKind ScriptCore::ClassifyHead(const char* text) {
    switch (text[0]) {
        case 0: return ScriptHeadKind::Empty;
        case '@': return ScriptHeadKind::Command;
        case '*': return ScriptHeadKind::Label;
        case '#': return ScriptHeadKind::Hash;
        case '/':
            if (text[1] == '/') return ScriptHeadKind::Comment;
            break;
        default: break;
    }
    // Most often a command whose "@" was forgotten: tell the author where before stopping.
    ReportCurrentLine();
    VM_STOP("");
}

ScriptCommandRecord ScriptCore::NextCommand() {
    for (;;) {
        const bool read = ReadLine();
        // The line number is set even when reading fails, so a failed record still names the last
        // line read.
        record_.line = lineNo_;
        if (!read || !Tokenize()) {
            record_.result = 0;
            break;
        }
        // ClassifyHead stops on an unknown head, so only labels, "#" lines, blank lines and
        // indented comments loop on.
        if (ClassifyHead(record_.head) == ScriptHeadKind::Command) {
            record_.result = 1;
            break;
        }
    }
    return record_;
}

bool ScriptCore::FindLabel(const char* label) {
    // The search starts at the current position; call Attach or Rewind first to cover the whole
    // text.
    if (label == nullptr || label[0] != '*') VM_STOP("");
    for (;;) {
        const bool read = ReadLine();
        record_.line = lineNo_;
        if (!read || !Tokenize()) return false;
        // Only the head is compared, so any tokens after the label on its line are ignored.
        if (record_.head[0] == '*' && std::strcmp(record_.head, label) == 0) return true;
    }
}

bool ScriptCore::SkipToLine(std::int32_t n) {
    Rewind();
    bool read = true;
    while (lineNo_ < n) {
        read = ReadLine();
        if (!read) break;
    }
    return read;
}

// While a line is executing, lineNo_ is that line, so PopLine later rereads up to it and the next
// command is the one after the call.
void ScriptCore::PushLine() { StackLineNo_.push_back(lineNo_); }

bool ScriptCore::PopLine() {
    VM_VERIFY(StackLineNo_.size()>0);
    const std::int32_t line = StackLineNo_.back();
    StackLineNo_.pop_back();
    return SkipToLine(line);
}
