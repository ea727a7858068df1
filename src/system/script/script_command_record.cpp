/*
 * Maps a token index to its field in the record and to that field's byte limit, and zeroes
 * records.
 */
#include "system/script/script_command_record.h"

#include <cstring>

#include "common/report.h"

char* ScriptCommandRecord::TokenField(int n) {
    if (n == 0) return head;
    if (n == 1) return token1;
    if (n == 2) return token2;
    // Index 3 is tokens[0] and index 13 is tokens[10].
    if (n >= 3 && n < kScriptTokenCount) return tokens[n - 3];
    return nullptr;
}

const char* ScriptCommandRecord::Token(int n) const {
    VM_ASSERT(n >= 0 && n < kScriptTokenCount);
    // TokenField does not write, so removing const only lets it be reused.
    const char* field = const_cast<ScriptCommandRecord*>(this)->TokenField(n);
    return field != nullptr ? field : "";
}

int ScriptCommandRecord::TokenLimit(int n) {
    if (n == 0) return kScriptHeadMax;
    // Token 2 is tested before the general range, so it gets 200 bytes rather than 50.
    if (n == 2) return kScriptLongTokenMax;
    if (n >= 1 && n < kScriptTokenCount) return kScriptTokenMax;
    return 0;
}

void ClearScriptCommandRecord(ScriptCommandRecord& record) { std::memset(&record, 0, sizeof record); }
