/*
 * Tests the option record's 216-byte stored form. The form holds vibration, two float volumes and
 * the key-configuration index, then three 60-byte key configurations at 16, 76 and 136, then 32
 * flag bits at 196 and 16 value bytes at 200. Each configuration has 11 four-byte buttons, 15 key
 * bytes and one spare byte. The tests cover defaults, Assign, Deserialize and the clamping of the
 * index.
 */
#include "system/option/optiondata.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// Serializes into a buffer of the record size so that whole images can be compared.
std::string Image(const OptionData& option) {
    unsigned char bytes[OptionData::RECORD_SIZE];
    option.Serialize(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

OptionData Defaults() {
    OptionData option;
    option.SetDefaults();
    return option;
}

// A record with a different value in every field.
OptionData Unusual() {
    OptionData option;
    option.vibration = 0;
    option.musicVolume = 0.125f;
    option.soundVolume = 0.75f;
    option.keyConfigIndex = 2;
    for (int c = 0; c < KEYCONFIG_NUM; ++c) {
        // Button values encode the configuration in their high bits and the index in their low
        // bits; key bytes differ by configuration and by position.
        for (int i = 0; i < KEYCONFIG_BUTTON_NUM; ++i) option.keyConfig[c].joystickButtons[i] = (c + 1) * 0x100000 + i;
        for (int i = 0; i < KEYCONFIG_KEY_NUM; ++i) option.keyConfig[c].keyboardKeys[i] = static_cast<std::uint8_t>(0x41 + c * 16 + i);
    }
    option.flags.Set(OPTION_FLAG_FULLSCREEN);
    // The flags below come out as bits 0, 5 and 31, giving 0x80000021.
    option.flags.Set(5);
    option.flags.Set(31);
    for (int i = 0; i < OPTION_VALUE_NUM; ++i) option.values[i] = static_cast<std::uint8_t>(0xF0 + i);
    return option;
}

TEST(OptionData, DefaultsAreStoredFieldByFieldLittleEndian) {
    const std::string image = Image(Defaults());
    ASSERT_EQ(216u, image.size());
    // Vibration 1, both volumes 1.0f (0x3F800000), and index 0.
    EXPECT_EQ(std::string("\x01\0\0\0" "\0\0\x80\x3F" "\0\0\x80\x3F" "\0\0\0\0", 16), image.substr(0, 16));
    const std::string config0 = std::string(
        "\x10\0\0\0" "\x20\0\0\0" "\x40\0\0\0" "\x80\0\0\0" "\0\x01\0\0" "\0\x02\0\0" "\0\x04\0\0" "\0\x08\0\0"
        "\0\x10\0\0" "\0\x20\0\0" "\0\x40\0\0"
        "\x26\x28\x25\x27\x58\x5A\x43\x41\x53\x44\x10\x11\x1B\x20\x0D" "\0", 60);
    EXPECT_EQ(config0, image.substr(16, 60));
    EXPECT_EQ(config0, image.substr(76, 60));
    EXPECT_EQ(config0, image.substr(136, 60));
    EXPECT_EQ(std::string(20, '\0'), image.substr(196));  // flags clear, bytes 0
}

TEST(OptionData, SetDefaultsOverwritesEveryField) {
    OptionData option = Unusual();
    option.SetDefaults();
    EXPECT_EQ(Image(Defaults()), Image(option));
    EXPECT_FALSE(option.flags.Test(OPTION_FLAG_FULLSCREEN));
}

TEST(OptionData, FieldsAreStoredLittleEndianAtTheirOffsets) {
    const std::string image = Image(Unusual());
    // 0.125f is 0x3E000000 and 0.75f is 0x3F400000, both stored low byte first.
    EXPECT_EQ(std::string("\0\0\0\0" "\0\0\0\x3E" "\0\0\x40\x3F" "\x02\0\0\0", 16), image.substr(0, 16));
    // Configuration 2, button 0 is 3 × 0x100000 = 0x300000.
    EXPECT_EQ(std::string("\x00\x00\x30\x00", 4), image.substr(136, 4));  // configuration 2, button 0
    EXPECT_EQ(std::string("\x0A\x00\x30\x00", 4), image.substr(136 + 40, 4));
    EXPECT_EQ("\x61\x62", image.substr(136 + 44, 2));  // its keys
    EXPECT_EQ('\0', image[136 + 59]);                   // the spare byte
    EXPECT_EQ(std::string("\x21\0\0\x80", 4), image.substr(196, 4));  // flag n is bit n
    EXPECT_EQ("\xF0\xF1", image.substr(200, 2));
    EXPECT_EQ('\xFF', image[215]);
}

TEST(OptionData, AssignAndTheStoredFormCarryEveryField) {
    OptionData copy = Defaults();
    copy.Assign(Unusual());
    EXPECT_EQ(Image(Unusual()), Image(copy));

    std::string image = Image(Unusual());
    // Byte 59 of configuration 0 is its spare byte; Deserialize must ignore it, and serializing
    // writes it as zero.
    image[16 + 59] = '\xAB';  // a spare byte is never read
    OptionData read = Defaults();
    read.Deserialize(reinterpret_cast<const unsigned char*>(image.data()));
    EXPECT_EQ(Image(Unusual()), Image(read));
    EXPECT_TRUE(read.flags.Test(5));
    EXPECT_EQ(0.125f, read.musicVolume);
}

TEST(OptionData, AStoredKeyConfigurationIndexOutsideZeroToTwoBecomesZero) {
    const struct {
        std::int32_t stored;
        std::int32_t read;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {INT_MAX, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        OptionData option = Unusual();
        option.keyConfigIndex = c.stored;
        std::string image = Image(option);
        OptionData read;
        read.Deserialize(reinterpret_cast<const unsigned char*>(image.data()));
        EXPECT_EQ(c.read, read.keyConfigIndex) << c.stored;
    }
}

}  // namespace
