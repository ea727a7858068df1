// Properties: the registry's buckets and first-registration rule, the typed setters, and the
// set-or-create step of @PROPERTY lines.
#include "system/tools/property.h"

#include <gtest/gtest.h>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/mcb.h"

namespace {

TEST(PropertyRegistry, NamesHashIntoTheirBuckets) {
    EXPECT_EQ(130, PropertyRegistry::BucketOf("A"));
    EXPECT_EQ(128, PropertyRegistry::BucketOf("AB"));
    EXPECT_EQ(0, PropertyRegistry::BucketOf(""));
    // Characters are signed bytes: 0xE3 widens to 0xFFFFFFE3.
    EXPECT_EQ((0xFFFFFFE3u << 1), PropertyRegistry::Hash("\xE3"));
    // Each registered name lands only in its own bucket, and Count counts both.
    PropertyRegistry registry;
    std::int32_t a = 1, ab = 2;
    registry.RegisterInt("A", &a);
    registry.RegisterInt("AB", &ab);
    EXPECT_EQ((std::vector<std::string>{"A"}), registry.BucketNames(130));
    EXPECT_EQ((std::vector<std::string>{"AB"}), registry.BucketNames(128));
    EXPECT_EQ(2u, registry.Count());
}

TEST(PropertyRegistry, TheFirstRegistrationWinsAndNamesCompareExactly) {
    PropertyRegistry registry;
    std::int32_t first = 1, second = 2;
    // The second RegisterInt under the same name leaves the first in place, so SetInt writes
    // through to first while second keeps 2. Lookup is case-sensitive, and setting an unknown name
    // returns false.
    Property* p1 = registry.RegisterInt("test", &first);
    registry.RegisterInt("test", &second);
    EXPECT_EQ(p1, registry.Find("test"));
    EXPECT_TRUE(registry.SetInt("test", 5));
    EXPECT_EQ(5, first);
    EXPECT_EQ(2, second);
    EXPECT_EQ(nullptr, registry.Find("Test"));
    EXPECT_FALSE(registry.SetInt("missing", 1));
}

TEST(PropertyRegistry, SettersKeepToTheirType) {
    PropertyRegistry registry;
    std::int32_t i = 0;
    float f = 0;
    std::string s;
    bool b = false;
    registry.RegisterInt("i", &i);
    registry.RegisterFloat("f", &f);
    registry.RegisterString("s", &s);
    registry.RegisterBool("b", &b);
    // Typed setters refuse a property of another type and return false.
    EXPECT_FALSE(registry.SetFloat("i", 1.5f));
    EXPECT_FALSE(registry.SetInt("f", 1));
    EXPECT_FALSE(registry.SetBool("s", true));
    EXPECT_FALSE(registry.SetString("b", "x"));
    // SetFromText parses by the registered type: the int takes the leading digits of 42abc. ToText
    // writes a float with six decimals.
    EXPECT_TRUE(registry.SetFromText("i", "42abc"));
    EXPECT_TRUE(registry.SetFromText("f", "2.5"));
    EXPECT_TRUE(registry.SetFromText("s", "hello"));
    EXPECT_TRUE(registry.SetFromText("b", "TRUE"));
    EXPECT_EQ(42, i);
    EXPECT_FLOAT_EQ(2.5f, f);
    EXPECT_EQ("hello", s);
    EXPECT_TRUE(b);
    EXPECT_EQ("42", registry.Find("i")->ToText());
    EXPECT_EQ("2.500000", registry.Find("f")->ToText());
    EXPECT_EQ("hello", registry.Find("s")->ToText());
    EXPECT_EQ("true", registry.Find("b")->ToText());
    // For a bool, only the exact texts TRUE and true set it. True, yes, 1 and the empty text all
    // clear it.
    for (const char* text : {"True", "yes", "1", ""}) {
        EXPECT_TRUE(registry.SetFromText("b", text));
        EXPECT_FALSE(b) << text;
    }
    EXPECT_TRUE(registry.SetFromText("b", "true"));
    EXPECT_TRUE(b);
    EXPECT_EQ(Property::BOOL, registry.Find("b")->GetType());
}

TEST(PropertyRegistry, ReadingAnotherTypeStops) {
    PropertyRegistry registry;
    float f = 0;
    std::int32_t i = 3;
    registry.RegisterFloat("f", &f);
    registry.RegisterInt("i", &i);
    // GetInt and GetBool assert on the stored type rather than converting.
    EXPECT_EQ(3, registry.Find("i")->GetInt());
    EXPECT_STOP(registry.Find("f")->GetInt(), "m_type == INT");
    EXPECT_STOP(registry.Find("i")->GetBool(), "m_type == BOOL");
}

// A trailing capital F wins over quotes, so a quoted x followed by F is a float. Any other text
// that starts with a quote is a string, even a lone quote. Only the capitals TRUE and FALSE are
// booleans. Everything else, the empty text included, is an int.
TEST(ClassifyPropertyValue, QuotesFloatsBooleansAndIntegers) {
    const struct {
        const char* text;
        Property::Type type;
    } cases[] = {
        {"\"abc\"", Property::STRING}, {"\"\"", Property::STRING}, {"\"", Property::STRING},
        {"2.5F", Property::FLOAT},     {"\"x\"F", Property::FLOAT}, {"2.5f", Property::INT},
        {"TRUE", Property::BOOL},      {"FALSE", Property::BOOL},  {"true", Property::INT},
        {"7", Property::INT},          {"", Property::INT},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type, ClassifyPropertyValue(c.text)) << c.text;
}

class SetOrCreatePropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The global memory block is set up before each test, because new properties get their
        // storage from gMCB.
        InitGlobalMcb();
        registry.RegisterInt("test", &test);
        registry.RegisterString("title", &title);
    }
    PropertyRegistry registry;
    std::int32_t test = 666;
    std::string title = "old";
};

TEST_F(SetOrCreatePropertyTest, SetsExistingPropertiesByTheClassOfTheValue) {
    // The class of the value picks the setter. A quoted value is set as a string with its quotes
    // removed, and it needs more than two characters. A float value on the int property fails and
    // stops. 2.5f is classed as an int, and the int parse reads it as 2.
    EXPECT_EQ(1, SetOrCreateProperty(registry, "test", "5"));
    EXPECT_EQ(5, test);
    EXPECT_EQ(1, SetOrCreateProperty(registry, "title", "\"new title\""));
    EXPECT_EQ("new title", title);
    EXPECT_EQ(1, SetOrCreateProperty(registry, "title", "\"a\""));
    EXPECT_EQ("a", title);
    EXPECT_STOP(SetOrCreateProperty(registry, "title", "\"\""), "str.size()>2");
    EXPECT_STOP(SetOrCreateProperty(registry, "test", "2.5F"), "bRet");
    EXPECT_EQ(1, SetOrCreateProperty(registry, "test", "2.5f"));
    EXPECT_EQ(2, test) << "a small f is no float";
}

TEST_F(SetOrCreatePropertyTest, NewNamesGetStorageOfTheirOwn) {
    // Each new name gets storage from gMCB of the type its value is classed as, and later values
    // must keep that type. The test counts the units of gMCB in use across the three creations,
    // and expects a new string property to stop without being registered.
    std::uint32_t usedBefore = 0, freeBefore = 0;
    gMCB.GetUsage(&usedBefore, &freeBefore);
    EXPECT_EQ(1, SetOrCreateProperty(registry, "speed", "2.5F"));
    EXPECT_EQ(1, SetOrCreateProperty(registry, "flag", "TRUE"));
    EXPECT_EQ(1, SetOrCreateProperty(registry, "count", "12"));
    std::uint32_t used = 0, free = 0;
    gMCB.GetUsage(&used, &free);
    EXPECT_EQ(usedBefore + 6, used) << "three blocks of one header and one unit each, from gMCB";
    Property* speed = registry.Find("speed");
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ(Property::FLOAT, speed->GetType());
    EXPECT_EQ("2.500000", speed->ToText());
    EXPECT_EQ(1, SetOrCreateProperty(registry, "speed", "4F"));
    EXPECT_EQ("4.000000", speed->ToText());
    EXPECT_STOP(SetOrCreateProperty(registry, "speed", "7"), "bRet");
    ASSERT_NE(nullptr, registry.Find("flag"));
    EXPECT_TRUE(registry.Find("flag")->GetBool());
    EXPECT_STOP(SetOrCreateProperty(registry, "flag", "true"), "bRet");
    EXPECT_EQ(1, SetOrCreateProperty(registry, "flag", "FALSE"));
    EXPECT_FALSE(registry.Find("flag")->GetBool());
    EXPECT_EQ(12, registry.Find("count")->GetInt());
    EXPECT_STOP(SetOrCreateProperty(registry, "newtext", "\"abc\""), "");
    EXPECT_EQ(nullptr, registry.Find("newtext"));
}

}  // namespace
