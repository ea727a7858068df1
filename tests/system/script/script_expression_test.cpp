// The arithmetic evaluator: precedence, left association, parentheses, its trace and its errors.
#include "system/script/script_expression.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_matchers.h"

namespace {

// Multiplication and division bind tighter than addition and subtraction, and operators of equal
// rank group from the left: 8-3-2 is (8-3)-2. Division truncates, so 7/2 gives 3. The '=' ends the
// expression and the text after it is ignored. Fourteen digits are accepted, and a sum past the
// int range wraps to the most negative int.
TEST(EvaluateExpression, PrecedenceAssociationAndParentheses) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"7=", 7},
        {"1+2*3=", 7},
        {"(1+2)*3=", 9},
        {"8-3-2=", 3},
        {"64/4/2=", 8},
        {"2*3+4*5=", 26},
        {"10-2*3+1=", 5},
        {"7/2=", 3},
        {"((2+3)*(4-1))/5=", 3},
        {"(((9)))=", 9},
        {"1-5=", -4},
        {"1+1= whatever follows", 2},
        {"99999999999999*0+1=", 1},
        {"2147483647+1=", -2147483647 - 1},
        {"0-2147483647-1=", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(c.value, EvaluateExpression(c.text)) << c.text;
        ::testing::internal::GetCapturedStdout();
    }
}

TEST(EvaluateExpression, EachReductionTracesTheTokenList) {
    ::testing::internal::CaptureStdout();
    // One trace line is printed per token list reduced: first the full list, then the list with
    // the parenthesised 1+2 already replaced by 3.
    EXPECT_EQ(9, EvaluateExpression("(1+2)*3="));
    EXPECT_EQ("ProcTokenLinks( 演算子'(' 数値(1) 演算子'+' 数値(2) 演算子')' 演算子'*' 数値(3) )\n"
              "ProcTokenLinks( 数値(3) 演算子'*' 数値(3) )\n",
              ::testing::internal::GetCapturedStdout());
    ::testing::internal::CaptureStdout();
    // Without parentheses the whole list is reduced at once, so a single trace line is printed.
    EXPECT_EQ(1, EvaluateExpression("4/4-0="));
    EXPECT_EQ("ProcTokenLinks( 数値(4) 演算子'/' 数値(4) 演算子'-' 数値(0) )\n", ::testing::internal::GetCapturedStdout());
}

// A blank, an unknown character, a unary minus, a fifteen-digit number, a missing '=' and
// unbalanced or empty parentheses all stop evaluation. Only the tail of stdout is compared,
// because trace lines may be printed before the message.
TEST(EvaluateExpression, ErrorsWriteTheirMessageAndStop) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1+2", "'='が見つからなかった\n"},
        {"1 + 2=", "無効な文字が使われた\n"},
        {"1%2=", "無効な文字が使われた\n"},
        {"123456789012345=", "数値が大きい\n"},
        {"=", "計算式は見つからなかった\n"},
        {"(1+2=", "対応する右カッコがない\n"},
        {"1/(2-2)=", "０で割り算\n"},
        {"1+2)=", "処理できないトークン\n"},
        {"(=", "処理できないトークン\n"},
        {"1+=", "BT2Num内で予期しない処理が起きた\n"},
        {"-1=", "BT2Num内で予期しない処理が起きた\n"},
        {"1 2=", "無効な文字が使われた\n"},
        {"(1)(2)=", "BT2Num内で予期しない処理が起きた\n"},
        {"()=", "BT2Num内で予期しない処理が起きた\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        EXPECT_STOP(EvaluateExpression(c.text), "");
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string message = c.message;
        // Asserting the length first keeps the start position passed to substr from wrapping
        // around when the output is shorter than the message.
        ASSERT_GE(out.size(), message.size()) << c.text;
        EXPECT_EQ(message, out.substr(out.size() - message.size())) << c.text << " wrote " << out;
    }
}

}  // namespace
