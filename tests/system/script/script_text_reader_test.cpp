#include "system/script/script_text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "system/script/script_test_text.h"

TEST(ScriptTextReader, InitStandsAtTheEndAndReadsNothing) {
    ScriptTextReader reader;
    reader.Init();
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(0, reader.ReadChar());
    reader.Seek(0);  // no text attached: still nothing to read
    EXPECT_EQ(0, reader.ReadChar());
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ScriptTextReader, ReadCharStopsAtTheFirstZeroAndSeekStaysInsideTheText) {
    auto text = MakeScriptText("ab");
    ScriptTextReader reader;
    reader.Attach(*text);
    EXPECT_EQ('a', reader.ReadChar());
    EXPECT_EQ('b', reader.ReadChar());
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(0, reader.ReadChar());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(0, reader.ReadChar());

    reader.Seek(1);
    EXPECT_EQ(1, reader.Position());
    reader.Seek(TEXTBUFF_SIZE);
    reader.Seek(-1);
    EXPECT_EQ(1, reader.Position());
    EXPECT_EQ('b', reader.ReadChar());
}

TEST(ScriptTextReader, AFullTextEndsAtTheEndOfItsBuffer) {
    auto text = MakeScriptText(std::string(TEXTBUFF_SIZE, 'x'));
    ScriptTextReader reader;
    reader.Attach(*text);
    reader.Seek(TEXTBUFF_SIZE - 1);
    EXPECT_EQ('x', reader.ReadChar());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(0, reader.ReadChar());
}

TEST(ScriptTextReader, ALineEndsAtTheLineFeedOfItsCrLf) {
    auto text = MakeScriptText("@A b\r\n\r\n@C");
    ScriptTextReader reader;
    reader.Attach(*text);
    char line[16] = {};
    reader.ReadLine(line, sizeof line);
    EXPECT_EQ(std::string("@A b\n"), line);
    reader.ReadLine(line, sizeof line);
    EXPECT_EQ(std::string("\n"), line);
    std::fill(std::begin(line), std::end(line), 'z');
    reader.ReadLine(line, sizeof line);  // the text's zero is stored as the line's end
    EXPECT_EQ(std::string("@C"), line);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ScriptTextReader, BareLineFeedsAndLoneCarriageReturnsDoNotEndALine) {
    auto text = MakeScriptText("a\nb\rc\r\nd");
    ScriptTextReader reader;
    reader.Attach(*text);
    char line[16] = {};
    reader.ReadLine(line, sizeof line);
    EXPECT_EQ(std::string("a\nb\rc\n"), line);
}

// A carriage return anywhere earlier in the line lets its line feed end it; the bytes before the
// line feed stay, and the line after it is read on its own.
TEST(ScriptTextReader, ALineFeedEndsTheLineAfterACarriageReturnEarlierInIt) {
    const struct {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"@A\rB X\n@END\r\n", "@A\rB X\n", "@END\n"},
        {"\rX\n@END\r\n", "\rX\n", "@END\n"},
        {"a\nb\rc\nd\r\n", "a\nb\rc\n", "d\n"},  // the first line feed comes before any CR
        {"ab\rc\n", "ab\rc\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = MakeScriptText(c.text);
        ScriptTextReader reader;
        reader.Attach(*text);
        char line[16] = {};
        reader.ReadLine(line, sizeof line);
        EXPECT_EQ(std::string(c.first), line);
        std::fill(std::begin(line), std::end(line), 0);
        reader.ReadLine(line, sizeof line);
        EXPECT_EQ(std::string(c.second), line);
    }
}

// At the buffer's edge the line feed takes the last byte's place rather than write past it.
TEST(ScriptTextReader, ALineFeedAfterAnEarlierCarriageReturnStaysInsideTheBuffer) {
    auto text = MakeScriptText("a\rbc\nz\r\n");
    ScriptTextReader reader;
    reader.Attach(*text);
    char line[6] = {'.', '.', '.', '.', '.', '#'};
    reader.ReadLine(line, 5);  // "a\rbc" then the line feed: no room for both it and the terminator
    EXPECT_EQ(std::string("a\rb\n"), line);
    EXPECT_EQ('#', line[5]);
    reader.ReadLine(line, 5);
    EXPECT_EQ(std::string("z\n"), line);
}

TEST(ScriptTextReader, ALongLineIsCutAtTheBufferSizeAndGoesOnAsTheNextLine) {
    auto text = MakeScriptText("abcdefgh\r\n");
    ScriptTextReader reader;
    reader.Attach(*text);
    char line[5] = {};
    reader.ReadLine(line, 4);
    EXPECT_EQ(std::string("abcd"), std::string(line, 4));
    EXPECT_EQ(0, line[4]);  // nothing written past the size
    reader.ReadLine(line, 4);
    EXPECT_EQ(std::string("efgh"), std::string(line, 4));
    reader.ReadLine(line, 4);  // the CR LF alone
    EXPECT_EQ(std::string("\n"), line);
}

TEST(ScriptTextReader, ACrLfSplitByTheCutIsNoLineEnd) {
    auto text = MakeScriptText("abc\r\nx\r\n");
    ScriptTextReader reader;
    reader.Attach(*text);
    char line[5] = {};
    reader.ReadLine(line, 4);  // "abc\r" fills the buffer
    EXPECT_EQ(std::string("abc\r"), std::string(line, 4));
    reader.ReadLine(line, 4);  // the line feed starts the next line and does not end it
    EXPECT_EQ(std::string("\nx\n"), line);
}
