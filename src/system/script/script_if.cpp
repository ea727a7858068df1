// @IF and @ENDIF, and the skip over a block whose condition is false.
#include <cstring>

#include "common/report.h"
#include "system/script/script_builtins.h"
#include "system/script/script_words.h"
#include "system/script/scriptcore.h"

namespace {

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Reads on to the @ENDIF that closes the block; the next command then follows it. Labels,
// comments and blank lines are passed over; nothing is executed. Heads that only begin with
// "@IF" do not open a nested block here.
void SkipToEndif(ScriptCore& core) {
    int depth = 0;
    for (;;) {
        const ScriptCommandRecord record = core.NextCommand();
        if (record.result == 0) VM_STOP("0");  // the text ended inside the block
        if (std::strcmp(record.head, "@IF") == 0) {
            if (++depth > IfCommand::kSkipDepthMax) VM_STOP("0");
        } else if (std::strcmp(record.head, "@ENDIF") == 0) {
            if (depth == 0) return;
            --depth;
        }
    }
}

}  // namespace

namespace {

struct IfOperator {
    const char* word;
    bool (*holds)(unsigned a, unsigned b);
};
constexpr IfOperator kIfOperators[] = {
    {"=", [](unsigned a, unsigned b) { return a == b; }},  {"!=", [](unsigned a, unsigned b) { return a != b; }},
    {">", [](unsigned a, unsigned b) { return a > b; }},   {">=", [](unsigned a, unsigned b) { return a >= b; }},
    {"<", [](unsigned a, unsigned b) { return a < b; }},   {"<=", [](unsigned a, unsigned b) { return a <= b; }},
};

const IfOperator* FindIfOperator(const char* word) {
    for (const IfOperator& op : kIfOperators)
        if (std::strcmp(word, op.word) == 0) return &op;
    return nullptr;
}

}  // namespace

void IfCommand::ListWords(ScriptWordList& words) const {
    words.Head("@IF");
    for (const IfOperator& op : kIfOperators) words.Sub(op.word);
    words.Head("@ENDIF");
}

bool IfCommand::IsMatch(ScriptContext& context) {
    return StartsWith(context.head, "@IF") || StartsWith(context.head, "@ENDIF");
}

int IfCommand::Execute(ScriptContext& context) {
    if (StartsWith(context.head, "@ENDIF")) return 1;
    ScriptFlag* flagA = ResolveScriptOperand(context, context.token1);
    if (flagA == nullptr) return 0;
    const unsigned a = flagA->Get();
    ScriptFlag* flagB = ResolveScriptOperand(context, context.Token(3));
    if (flagB == nullptr) return 0;
    const unsigned b = flagB->Get();

    const IfOperator* op = FindIfOperator(context.token2);
    if (op == nullptr) return 0;
    const bool holds = op->holds(a, b);
    if (holds) return 1;
    if (context.core == nullptr) return 0;
    SkipToEndif(*context.core);
    return 1;
}
