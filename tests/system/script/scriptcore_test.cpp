/*
 * Tests ScriptCore, which walks an attached text line by line. It splits each line into a head and
 * its tokens and hands back command records carrying their line numbers. The fixture attaches a
 * fresh text record on each Load, and Commands drains NextCommand until it returns result 0. The
 * tests cover the line counter, skipped lines, byte limits per token with their stop reports, cut
 * lines, label search, and the push and pop line stack used to return after a subroutine.
 */
#include "system/script/scriptcore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/stop_matchers.h"
#include "system/script/script_test_text.h"

namespace {

class ScriptCoreTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes, const char* name = "test.txt") {
        text_ = MakeScriptText(bytes, name);
        core_.Attach(*text_);
    }
    // Every command the text yields, as (line, head), up to the end of the text.
    std::vector<std::pair<int, std::string>> Commands() {
        std::vector<std::pair<int, std::string>> out;
        for (;;) {
            ScriptCommandRecord r = core_.NextCommand();
            if (r.result == 0) break;
            out.emplace_back(r.line, r.head);
        }
        return out;
    }

    std::unique_ptr<ScriptText> text_;
    ScriptCore core_;
};

}  // namespace

TEST_F(ScriptCoreTest, LineCounterStartsAtMinusOneAndAttachResetRewindSetIt) {
    // A core that was never attached counts -1, and reading a line fails.
    EXPECT_EQ(-1, core_.LineNo());
    EXPECT_FALSE(core_.ReadLine());  // nothing attached
    Load(CrLfLines({"@A", "@B", "@C"}));
    EXPECT_EQ(0, core_.LineNo());
    core_.NextCommand();
    core_.PushLine();
    core_.Reset();  // keeps the position, empties the stack
    EXPECT_EQ(-1, core_.LineNo());
    EXPECT_EQ(0u, core_.StackDepth());
    // The read position stayed after @A, so the next command is @B even though the counter went
    // back to -1.
    EXPECT_STREQ("@B", core_.NextCommand().head);

    core_.PushLine();
    core_.Rewind();  // keeps the stack
    EXPECT_EQ(0, core_.LineNo());
    EXPECT_EQ(1u, core_.StackDepth());
    // Rewind went back to the text's start, so @A comes again.
    EXPECT_STREQ("@A", core_.NextCommand().head);
    // Attaching again returns 1 and drops the pushed line.
    EXPECT_EQ(1, core_.Attach(*text_));
    EXPECT_EQ(0u, core_.StackDepth());
}

TEST_F(ScriptCoreTest, CommentAtColumnZeroIsCountedSoEndIsLineTwo) {
    Load(CrLfLines({"// a comment", "@END"}));
    ScriptCommandRecord r = core_.NextCommand();
    EXPECT_EQ(1, r.result);
    // The column-0 comment is dropped but still counted. NextCommand only reads, so the record has
    // no command object.
    EXPECT_EQ(2, r.line);
    EXPECT_STREQ("@END", r.head);
    EXPECT_EQ(nullptr, r.command);
}

TEST_F(ScriptCoreTest, BlanksAndTabsSeparateTokensAndAbsentTokensAreEmpty) {
    Load(CrLfLines({"@SET  name\t5"}));
    ScriptCommandRecord r = core_.NextCommand();
    EXPECT_STREQ("@SET", r.head);
    // Runs of blanks and tabs count as one separator.
    EXPECT_STREQ("name", r.token1);
    EXPECT_STREQ("5", r.token2);
    for (int n = 3; n < kScriptTokenCount; ++n) EXPECT_STREQ("", r.Token(n)) << "token " << n;
}

TEST_F(ScriptCoreTest, FourteenTokensAreKeptAndFurtherOnesIgnored) {
    Load(CrLfLines({"@T 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 \t "}));
    ScriptCommandRecord r = core_.NextCommand();
    // Tokens past the record's slots and the trailing blank and tab are dropped without error, so
    // the result is still 1.
    ASSERT_EQ(1, r.result);
    EXPECT_STREQ("@T", r.Token(0));
    for (int n = 1; n < kScriptTokenCount; ++n) EXPECT_EQ(std::to_string(n), r.Token(n));
    // Reports are counted from here on, so the out-of-range read below can be checked to report
    // exactly once.
    ReportCapture capture;
    EXPECT_STREQ("", r.Token(kScriptTokenCount));  // outside the record: reported, reads empty
    EXPECT_EQ(1u, capture.Count());
}

TEST_F(ScriptCoreTest, CommentBlankAndOtherSkippedLinesKeepTheirLineNumbers) {
    Load(CrLfLines({
        "// comment at column 0",  // 1: dropped by ReadLine, counted
        "",                         // 2: blank
        "@A one",                   // 3
        "  // indented comment",    // 4: head "//"
        "\t ",                      // 5: blanks only
        "*label",                   // 6
        "# note",                   // 7
        "\t@B two",                 // 8: leading blanks before the head
        "//",                       // 9
        "@C",                       // 10
    }));
    using Line = std::pair<int, std::string>;
    EXPECT_EQ((std::vector<Line>{{3, "@A"}, {8, "@B"}, {10, "@C"}}), Commands());
    ScriptCommandRecord end = core_.NextCommand();
    EXPECT_EQ(0, end.result);
    // At the end of the text the result is 0 and the line stays at the last line read, 10.
    EXPECT_EQ(10, end.line);
}

TEST_F(ScriptCoreTest, ClassifyHeadByFirstCharacter) {
    const std::pair<const char*, ScriptHeadKind> cases[] = {
        {"", ScriptHeadKind::Empty},      {"@SET", ScriptHeadKind::Command}, {"*init", ScriptHeadKind::Label},
        {"#x", ScriptHeadKind::Hash},     {"//", ScriptHeadKind::Comment},   {"//x", ScriptHeadKind::Comment},
    };
    // Only the start of the head decides the kind: empty, @, *, # or //, whatever follows.
    for (const auto& [head, kind] : cases) EXPECT_EQ(kind, core_.ClassifyHead(head)) << head;
}

// Each field accepts its limit in bytes and reports and stops one byte above it.
struct LimitCase {
    // Shown in the trace to name the case.
    const char* field;
    std::string line;  // the line without its CR LF
    int token;         // the token that carries the long text
    std::size_t length;
    // Whether the line must tokenise or must stop.
    bool accepted;
};

TEST_F(ScriptCoreTest, TokenLimitsAcceptTheLimitAndStopOneAbove) {
    // Builds a line whose token number token is length bytes long. For the head that is '@' plus
    // length - 1 H. Otherwise it is "@CMD", then "t" fillers, with the long token last. For
    // example, line(2, 3) is "@CMD t xxx".
    auto line = [](int token, std::size_t length) {
        std::string text = token == 0 ? "@" + std::string(length - 1, 'H') : "@CMD";
        for (int n = 1; n <= token && token > 0; ++n) text += " " + (n == token ? std::string(length, 'x') : "t");
        return text;
    };
    // The limits in bytes: 12 for the head and for the label, each counting its leading sign; 200
    // for token 2; 50 for token 1 and tokens 3 to 13.
    const LimitCase cases[] = {
        {"head", line(0, 12), 0, 12, true},        {"head", line(0, 13), 0, 13, false},
        {"token 1", line(1, 50), 1, 50, true},     {"token 1", line(1, 51), 1, 51, false},
        {"token 2", line(2, 200), 2, 200, true},   {"token 2", line(2, 201), 2, 201, false},
        {"token 3", line(3, 50), 3, 50, true},     {"token 3", line(3, 51), 3, 51, false},
        {"token 13", line(13, 50), 13, 50, true},  {"token 13", line(13, 51), 13, 51, false},
        {"label", "*" + std::string(11, 'L'), 0, 12, true}, {"label", "*" + std::string(12, 'L'), 0, 13, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.length));
        Load(CrLfLines({c.line, "@END"}));
        if (c.accepted) {
            // Accepted lines are read and split directly, so the long token can be measured
            // without dispatching anything.
            ASSERT_TRUE(core_.ReadLine());
            ASSERT_TRUE(core_.Tokenize());
            EXPECT_EQ(c.length, std::strlen(core_.Record().Token(c.token)));
            // The long token is always the line's tail, so it must equal the line's last length
            // bytes.
            EXPECT_EQ(c.line.substr(c.line.size() - c.length), core_.Record().Token(c.token));
        } else {
            ::testing::internal::CaptureStderr();
            EXPECT_STOP(core_.NextCommand(), "0");
            EXPECT_EQ(OverlongTokenReport("test.txt", 1), ::testing::internal::GetCapturedStderr());
        }
    }
}

TEST_F(ScriptCoreTest, LimitsCountBytesOfUtf8Text) {
    std::string fits;
    for (int i = 0; i < 66; ++i) fits += "あ";  // 198 bytes
    // Limits count bytes, not characters. Each あ takes three bytes in UTF-8, so 66 of them fit
    // token 2's 200 bytes and one more goes over by one.
    Load(CrLfLines({"@MSG name " + fits, "@MSG name " + fits + "あ"}));
    EXPECT_EQ(fits, core_.NextCommand().token2);  // copied byte for byte
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(core_.NextCommand(), "0");  // 201 bytes
    EXPECT_EQ(OverlongTokenReport("test.txt", 2), ::testing::internal::GetCapturedStderr());
}

// The report names the file and the last line (comment lines count) before the usual causes.
TEST_F(ScriptCoreTest, LastLineWithoutCrLfIsTheOverlongTokenError) {
    const struct {
        std::string bytes;
        int commandsBefore;
        int line;
    } cases[] = {
        {"@A\r\n@END", 1, 2},      // a short command
        {"@A\r\n@SET a b", 1, 2},  // last token in the long field
        {"@A\r\n  ", 1, 2},        // trailing blanks
        {"@END", 0, 1},            // the only line
        // after a comment line dropped by the reader: the last line starts in a cleared buffer
        {"// a long comment line\r\n@END", 0, 2},
    };
    // None of these texts ends in CR LF. The last line is never completed, so NextCommand stops
    // with the over-long report naming that line's number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A path with folders shows that the report uses the name as stored.
        Load(c.bytes, "script/stage0/s.txt");
        for (int i = 0; i < c.commandsBefore; ++i) EXPECT_EQ(1, core_.NextCommand().result);
        ::testing::internal::CaptureStderr();
        EXPECT_STOP(core_.NextCommand(), "0");
        EXPECT_EQ(OverlongTokenReport("script/stage0/s.txt", c.line), ::testing::internal::GetCapturedStderr());
    }
}

TEST_F(ScriptCoreTest, TextEndingInCrLfEndsNormally) {
    Load(CrLfLines({"@A", "@END"}));
    EXPECT_EQ(2u, Commands().size());
    // After the final CR LF, ReadLine fails and the counter stays on the last line, 2.
    EXPECT_FALSE(core_.ReadLine());
    EXPECT_EQ(2, core_.LineNo());
}

TEST_F(ScriptCoreTest, BareLineFeedsAreNotLineEndsAndTokensStopAtTheFirst) {
    Load("@A x\n@B y\n@C z\r\n@D\r\n");
    ScriptCommandRecord r = core_.NextCommand();
    EXPECT_STREQ("@A", r.head);
    EXPECT_STREQ("x", r.token1);
    EXPECT_STREQ("", r.token2);  // the rest of the bytes up to the CR LF is ignored
    EXPECT_EQ(1, r.line);
    r = core_.NextCommand();
    EXPECT_STREQ("@D", r.head);
    EXPECT_EQ(2, r.line);
}

TEST_F(ScriptCoreTest, LineAbove820CharactersIsCutAndItsRestIsTheNextLine) {
    // The first 822 bytes fill the buffer: token 1 runs into its end without a separator.
    Load(CrLfLines({"@A" + std::string(810, ' ') + std::string(10, 'b') + "@B x"}));
    ScriptCommandRecord r = core_.NextCommand();
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(1, r.line);
    r = core_.NextCommand();
    EXPECT_EQ(1, r.result);
    EXPECT_EQ(2, r.line);
    EXPECT_STREQ("@B", r.head);
    EXPECT_STREQ("x", r.token1);
}

TEST_F(ScriptCoreTest, ForgottenAtSignReportsFileAndLineThenStops) {
    // Heads without a leading @: a word, a single slash that is no comment, a number, and an @
    // that is not the first byte.
    const char* heads[] = {"SET", "/x", "5", "「@」"};
    for (const char* head : heads) {
        SCOPED_TRACE(head);
        Load(CrLfLines({"*init", "@A", std::string(head) + " flag 1", "@END"}), "script/stage0/s.txt");
        EXPECT_EQ(1, core_.NextCommand().result);
        ::testing::internal::CaptureStderr();
        EXPECT_STOP(core_.NextCommand(), "");
        EXPECT_EQ(SyntaxErrorReport("script/stage0/s.txt", 3), ::testing::internal::GetCapturedStderr());
    }
}

TEST_F(ScriptCoreTest, FindLabelMatchesExactlyAndStandsAfterTheLabelLine) {
    Load(CrLfLines({"*initial", "@WRONG", "*INIT", "@WRONG", "  *init", "@FIRST", "*init", "@SECOND"}));
    ASSERT_TRUE(core_.FindLabel("*init"));
    EXPECT_EQ(5, core_.LineNo());
    EXPECT_EQ(5, core_.Record().line);
    ScriptCommandRecord r = core_.NextCommand();
    EXPECT_STREQ("@FIRST", r.head);
    EXPECT_EQ(6, r.line);

    // From the current position on: the second "*init" is found next, then no more.
    ASSERT_TRUE(core_.FindLabel("*init"));
    EXPECT_STREQ("@SECOND", core_.NextCommand().head);
    core_.Rewind();
    // The comparison is exact, so the prefix "*ini" matches no label.
    EXPECT_FALSE(core_.FindLabel("*ini"));
}

TEST_F(ScriptCoreTest, MissingLabelTokenisesEveryLine) {
    Load(CrLfLines({"*a", "@A", "// c", "*b", "@B"}));
    EXPECT_FALSE(core_.FindLabel("*c"));
    // A failed search reads to the end and leaves the counter on the last line, 5.
    EXPECT_EQ(5, core_.LineNo());

    // every line is split on the way, so an over-long token after the search start still stops
    Load(CrLfLines({"*a", "@A " + std::string(51, 't'), "*b"}));
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(core_.FindLabel("*b"), "0");
    ::testing::internal::GetCapturedStderr();
}

TEST_F(ScriptCoreTest, FindLabelWithoutAsteriskStops) {
    Load(CrLfLines({"*init", "@END"}));
    // A name without a leading '*', whether null or empty, stops instead of returning false.
    EXPECT_STOP(core_.FindLabel("init"), "");
    EXPECT_STOP(core_.FindLabel(nullptr), "");
    EXPECT_STOP(core_.FindLabel(""), "");
}

TEST_F(ScriptCoreTest, ReturnAfterPushOnLineSevenContinuesAfterLineSeven) {
    for (const char* line8 : {"@EIGHT", "// comment"}) {
        SCOPED_TRACE(line8);
        Load(CrLfLines({"*main", "@1", "@2", "@3", "@4", "@5", "@GOSUB *sub", line8, "@NINE", "*sub", "@RETURN"}));
        ASSERT_TRUE(core_.FindLabel("*main"));
        ScriptCommandRecord r;
        do r = core_.NextCommand();
        while (std::string(r.head) != "@GOSUB");
        EXPECT_EQ(7, r.line);
        core_.PushLine();
        core_.Rewind();
        ASSERT_TRUE(core_.FindLabel("*sub"));
        EXPECT_STREQ("@RETURN", core_.NextCommand().head);
        EXPECT_TRUE(core_.PopLine());
        EXPECT_EQ(0u, core_.StackDepth());
        r = core_.NextCommand();
        EXPECT_EQ(std::string(line8) == "@EIGHT" ? 8 : 9, r.line);
    }
}

TEST_F(ScriptCoreTest, NestedReturnsPopInReverseOrder) {
    Load(CrLfLines({"@A", "@B", "@C", "@D"}));
    core_.NextCommand();
    core_.PushLine();  // line 1
    core_.NextCommand();
    core_.NextCommand();
    core_.PushLine();  // line 3
    EXPECT_TRUE(core_.PopLine());
    EXPECT_STREQ("@D", core_.NextCommand().head);
    EXPECT_TRUE(core_.PopLine());
    EXPECT_STREQ("@B", core_.NextCommand().head);
}

TEST_F(ScriptCoreTest, SkipToLineBeyondTheTextFails) {
    Load(CrLfLines({"@A", "@B"}));
    EXPECT_TRUE(core_.SkipToLine(2));
    EXPECT_EQ(0, core_.NextCommand().result);
    EXPECT_FALSE(core_.SkipToLine(3));
    EXPECT_TRUE(core_.SkipToLine(0));
    EXPECT_STREQ("@A", core_.NextCommand().head);
}

TEST_F(ScriptCoreTest, PopLineOnAnEmptyStackStops) {
    Load(CrLfLines({"@A"}));
    // Popping with nothing pushed stops on the stack-size check.
    EXPECT_STOP(core_.PopLine(), "StackLineNo_.size()>0");
}
