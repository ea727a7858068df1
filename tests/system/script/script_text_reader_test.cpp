#include "system/script/script_text_reader.h"

#include <gtest/gtest.h>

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
