// The script reader: reads an attached script text line by line, drops comment lines, splits a
// line into its tokens, finds labels and keeps the line numbers of @GOSUB calls.
#pragma once

#include <cstdint>
#include <vector>

#include "system/script/script_command_record.h"
#include "system/script/script_text.h"
#include "system/script/script_text_reader.h"

// The line buffer: up to 820 characters, the line feed and a terminator.
constexpr int kScriptLineBufferSize = 822;
static_assert(kScriptLineBufferSize > kScriptLongTokenMax + 1);

// What the head of a line makes of it.
enum class ScriptHeadKind : int {
    Empty = 0,    // blank line
    Command = 1,  // "@"
    Label = 2,    // "*"
    Hash = 3,     // "#"
    Comment = 4,  // "//" after leading blanks
};

class ScriptCore {
public:
    ScriptCore();
    ~ScriptCore();
    ScriptCore(const ScriptCore&) = delete;
    ScriptCore& operator=(const ScriptCore&) = delete;

    // Reads the text from its top: line counter 0, line stack emptied. The text's file name is
    // what the reader's error reports print. Always 1.
    int Attach(const ScriptText& text);
    // Line counter -1 and stack emptied; the text and position stay.
    void Reset();
    // Back to the top of the text, line counter 0; the stack stays.
    void Rewind();

    // Reads the next line that is not a comment beginning at column 0 (those are counted and
    // dropped); false at the end of the text.
    bool ReadLine();
    // Splits the line just read into the record's 14 token fields. False when a token runs to the
    // end of the line buffer; a token above its field's limit is reported (the file and line as a
    // syntax error, then the usual causes) and stops.
    bool Tokenize();
    // The kind of a head token. A head beginning with any other character is reported as a syntax
    // error of the current line and stops.
    ScriptHeadKind ClassifyHead(const char* text);
    // The next command line as a record: result 1, or result 0 at the end of the text or when the
    // line cannot be split. Labels, "#" lines, blank lines and comments are passed over.
    ScriptCommandRecord NextCommand();
    // Reads on from the current position to the line whose head equals the label exactly; the
    // next command then is the first one after it. A label not beginning with "*" stops.
    bool FindLabel(const char* label);
    // Rewinds and reads up to line n: the next command follows line n. True when the last read
    // succeeded.
    bool SkipToLine(std::int32_t n);
    // Pushes the current line number (that of the line being executed).
    void PushLine();
    // Pops a pushed line number and skips to it; an empty stack stops.
    bool PopLine();

    std::int32_t LineNo() const { return lineNo_; }
    const ScriptCommandRecord& Record() const { return record_; }
    const ScriptText* Text() const { return reader_.Text(); }
    std::size_t StackDepth() const { return StackLineNo_.size(); }

private:
    void SkipBlanks();
    // The syntax-error report naming the text's file and the current line.
    void ReportCurrentLine() const;

    ScriptTextReader reader_;
    char line_[kScriptLineBufferSize];
    int tokenPos_ = 0;
    ScriptCommandRecord record_;
    std::int32_t lineNo_ = -1;
    std::vector<std::int32_t> StackLineNo_;
};
