// One tokenised script line: the record the reader fills and every script command reads.
#pragma once

#include <cstddef>
#include <cstdint>

class ScriptChainCommand;  // the chained command objects of a script system

// Token limits in bytes (UTF-8 text is measured in bytes, not characters).
constexpr int kScriptHeadMax = 12;        // token 0: command word, label (with its "*") or comment start
constexpr int kScriptTokenMax = 50;       // token 1 and tokens 3 to 13
constexpr int kScriptLongTokenMax = 200;  // token 2: texts, paths, operators
constexpr int kScriptTokenCount = 14;     // head plus tokens 1 to 13; further tokens are ignored
constexpr int kScriptShortTokenCount = 11;  // tokens 3 to 13

struct ScriptCommandRecord {
    std::int32_t result;          // 1: a command line was read; 0: none; then the command's result
    std::int32_t line;            // number of the line the record came from (first line is 1)
    ScriptChainCommand* command;  // the chain command that executed the line; null until dispatched
    char head[kScriptHeadMax + 1];
    char token1[kScriptTokenMax + 1];
    char token2[kScriptLongTokenMax + 1];
    char tokens[kScriptShortTokenCount][kScriptTokenMax + 1];  // tokens 3 to 13

    // Token n (0 = head, 1 to 13); an index outside that range is reported and reads as "".
    const char* Token(int n) const;
    char* TokenField(int n);
    // The number of bytes token n may hold (without its terminator); 0 outside the range.
    static int TokenLimit(int n);
};

// The token fields follow each other without gaps, each with its terminator.
static_assert(offsetof(ScriptCommandRecord, token1) == offsetof(ScriptCommandRecord, head) + kScriptHeadMax + 1);
static_assert(offsetof(ScriptCommandRecord, token2) == offsetof(ScriptCommandRecord, token1) + kScriptTokenMax + 1);
static_assert(offsetof(ScriptCommandRecord, tokens) == offsetof(ScriptCommandRecord, token2) + kScriptLongTokenMax + 1);
static_assert(kScriptTokenCount == 3 + kScriptShortTokenCount);
static_assert(sizeof(ScriptCommandRecord::tokens) == kScriptShortTokenCount * (kScriptTokenMax + 1));

// Zeroes every field, so that absent tokens read as empty strings.
void ClearScriptCommandRecord(ScriptCommandRecord& record);
