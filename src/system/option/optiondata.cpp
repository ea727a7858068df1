/*
 * Holds the default key bindings and converts the option record and its key configurations to and
 * from little-endian bytes. The record puts vibration at 0, the two volumes as floats at 4 and 8,
 * and the key configuration index at 12, followed by each KeyConfig in turn, one flags word and
 * the option values. Deserialize reads the same offsets, so the two must change together.
 */
#include "system/option/optiondata.h"

#include "system/file/byte_order.h"

const std::int32_t kDefaultJoystickButtons[KEYCONFIG_BUTTON_NUM] = {
    0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x4000};
const std::uint8_t kDefaultKeyboardKeys[KEYCONFIG_KEY_NUM] = {
    0x26, 0x28, 0x25, 0x27, 0x58, 0x5A, 0x43, 0x41, 0x53, 0x44, 0x10, 0x11, 0x1B, 0x20, 0x0D};

void KeyConfig::SetDefaults() {
    for (int i = 0; i < KEYCONFIG_BUTTON_NUM; ++i) joystickButtons[i] = kDefaultJoystickButtons[i];
    for (int i = 0; i < KEYCONFIG_KEY_NUM; ++i) keyboardKeys[i] = kDefaultKeyboardKeys[i];
}

void KeyConfig::Serialize(unsigned char* out) const {
    for (int i = 0; i < KEYCONFIG_BUTTON_NUM; ++i) PutLE32(out + 4 * i, static_cast<std::uint32_t>(joystickButtons[i]));
    // Each KeyConfig image is the button words, four bytes each, then one byte per key and a zero
    // spare byte.
    unsigned char* keys = out + 4 * KEYCONFIG_BUTTON_NUM;
    for (int i = 0; i < KEYCONFIG_KEY_NUM; ++i) keys[i] = keyboardKeys[i];
    keys[KEYCONFIG_KEY_NUM] = 0;  // the spare byte
}

void KeyConfig::Deserialize(const unsigned char* in) {
    for (int i = 0; i < KEYCONFIG_BUTTON_NUM; ++i) joystickButtons[i] = GetLE32Signed(in + 4 * i);
    const unsigned char* keys = in + 4 * KEYCONFIG_BUTTON_NUM;
    // The spare byte is not read back.
    for (int i = 0; i < KEYCONFIG_KEY_NUM; ++i) keyboardKeys[i] = keys[i];
}

void OptionData::SetDefaults() {
    vibration = 1;
    musicVolume = 1.0f;
    soundVolume = 1.0f;
    keyConfigIndex = 0;
    for (KeyConfig& config : keyConfig) config.SetDefaults();
    flags.ClearAll();
    for (std::uint8_t& value : values) value = 0;
}

void OptionData::Assign(const OptionData& source) {
    vibration = source.vibration;
    musicVolume = source.musicVolume;
    soundVolume = source.soundVolume;
    keyConfigIndex = source.keyConfigIndex;
    for (int i = 0; i < KEYCONFIG_NUM; ++i) keyConfig[i] = source.keyConfig[i];
    flags = source.flags;
    for (int i = 0; i < OPTION_VALUE_NUM; ++i) values[i] = source.values[i];
}

void OptionData::Serialize(unsigned char* out) const {
    PutLE32(out + 0, static_cast<std::uint32_t>(vibration));
    PutLEFloat(out + 4, musicVolume);
    PutLEFloat(out + 8, soundVolume);
    PutLE32(out + 12, static_cast<std::uint32_t>(keyConfigIndex));
    // Key configurations start at 16 and advance by SERIALIZED_SIZE, which must cover the button
    // words, the key bytes and the spare byte.
    unsigned char* p = out + 16;
    for (const KeyConfig& config : keyConfig) {
        config.Serialize(p);
        p += KeyConfig::SERIALIZED_SIZE;
    }
    // Only flags word 0 is stored, and Deserialize restores that word only.
    PutLE32(p, flags.GetWord(0));
    p += 4;
    for (int i = 0; i < OPTION_VALUE_NUM; ++i) p[i] = values[i];
}

void OptionData::Deserialize(const unsigned char* in) {
    vibration = GetLE32Signed(in + 0);
    musicVolume = GetLEFloat(in + 4);
    soundVolume = GetLEFloat(in + 8);
    keyConfigIndex = GetLE32Signed(in + 12);
    // An index outside 0 to KEYCONFIG_NUM-1, such as -1 or KEYCONFIG_NUM itself, falls back to 0
    // so that it can index keyConfig; the other fields are taken as read.
    if (keyConfigIndex < 0 || keyConfigIndex >= KEYCONFIG_NUM) keyConfigIndex = 0;
    const unsigned char* p = in + 16;
    for (KeyConfig& config : keyConfig) {
        config.Deserialize(p);
        p += KeyConfig::SERIALIZED_SIZE;
    }
    flags.SetWord(0, GetLE32(p));
    p += 4;
    for (int i = 0; i < OPTION_VALUE_NUM; ++i) values[i] = p[i];
}
