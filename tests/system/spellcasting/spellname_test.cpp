/*
 * Tests the spell-name helpers, which treat a name as at most SPELLNAME_MAX characters that may
 * lack a terminator when full. Comparison and copying both stop at the first terminator or after
 * that many characters, whichever comes first; the expectations use 25 as that limit.
 */
#include "system/spellcasting/spellname.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A name that ends sooner differs from a longer one, but any difference after the 25th character
// is never seen.
TEST(SpellNameEquals, ComparesUpToTheTerminatorOrTwentyFiveCharacters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"GAMEDATA", "GAMEDATA", true},
        {"", "", true},
        {"GAME", "GAMEDATA", false},  // one name ends sooner
        {"GAMEDATA", "GAME", false},
        {"PCHR", "PCHr", false},      // letter case counts
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy", true},
        {"abcdefghijklmnopqrstuvwxyA", "abcdefghijklmnopqrstuvwxyB", true},  // the 26th is not looked at
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxyz", true},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwxy", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.equal, SpellNameEquals(c.a, c.b)) << c.a << " / " << c.b;
}

// The field is filled so that no zero follows the name, which means only the character count can
// end the comparison.
TEST(SpellNameEquals, AFullFieldWithoutTerminatorEqualsItsTwentyFiveCharacters) {
    char field[SPELLNAME_MAX + 1];
    std::memset(field, 'x', sizeof field);  // no zero anywhere in the 25 bytes, nor after them
    std::memcpy(field, "abcdefghijklmnopqrstuvwxy", SPELLNAME_MAX);
    EXPECT_TRUE(SpellNameEquals(field, "abcdefghijklmnopqrstuvwxy"));
    EXPECT_TRUE(SpellNameEquals(field, "abcdefghijklmnopqrstuvwxy and more"));
    // The 24-character name ends where the field still holds 'y', so the two differ at position
    // 24.
    EXPECT_FALSE(SpellNameEquals(field, "abcdefghijklmnopqrstuvwx"));
}

TEST(CopySpellName, CopiesUpToTheTerminatorAndAtMostTwentyFiveCharacters) {
    char field[SPELLNAME_MAX + 1];
    // The '#' bytes mark what copying leaves untouched, so the expectations can see exactly how
    // far it wrote.
    std::memset(field, '#', sizeof field);
    CopySpellName(field, "MSG");
    EXPECT_EQ(std::string("MSG\0####", 8), std::string(field, 8));  // stops after the terminator

    std::memset(field, '#', sizeof field);
    CopySpellName(field, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ("abcdefghijklmnopqrstuvwxy", std::string(field, SPELLNAME_MAX));
    EXPECT_EQ('#', field[SPELLNAME_MAX]);  // nothing beyond the 25 characters, no terminator

    // A null source is accepted and leaves the field as it was.
    CopySpellName(field, nullptr);
    EXPECT_EQ("abcdefghijklmnopqrstuvwxy", std::string(field, SPELLNAME_MAX));
}

}  // namespace
