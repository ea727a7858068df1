// The player's settings: vibration, the music and sound volumes, the three key configurations and
// which one is in use, and the 32 option flags and 16 option bytes that scripts and start-up read
// (flag 0 chooses full screen). The record is stored in "opt.dat" as 216 little-endian bytes,
// written field by field:
//   0 vibration (int32, 1 on)   4 music volume (float)   8 sound volume (float)
//   12 key configuration in use (int32, 0 to 2)   16, 76, 136 the three key configurations
//   196 the option flags (flag n is bit n)   200 the 16 option bytes
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/datastruct/bitarray.h"

constexpr int KEYCONFIG_BUTTON_NUM = 11;  // joystick buttons 0 to 10
constexpr int KEYCONFIG_KEY_NUM = 15;     // control ids 0 to 14
constexpr int KEYCONFIG_NUM = 3;
constexpr int OPTION_FLAG_NUM = 32;
constexpr int OPTION_VALUE_NUM = 16;
constexpr int OPTION_FLAG_FULLSCREEN = 0;  // set: the device opens full screen at 640 x 480

// The input devices' default tables: joystick button i raises control bit 1 << (i + 4); the
// keyboard keys (virtual-key codes) of control ids 0 to 14.
extern const std::int32_t kDefaultJoystickButtons[KEYCONFIG_BUTTON_NUM];
extern const std::uint8_t kDefaultKeyboardKeys[KEYCONFIG_KEY_NUM];

// One key configuration: 60 bytes when stored (the buttons' masks, the keys, one spare byte that
// is written as zero and never read).
struct KeyConfig {
    static constexpr std::size_t SERIALIZED_SIZE = 4 * KEYCONFIG_BUTTON_NUM + KEYCONFIG_KEY_NUM + 1;

    std::int32_t joystickButtons[KEYCONFIG_BUTTON_NUM] = {};  // control bits of each button
    std::uint8_t keyboardKeys[KEYCONFIG_KEY_NUM] = {};        // virtual key of each control id

    void SetDefaults();
    void Serialize(unsigned char* out) const;
    void Deserialize(const unsigned char* in);
};
static_assert(KeyConfig::SERIALIZED_SIZE == 60, "a stored key configuration is 60 bytes");

class OptionData {
public:
    static constexpr char FILE_VERSION[] = "VMOPT1.2";
    static constexpr std::size_t RECORD_SIZE =
        16 + KEYCONFIG_NUM * KeyConfig::SERIALIZED_SIZE + OPTION_FLAG_NUM / 8 + OPTION_VALUE_NUM;
    static constexpr std::size_t FILE_SIZE = 232;

    std::int32_t vibration = 0;       // 0 off, 1 on
    float musicVolume = 0.0f;         // 0.0 to 1.0
    float soundVolume = 0.0f;         // 0.0 to 1.0
    std::int32_t keyConfigIndex = 0;  // the configuration in use, 0 to 2
    KeyConfig keyConfig[KEYCONFIG_NUM];
    BitArray<OPTION_FLAG_NUM> flags;
    std::uint8_t values[OPTION_VALUE_NUM] = {};

    // Vibration on, both volumes 1.0, configuration 0, every configuration the default tables,
    // the flags clear and the bytes 0.
    void SetDefaults();
    // Copies every field of the source.
    void Assign(const OptionData& source);

    // The record's 216 stored bytes.
    void Serialize(unsigned char* out) const;
    // Reads the 216 stored bytes. A key configuration index outside 0 to 2 (it would select a
    // configuration that does not exist) becomes 0.
    void Deserialize(const unsigned char* in);
};
static_assert(OptionData::RECORD_SIZE == 216, "the option record is 216 bytes");
