/*
 * Begin places the reader after the label and reads its first command. Each Next reads one more,
 * until @END gives null. Both return the one member record, which the next call overwrites.
 */
#include "system/script/script_label_reader.h"

#include <cstring>

#include "common/report.h"

const ScriptCommandRecord& ScriptLabelReader::Begin(const ScriptText& text, const char* label) {
    Attach(text);
    if (!FindLabel(label)) VM_VERIFY(!"ラベルがありません");
    command_ = NextCommand();
    if (command_.result == 0) VM_VERIFY(!"エラー");
    return command_;
}

const ScriptCommandRecord* ScriptLabelReader::Next() {
    command_ = NextCommand();
    if (command_.result == 0) VM_VERIFY(!"エラー");
    if (std::strcmp(command_.head, "@END") == 0) return nullptr;
    return &command_;
}
