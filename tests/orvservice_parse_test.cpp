/*
 * Tests the text parsers for bit lists such as BIT(n,...), for exact single-bit names, and for
 * prefixed float lists such as RGB(...), each writing into a mask or array the caller owns.
 * ParseBitList ORs each listed number modulo 32 into the mask and returns the combined mask. Text
 * that does not open with BIT( leaves the mask alone and gets a non-zero return, and a negative
 * number refuses the list with a report. An unclosed list or a bad float list stops through the
 * stop matchers with the text of the failed condition.
 */
#include "orvservice_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_matchers.h"

namespace {

// Each case starts from an empty mask, so the return and the mask must both equal the listed bits;
// for example BIT(33,65) reduces to 33 mod 32 = 1 and 65 mod 32 = 1, so only bit 1 is set, 0x2.
TEST(ParseBitList, SetsTheListedBitsModulo32) {
    struct Case {
        const char* text;
        std::uint32_t bits;
    } cases[] = {
        {"BIT(0,4,31)", 0x80000011u},
        {"BIT(32)", 0x1u},
        {"BIT(33,65)", 0x2u},
        {"BIT(4294967296)", 0x1u},         // 2^32: wraps like any other number
        {"BIT(99999999999999999999)", 0x80000000u},  // 10^20 − 1 ≡ 31 (mod 32)
        {"BIT(100000000000000000000)", 0x1u},        // 10^20 ≡ 0
        {"BIT( 3,+5)", 0x28u},             // leading blanks and a plus sign as the C conversion reads them
        {"BIT(2abc,7)", 0x84u},            // trailing letters ignored
        {"BIT()", 0x1u},                   // an empty number reads as 0
        {"BIT(1)trailing", 0x2u},
        {"BIT(-0)", 0x1u},
    };
    for (const Case& c : cases) {
        std::uint32_t mask = 0;
        EXPECT_EQ(c.bits, ParseBitList(mask, c.text)) << c.text;
        EXPECT_EQ(c.bits, mask) << c.text;
    }
}

// The listed bits are added to what the mask already holds, 0x100 | 0x1 | 0x2 = 0x103, and that
// combined mask is also the return value.
TEST(ParseBitList, OrsIntoTheMaskItIsGiven) {
    std::uint32_t mask = 0x100;
    EXPECT_EQ(0x103u, ParseBitList(mask, "BIT(0,1)"));
    EXPECT_EQ(0x103u, mask);
}

// Only text that opens exactly with BIT( is a list, so a leading blank or lower case is also
// rejected; the return is only checked to be non-zero, and the mask keeps 0x40.
TEST(ParseBitList, OtherTextsLeaveTheMaskAndReturnNonZero) {
    for (const char* text : {"", "bit(1)", "BIT", "BIT1)", "1,2", " BIT(1)"}) {
        std::uint32_t mask = 0x40;
        EXPECT_NE(0u, ParseBitList(mask, text)) << text;
        EXPECT_EQ(0x40u, mask) << text;
    }
}

// One negative number refuses the whole list, so bits 1 and 5 are not set either; the most
// negative int is refused the same way without touching the mask.
TEST(ParseBitList, NegativeNumbersAreRefusedAndReported) {
    ReportCapture capture;
    std::uint32_t mask = 0x40;
    EXPECT_EQ(BITLIST_REFUSED, ParseBitList(mask, "BIT(1,-3,5)"));
    EXPECT_EQ(0x40u, mask);
    EXPECT_TRUE(capture.Has("!\"negative bit number in a BIT( list\""));
    EXPECT_EQ(BITLIST_REFUSED, ParseBitList(mask, "BIT(-2147483648)"));
    EXPECT_EQ(0x40u, mask);
}

// Only the first 255 characters are searched for the close: BIT( takes 4, so 251 digits put ")" at
// index 255, outside the read, and it stops; with 250 digits ")" is at index 254 and is found, and
// 250 zeros read as 0, giving bit 0.
TEST(ParseBitList, AListWithoutItsCloseStops) {
    std::uint32_t mask = 0;
    EXPECT_STOP(ParseBitList(mask, "BIT(1,2"), "pClose != nullptr");
    // Only 255 characters are read: a ")" after them is not seen.
    const std::string longList = "BIT(" + std::string(251, '1') + ")";
    EXPECT_STOP(ParseBitList(mask, longList.c_str()), "pClose != nullptr");
    const std::string fits = "BIT(" + std::string(250, '0') + ")";
    EXPECT_EQ(0x1u, ParseBitList(mask, fits.c_str()));
}

// Only the canonical form maps to a bit: a leading zero, a trailing blank, two numbers, lower case
// or a number above 31 all leave the mask at 0.
TEST(BitNameToMask, TakesOnlyExactBitNames) {
    struct Case {
        const char* text;
        std::uint32_t bits;
    } cases[] = {
        {"BIT(0)", 0x1u}, {"BIT(31)", 0x80000000u}, {"BIT(7)", 0x80u}, {"BIT(32)", 0u},
        {"BIT(07)", 0u},  {"BIT(7) ", 0u},          {"BIT(1,2)", 0u},  {"bit(1)", 0u},
    };
    for (const Case& c : cases) {
        std::uint32_t mask = 0;
        BitNameToMask(mask, c.text);
        EXPECT_EQ(c.bits, mask) << c.text;
    }
}

// The prefix must match first; the numbers after it are read as floats in order, so exponents and
// blanks after commas are accepted, and slots after the last number keep their old value.
TEST(ParseFloatList, ReadsTheNumbersAfterThePrefix) {
    float rgb[3] = {-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(1, ParseFloatList(rgb, 3, "RGB(", "RGB(255,128.5, 1e1)"));
    EXPECT_EQ(255.0f, rgb[0]);
    EXPECT_EQ(128.5f, rgb[1]);
    EXPECT_EQ(10.0f, rgb[2]);

    float two[3] = {-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(1, ParseFloatList(two, 3, "RGB(", "RGB(1,2)"));  // fewer numbers than room is fine
    EXPECT_EQ(1.0f, two[0]);
    EXPECT_EQ(2.0f, two[1]);
    EXPECT_EQ(-1.0f, two[2]);
}

// Each malformed list stops on the condition text 0, and the capacity is checked before writing:
// four numbers with room for three leave out[3] at 0. An unclosed list stops as it does for bit
// lists.
TEST(ParseFloatList, WrongPrefixOrTooManyNumbersStopOnZero) {
    float out[4] = {};
    EXPECT_STOP(ParseFloatList(out, 3, "RGB(", "HSV(1,2,3)"), "0");
    EXPECT_STOP(ParseFloatList(out, 3, "RGB(", "RGB(1,2,3,4)"), "0");
    EXPECT_STOP(ParseFloatList(out, 3, "RGB(", "RGB(1,2,3,)"), "0");
    EXPECT_STOP(ParseFloatList(out, 0, "RGB(", "RGB(1)"), "0");
    EXPECT_EQ(0.0f, out[3]);  // nothing written past the capacity
    EXPECT_STOP(ParseFloatList(out, 3, "RGB(", "RGB(1,2"), "pClose != nullptr");
}

}  // namespace
