/*
 * Evaluates an integer expression of decimal numbers, + - * / and parentheses, ending at its first
 * '='. Tokenize turns the text before the '=' into tokens. EvaluateExpression then repeatedly
 * takes the innermost group: the tokens after the last '(' up to the next ')', or the whole list
 * once no '(' is left. It folds that group with EvaluateGroup and replaces the group and its
 * parentheses with the resulting number, printing the token list before each step. Arithmetic
 * wraps to 32 bits, and any malformed input prints a message and stops through Fail.
 */
#include "system/script/script_expression.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "common/report.h"

namespace {

enum class ExprKind { Number, Operator, Open, Close };
enum ExprOperator : std::int32_t { kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3 };

struct ExprToken {
    ExprKind kind;
    std::int32_t value;  // the number, or the operator (kPlus ... kDivide)
};

// Callers rely on this not returning; for example, Tokenize uses its end pointer right after the
// null check.
[[noreturn]] void Fail(const char* message) {
    std::fputs(message, stdout);
    std::fflush(stdout);
    VM_STOP("");
}

// Keeps the low 32 bits as a signed value. Example: 3000000000 becomes -1294967296.
std::int32_t Wrap(long long value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

void Add(std::vector<ExprToken>& tokens, ExprToken token) {
    // An allocation failure becomes a Fail message instead of an exception.
    try {
        tokens.push_back(token);
    } catch (const std::bad_alloc&) {
        Fail("トークン確保に失敗\n");
    }
}

std::vector<ExprToken> Tokenize(const char* text) {
    // Text after the first '=' is ignored; text with no '=' fails.
    const char* end = std::strchr(text, '=');
    if (end == nullptr) Fail("'='が見つからなかった\n");
    std::vector<ExprToken> tokens;
    for (const char* p = text; p < end;) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            unsigned long long number = 0;
            int digits = 0;
            for (; p < end && *p >= '0' && *p <= '9'; ++p) {
                // The digits are counted before they are added, so a number longer than the limit
                // fails instead of growing further.
                if (++digits > kExpressionDigitsMax) Fail("数値が大きい\n");
                number = number * 10 + static_cast<unsigned>(*p - '0');
            }
            Add(tokens, {ExprKind::Number, Wrap(static_cast<long long>(number))});
            continue;
        }
        switch (c) {
            case '+': Add(tokens, {ExprKind::Operator, kPlus}); break;
            case '-': Add(tokens, {ExprKind::Operator, kMinus}); break;
            case '*': Add(tokens, {ExprKind::Operator, kTimes}); break;
            case '/': Add(tokens, {ExprKind::Operator, kDivide}); break;
            case '(': Add(tokens, {ExprKind::Open, 0}); break;
            case ')': Add(tokens, {ExprKind::Close, 0}); break;
            // Blanks are invalid too, so "1 + 2=" fails.
            default: Fail("無効な文字が使われた\n");
        }
        // Single-character tokens step one byte; the number branch has already moved p and
        // continues.
        ++p;
    }
    // An empty expression such as "=" fails here.
    if (tokens.empty()) Fail("計算式は見つからなかった\n");
    return tokens;
}

void Trace(const std::vector<ExprToken>& tokens) {
    static const char* const kOperators[] = {"演算子'+'", "演算子'-'", "演算子'*'", "演算子'/'"};
    std::fputs("ProcTokenLinks( ", stdout);
    for (const ExprToken& token : tokens) {
        switch (token.kind) {
            case ExprKind::Number: std::printf("数値(%d) ", static_cast<int>(token.value)); break;
            case ExprKind::Operator:
                // The guard keeps an out-of-range operator value from indexing past the four
                // labels.
                std::printf("%s ", token.value >= 0 && token.value <= 3 ? kOperators[token.value] : "(無効トークン)");
                break;
            case ExprKind::Open: std::fputs("演算子'(' ", stdout); break;
            case ExprKind::Close: std::fputs("演算子')' ", stdout); break;
        }
    }
    std::fputs(")\n", stdout);
}

std::int32_t Apply(std::int32_t left, std::int32_t op, std::int32_t right) {
    switch (op) {
        case kPlus: return Wrap(static_cast<long long>(left) + right);
        case kMinus: return Wrap(static_cast<long long>(left) - right);
        case kTimes: return Wrap(static_cast<long long>(left) * right);
        default:
            // Division truncates toward zero; INT32_MIN / -1 gives 2147483648 in long long, which
            // wraps back to INT32_MIN.
            if (right == 0) Fail("０で割り算\n");
            return Wrap(static_cast<long long>(left) / right);
    }
}

// The value of tokens [begin, end): the tree that splits the group at its last operator of the
// lowest rank, evaluated. Such a tree is a left-leaning chain of terms joined by + and -, each a
// left-leaning chain of numbers joined by * and /, so the group is folded left to right in two
// ranks. A group that is not number (operator number)... does not reduce to one number.
std::int32_t EvaluateGroup(const std::vector<ExprToken>& tokens, std::size_t begin, std::size_t end) {
    // An empty group, as in "()=", fails.
    if (begin >= end) Fail("BT2Num内で予期しない処理が起きた\n");
    for (std::size_t i = begin; i < end; ++i) {
        // Numbers must sit at even offsets and operators at odd ones, so a leading sign such as
        // "-3=" fails.
        const ExprKind wanted = (i - begin) % 2 == 0 ? ExprKind::Number : ExprKind::Operator;
        if (tokens[i].kind != wanted) Fail("BT2Num内で予期しない処理が起きた\n");
    }
    // An even length means the group ends with an operator, as in "1+=".
    if ((end - begin) % 2 == 0) Fail("BT2Num内で予期しない処理が起きた\n");

    // The total starts at 0 with a pending +, so the first term is simply added.
    std::int32_t total = 0;
    std::int32_t totalOp = kPlus;
    std::int32_t term = tokens[begin].value;
    // Trace of 2+3*4-5: term 2; '+' gives total 2, term 3; '*' gives term 12; '-' gives total 14,
    // term 5; the end gives 14-5 = 9.
    for (std::size_t i = begin + 1; i < end; i += 2) {
        const std::int32_t op = tokens[i].value;
        const std::int32_t number = tokens[i + 1].value;
        if (op == kTimes || op == kDivide) {
            // * and / fold into the current term from left to right: 8/2*3 gives 4, then 12.
            term = Apply(term, op, number);
        } else {
            total = Apply(total, totalOp, term);
            totalOp = op;
            term = number;
        }
    }
    return Apply(total, totalOp, term);
}

}  // namespace

std::int32_t EvaluateExpression(const char* text) {
    // A null text is read as "", which fails for lacking an '='.
    std::vector<ExprToken> tokens = Tokenize(text != nullptr ? text : "");
    // A single number is returned without tracing.
    while (tokens.size() > 1) {
        Trace(tokens);
        std::size_t open = tokens.size();
        // The last '(' is kept, so the first ')' after it closes a group with no parentheses
        // inside.
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].kind == ExprKind::Open) open = i;
        std::size_t first = 0, last = tokens.size();  // the group with its parentheses: [first, last)
        std::size_t begin = 0, end = tokens.size();   // the group inside them
        if (open < tokens.size()) {
            std::size_t close = open + 1;
            while (close < tokens.size() && tokens[close].kind != ExprKind::Close) ++close;
            // An unclosed group such as "(1+2=" fails.
            if (close == tokens.size()) Fail("対応する右カッコがない\n");
            first = open;
            last = close + 1;
            begin = open + 1;
            end = close;
        } else {
            // A ')' with no '(' left, as in "1+2)=", fails.
            for (const ExprToken& token : tokens)
                if (token.kind == ExprKind::Close) Fail("処理できないトークン\n");
        }
        const std::int32_t value = EvaluateGroup(tokens, begin, end);
        // Example 2*(3+4): open 2 and close 6 give the group 3+4 = 7; the erase leaves [2,*,(],
        // the '(' becomes 7, and the next pass gives 14.
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(first) + 1, tokens.begin() + static_cast<std::ptrdiff_t>(last));
        tokens[first] = {ExprKind::Number, value};
    }
    // A lone leftover such as "(=" or "+=" skips the loop and fails here.
    if (tokens[0].kind != ExprKind::Number) Fail("処理できないトークン\n");
    return tokens[0].value;
}
