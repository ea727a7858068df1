/*
 * Tests the fixed-field name helpers on a 26-byte field (kFixedNameSize) that holds no terminator
 * when full. The Field helper builds a zero-filled field with a sentinel byte after it. Each edit
 * can then be checked for its text, for zeros after the text and for the sentinel, so any write
 * past the field shows. The number helpers and the bounded formatter are checked on edge inputs.
 */
#include "system/tools/fixedstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// A 26-byte name field holding the text, zero-filled; a sentinel byte after it catches overruns.
struct Field {
    explicit Field(const char* text) {
        std::memset(bytes, 0, sizeof bytes);
        // Text longer than the field is cut to 26 bytes, which leaves no terminator inside the
        // field.
        std::memcpy(bytes, text, std::min<std::size_t>(std::strlen(text), kFixedNameSize));
        bytes[kFixedNameSize] = '#';
    }
    // strnlen stops at the field's end, so a full field yields 26 characters without reading the
    // sentinel.
    std::string Text() const { return std::string(bytes, strnlen(bytes, kFixedNameSize)); }
    // True when every byte after the text up to the field's end is zero and the sentinel stands.
    bool ZeroFilled() const {
        for (int i = static_cast<int>(Text().size()); i < kFixedNameSize; ++i)
            if (bytes[i] != '\0') return false;
        return bytes[kFixedNameSize] == '#';
    }
    char bytes[kFixedNameSize + 1];
};

// A full field has no zero, so the length is the field size, 26.
TEST(NameLength, CountsUpToTheZeroOrTheField) {
    EXPECT_EQ(0, NameLength(Field("").bytes));
    EXPECT_EQ(4, NameLength(Field("PCHR").bytes));
    EXPECT_EQ(25, NameLength(Field("abcdefghijklmnopqrstuvwxy").bytes));
    EXPECT_EQ(26, NameLength(Field("abcdefghijklmnopqrstuvwxyz").bytes));
}

// The result is the match position, or 26 when there is none. A comparison of n characters
// includes the pattern's terminator when the pattern is shorter than n. For "01" with n 3, '0',
// '1' and '\0' match field bytes 6 to 8. For "0" with n 3, the '\0' would have to meet field byte
// 7, which holds '1', so no match is found.
TEST(FindInName, FindsThePatternInsideTheField) {
    struct Case {
        const char* field;
        const char* pattern;
        int n;
        int expected;
    };
    const Case cases[] = {
        {"TURTLE01", "TLE", 3, 3},  {"TURTLE01", "TLEX", 3, 3},  // only n characters compared
        {"TURTLE01", "TLEX", 4, 26}, {"TURTLE01", "01", 3, 6},   // the pattern's end must meet the field's
        {"TURTLE01", "0", 3, 26},    {"", "A", 1, 26},           {"AAB", "AB", 2, 1},
        {"abcdefghijklmnopqrstuvwxyz", "yz", 2, 24}, {"abcdefghijklmnopqrstuvwxyz", "z?", 2, 26},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FindInName(Field(c.field).bytes, c.pattern, c.n)) << c.field << " " << c.pattern;
}

TEST(InsertIntoName, KeepsTheNameWithinTwentyFiveCharacters) {
    struct Case {
        const char* field;
        const char* text;
        int position;
        int n;
        const char* expected;
    };
    // Inserting keeps at most 25 characters, and whatever passes that limit is dropped from the
    // end. For example, 22 + 10 = 32 characters are cut to 25, losing "56789uv", and 25 + 1 loses
    // the final 'y'.
    const Case cases[] = {
        {"ABCDEF", "xyz", 2, 3, "ABxyzCDEF"},
        {"ABCDEF", "xyz", 2, 2, "ABxyCDEF"},
        {"ABCDEF", "xyz", 99, 3, "ABCDEFxyz"},  // position cut to the name's length
        {"ABCDEF", "xy", 0, 5, "xyABCDEF"},     // the text ends before n
        // 10 characters at position 20 into a 22-character name: 25 in all.
        {"abcdefghijklmnopqrstuv", "0123456789", 20, 10, "abcdefghijklmnopqrst01234"},
        {"abcdefghijklmnopqrstuv", "01", 20, 2, "abcdefghijklmnopqrst01uv"},
        {"abcdefghijklmnopqrstuvwxy", "0", 3, 1, "abc0defghijklmnopqrstuvwx"},
    };
    for (const Case& c : cases) {
        Field field(c.field);
        InsertIntoName(field.bytes, c.text, c.position, c.n);
        EXPECT_EQ(c.expected, field.Text()) << c.field << " + " << c.text;
        // The sentinel check proves that no edit wrote a 27th byte.
        EXPECT_TRUE(field.ZeroFilled());
    }
}

TEST(DeleteFromName, RemovesCharactersAndZeroFillsTheRest) {
    struct Case {
        const char* field;
        int position;
        int n;
        const char* expected;
    };
    // A position outside the name, whether 26 or negative, or a count of 0 leaves the name
    // unchanged. A count that runs past the end deletes only up to the end.
    const Case cases[] = {
        {"ABCDEF", 1, 2, "ADEF"}, {"ABCDEF", 4, 10, "ABCD"}, {"ABCDEF", 0, 6, ""},
        {"ABCDEF", 26, 1, "ABCDEF"}, {"ABCDEF", 2, 0, "ABCDEF"}, {"ABCDEF", -1, 2, "ABCDEF"},
        {"abcdefghijklmnopqrstuvwxyz", 24, 1, "abcdefghijklmnopqrstuvwxz"},
    };
    for (const Case& c : cases) {
        Field field(c.field);
        DeleteFromName(field.bytes, c.position, c.n);
        EXPECT_EQ(c.expected, field.Text()) << c.field << " " << c.position << " " << c.n;
        EXPECT_TRUE(field.ZeroFilled());
    }
}

TEST(NumberText, RecognisesAndEvaluatesNumbers) {
    // The value that ParseNumberText returns for text it does not take as a whole number.
    constexpr float kNone = -65535.0f;
    struct Case {
        const char* text;
        bool isNumber;
        float value;
    };
    const Case cases[] = {
        {"1.5e3", true, 1500.0f}, {"12abc", true, kNone},  // a number, but not all of it
        {"-42", true, -42.0f},    {"+.25", true, 0.25f},   {"7.", true, 7.0f},
        {"2E-2", true, 0.02f},    {"1e+2", true, 100.0f},  {"1e2x", false, kNone},
        {"1.2.3", false, kNone},  {"", false, kNone},      {"-", false, kNone},
        {".", false, kNone},      {"e5", false, kNone},    {"3e", true, 3.0f},
        {"1e99999999999999", true, INFINITY},              // the exponent saturates
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isNumber, IsNumberText(c.text)) << c.text;
        EXPECT_FLOAT_EQ(c.value, ParseNumberText(c.text)) << c.text;
    }
}

TEST(FormatText, StaysWithinTheBuffer) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // At most 7 characters fit with the terminator, so "value-1234" is cut to "value-1" and the
    // return is the count written, not the full length.
    EXPECT_EQ(7, FormatText(buffer, sizeof buffer, "%s-%d", "value", 1234));
    EXPECT_STREQ("value-1", buffer);
    EXPECT_EQ(3, FormatText(buffer, sizeof buffer, "%d", 666));
    EXPECT_STREQ("666", buffer);
    // A zero size writes nothing and returns 0.
    EXPECT_EQ(0, FormatText(buffer, 0, "%d", 1));
}

}  // namespace
