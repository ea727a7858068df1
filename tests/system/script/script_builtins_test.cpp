// The built-in commands and the constant, run through a script system.
#include "system/script/script_builtins.h"

#include <gtest/gtest.h>

#include "script_system_fixture.h"
#include "support/stop_matchers.h"

namespace {

// Gives the fixture's script system a helper that runs a body of lines as a complete script. The
// fixture's `x`, `y` and `marks` carry over from one call to the next within a test.
class BuiltinsTest : public ScriptSystemTest {
protected:
    // Runs the lines under a label "*t" followed by @END; the result of RunScript.
    int Run(std::vector<std::string> lines) {
        // RunScript starts at "*t", so the label must come first. The appended @END ends each run,
        // so the body never runs off the end of the text.
        lines.insert(lines.begin(), "*t");
        lines.push_back("@END");
        return system.RunScript(Text(lines), "*t", 0);
    }
};

// Results are clamped to the byte range rather than wrapped. For example, 200+100 gives 255 and
// 10-250 gives 0. A result of 0 marks a syntax error, such as the unknown name Z or a missing
// operand. "7A" is read by its leading digits as 7.
TEST_F(BuiltinsTest, ArithmeticStaysWithinAByte) {
    // Each case holds the start values of X and Y, one script line, the expected RunScript result,
    // and the values X and Y must hold afterwards.
    const struct {
        int x, y;
        const char* line;
        int result, xAfter, yAfter;
    } cases[] = {
        {200, 0, "@ADD X 100", 1, 255, 0},
        {200, 55, "@ADD X Y", 1, 255, 55},
        {20, 30, "@ADD X Y", 1, 50, 30},
        {10, 0, "@SUB X 250", 1, 0, 0},
        {10, 3, "@SUB X Y", 1, 7, 3},
        {10, 3, "@SET X Y", 1, 3, 3},
        {10, 3, "@SET X 255", 1, 255, 3},
        {10, 3, "@SET 5 X", 1, 10, 3},  // a constant takes the value and changes no variable
        {10, 3, "@ADD X X", 1, 20, 3},
        {10, 3, "@ADD X Z", 0, 10, 3},
        {10, 3, "@SUB Z X", 0, 10, 3},
        {10, 3, "@SET X -1", 0, 10, 3},  // a leading minus is no constant
        {10, 3, "@SET X 7A", 1, 7, 3},
        {10, 3, "@SET X", 0, 10, 3},
    };
    for (const auto& c : cases) {
        // Both variables are reset on every case because they keep whatever the previous case left
        // in them.
        x.value = static_cast<std::uint8_t>(c.x);
        y.value = static_cast<std::uint8_t>(c.y);
        ::testing::internal::CaptureStderr();
        // Stderr is captured because the failing cases write a syntax error report; the captured
        // text is not checked.
        EXPECT_EQ(c.result, Run({c.line})) << c.line;
        ::testing::internal::GetCapturedStderr();
        // On a failing line both variables still hold their start values, so a rejected line
        // writes nothing.
        EXPECT_EQ(c.xAfter, x.value) << c.line;
        EXPECT_EQ(c.yAfter, y.value) << c.line;
    }
}

// A and B go through the same LastNameFlag object, yet each operand still reads and writes its own
// name. 200+100 clamps A to 255 while B keeps 100.
TEST_F(BuiltinsTest, TwoOperandCommandsActOnBothNamedVariablesOfOneSharedFlag) {
    // Both names resolve through one object that keeps only the last name it accepted.
    ScriptSystem shared;
    LastNameFlag family;
    family.values = {{"A", 200}, {"B", 100}, {"C", 9}};
    // Init runs before the flag is registered, the same order ForwardingTest::SetUp uses.
    shared.Init();
    shared.RegisterScriptFlag(&family);
    const auto run = [&](const char* line) { return shared.RunScript(Text({"*t", line, "@END"}), "*t", 0); };
    EXPECT_EQ(1, run("@ADD A B"));
    EXPECT_EQ(255, family.values["A"]);
    EXPECT_EQ(100, family.values["B"]);
    // B minus C: 100-9 gives 91.
    EXPECT_EQ(1, run("@SUB B C"));
    EXPECT_EQ(91, family.values["B"]);
    // C gets A's 255, and A, the source, is left unchanged.
    EXPECT_EQ(1, run("@SET C A"));
    EXPECT_EQ(255, family.values["C"]);
    EXPECT_EQ(255, family.values["A"]);
    // C and A are both 255, so the @IF holds and the run goes on to @END without needing an
    // @ENDIF.
    EXPECT_EQ(1, run("@IF C = A"));
}

// A constant is read from its leading digits: "7A" and "007" both give 7. A leading minus, a
// leading letter or an empty string is rejected. Set and Get work on the stored value directly.
TEST_F(BuiltinsTest, ConstantsAreDigitLedBytes) {
    NumberFlag number;
    EXPECT_TRUE(number.IsMatch("255"));
    EXPECT_EQ(255, number.Get());
    EXPECT_TRUE(number.IsMatch("7A"));
    EXPECT_EQ(7, number.Get());
    EXPECT_TRUE(number.IsMatch("007"));
    EXPECT_EQ(7, number.Get());
    EXPECT_FALSE(number.IsMatch("-1"));
    EXPECT_FALSE(number.IsMatch("X1"));
    EXPECT_FALSE(number.IsMatch(""));
    number.Set(9);
    EXPECT_EQ(9, number.Get());
}

// Any value above 255 writes the report to stderr and stops, including a digit string far too long
// for any integer type, so large values are not wrapped.
TEST_F(BuiltinsTest, AConstantAbove255IsReportedAndStops) {
    for (const char* text : {"256", "99999999999999999999999"}) {
        NumberFlag number;
        ::testing::internal::CaptureStderr();
        EXPECT_STOP(number.IsMatch(text), "");
        // The exact report is compared, including its trailing newline and blank.
        EXPECT_EQ("@@@ 定数が正しくありません。０～２５５の範囲ですか？\n ", ::testing::internal::GetCapturedStderr()) << text;
    }
    ::testing::internal::CaptureStderr();
    // The same stop happens when the constant appears on a script line.
    EXPECT_STOP(Run({"@SET X 256"}), "");
    ::testing::internal::GetCapturedStderr();
}

// The operands are compared as unsigned bytes, so 200 > 100 holds. A true condition runs the block
// and yields "in after"; a false one yields "after" alone. An unknown operator such as "=>" or an
// unknown name returns 0 and marks nothing. @IFX behaves like @IF here.
TEST_F(BuiltinsTest, IfComparesUnsignedBytes) {
    const struct {
        const char* line;
        int result;
        const char* marks;
    } cases[] = {
        {"@IF 3 = 3", 1, "in after"},     {"@IF 3 > 4", 1, "after"},      {"@IF 3 != 4", 1, "in after"},
        {"@IF 200 > 100", 1, "in after"}, {"@IF 4 >= 4", 1, "in after"},  {"@IF 4 < 4", 1, "after"},
        {"@IF 4 <= 4", 1, "in after"},    {"@IF 3 => 3", 0, ""},          {"@IF Z = 3", 0, ""},
        {"@IF 3 = Z", 0, ""},             {"@IFX 3 = 3", 1, "in after"},  {"@IFX 3 = 4", 1, "after"},
    };
    for (const auto& c : cases) {
        // Marks accumulate in the fixture, so they are cleared for each case.
        marks.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.result, Run({c.line, "@MARK in", "@ENDIF", "@MARK after"})) << c.line;
        ::testing::internal::GetCapturedStderr();
        std::string got;
        // Each mark is cut at its first '@' and the pieces are joined with single blanks.
        for (const auto& m : marks) got += (got.empty() ? "" : " ") + m.substr(0, m.find('@'));
        EXPECT_EQ(c.marks, got) << c.line;
    }
}

// Inside the false @IF, the label, the comment, the nested @IF, and the @GOTO and @GOSUB are all
// passed over. The nested @IF is closed by its own @ENDIF. @ENDIFX closes nothing and @IFX opens
// nothing, so the @ENDIF after "@MARK x" closes the outer block and only "after" runs.
TEST_F(BuiltinsTest, AFalseIfSkipsNestedBlocksAndRunsNothingInThem) {
    EXPECT_EQ(1, Run({"@IF 1 = 2", "*inner", "// comment", "@IF 1 = 1", "@MARK nested", "@GOTO *far", "@ENDIF",
                      "@GOSUB *far", "@ENDIFX", "@IFX 1 = 1", "@MARK x", "@ENDIF", "@MARK after", "@END", "*far",
                      "@MARK far"}));
    std::string got;
    for (const auto& m : marks) got += m.substr(0, m.find('@')) + " ";
    EXPECT_EQ("after ", got) << "@IFX is no nesting in a skip; @ENDIFX closes nothing";
}

// The outer @IF is false, and `depth` true @IFs are nested inside it with matching @ENDIFs. A
// nesting depth of 10 is accepted; a depth of 11 stops.
TEST_F(BuiltinsTest, TenNestedIfsInASkippedBlockPassAndElevenStop) {
    const auto nested = [](int depth) {
        std::vector<std::string> lines = {"@IF 0 = 1"};
        for (int i = 0; i < depth; ++i) lines.push_back("@IF 1 = 1");
        for (int i = 0; i < depth; ++i) lines.push_back("@ENDIF");
        lines.push_back("@ENDIF");
        lines.push_back("@MARK after");
        return lines;
    };
    EXPECT_EQ(1, Run(nested(10)));
    // Only "@MARK after" ran, so nothing inside the skipped block executed.
    EXPECT_EQ(1u, marks.size());
    EXPECT_STOP(Run(nested(11)), "0");
}

// RunScript is called directly so that no @END or @ENDIF follows; the skip reaches the end of the
// text and stops.
TEST_F(BuiltinsTest, ASkipThatMeetsTheEndOfTheTextStops) {
    EXPECT_STOP(system.RunScript(Text({"*t", "@IF 0 = 1", "@MARK in"}), "*t", 0), "0");
}

// After the jump, the run continues below "*jump", so only marks 1 and 2 are recorded.
TEST_F(BuiltinsTest, GotoGoesOnAfterTheFirstMatchingLabel) {
    EXPECT_EQ(1, Run({"@MARK 1", "@GOTO *jump", "@MARK skipped", "*jump", "@MARK 2"}));
    EXPECT_EQ(2u, marks.size());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, Run({"@GOTO *nowhere", "@MARK never"}));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("(2) : スクリプトコマンドシンタックスエラー"));
    // A target without a leading '*' stops instead of being reported.
    EXPECT_STOP(Run({"@GOTO jump"}), "");
}

// Each return resumes at the line after its @GOSUB, and the comment and blank lines there are
// passed over. Calls nest two deep, so each call records s then d.
TEST_F(BuiltinsTest, GosubReturnsToTheLineAfterTheCallAcrossComments) {
    const ScriptText* text = Text({"*main", "@MARK 1", "@GOSUB *sub", "// a comment right after the call", "  // indented",
                                   "", "@MARK 3", "@GOSUB *sub", "@MARK 4", "@END", "*sub", "@MARK s", "@GOSUB *deeper",
                                   "@RETURN", "*deeper", "@MARK d", "@RETURN"});
    EXPECT_EQ(1, system.RunScript(text, "*main", 0));
    std::string got;
    for (const auto& m : marks) got += m.substr(0, m.find('@')) + " ";
    EXPECT_EQ("1 s d 3 s d 4 ", got);
}

TEST_F(BuiltinsTest, ReturnWithoutACallStops) {
    // The matched text names the check on the call stack's size.
    EXPECT_STOP(Run({"@RETURN"}), "StackLineNo_.size()>0");
}

// The mode reflects only the most recent IsMatch. A failed match, such as "@GOSUBX", which is not
// an exact head, resets the mode to kNone.
TEST_F(BuiltinsTest, GosubModeFollowsTheLastMatch) {
    GosubCommand gosub;
    ScriptContext context;
    std::strcpy(context.head, "@GOSUB");
    EXPECT_TRUE(gosub.IsMatch(context));
    EXPECT_EQ(GosubCommand::kGosub, gosub.GetMode());
    std::strcpy(context.head, "@RETURN");
    EXPECT_TRUE(gosub.IsMatch(context));
    EXPECT_EQ(GosubCommand::kReturn, gosub.GetMode());
    std::strcpy(context.head, "@GOSUBX");
    EXPECT_FALSE(gosub.IsMatch(context));
    EXPECT_EQ(GosubCommand::kNone, gosub.GetMode());
}

TEST_F(BuiltinsTest, WaitCountsDownAndAWrapperWithoutAMatchStops) {
    // WaitCommand is a single shared instance, and IsMatch returns that same object.
    WaitCommand& wait = WaitCommand::Instance();
    ScriptContext context;
    std::strcpy(context.head, "@WAIT");
    // "3frames" is read by its leading digits as a count of 3.
    std::strcpy(context.token1, "3frames");
    EXPECT_EQ(&wait, wait.IsMatch(context));
    EXPECT_EQ(1, wait.Execute(context));
    EXPECT_EQ(3, wait.GetCounter());
    // Update returns 1 while the count runs down and 0 on the third call, when the wait is over.
    EXPECT_EQ(1, wait.Update());
    EXPECT_EQ(1, wait.Update());
    EXPECT_EQ(0, wait.Update());
    // A synchronous RunScript does not wait, so "@WAIT 50" passes straight through.
    EXPECT_EQ(1, Run({"@WAIT 50", "@MARK after"})) << "a synchronous run never waits";

    // A wrapper that never matched has no inner command, so Execute and Update stop on that check.
    WaitCommandWrapper wrapper;
    EXPECT_STOP(wrapper.Execute(context), "pInnerCmd_");
    EXPECT_STOP(wrapper.Update(), "pInnerCmd_");
    std::strcpy(context.head, "@WAITX");
    EXPECT_FALSE(wrapper.IsMatch(context));
}

}  // namespace
