// The sample world's sounds and music as the generator writes them: a wave file per sound slot,
// 16-bit PCM and audible, the fights' sounds each of its own character and told apart from every
// other slot, and MIDI pieces that pass the structural check and hold notes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/music_file.h"
#include "system/file/byte_order.h"
#include "support/generated_world.h"
#include "system/file/test_folder.h"

namespace {

class WorldAudio : public GeneratedWorldTest<> {
protected:
    static std::string Read(const std::string& name) { return TestFolder::Read(WorldFile(name)); }
};

TEST_F(WorldAudio, EverySoundSlotHasAnAudibleWave) {
    for (int n = 0; n <= 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "sound/se%02d.wav", n);
        const std::string bytes = Read(name);
        ASSERT_GT(bytes.size(), 44u) << name;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_EQ("RIFF", bytes.substr(0, 4)) << name;
        EXPECT_EQ(bytes.size() - 8, GetLE32(p + 4)) << name;
        EXPECT_EQ("WAVEfmt ", bytes.substr(8, 8)) << name;
        EXPECT_EQ(1, GetLE16(p + 20)) << name;   // PCM
        EXPECT_EQ(1, GetLE16(p + 22)) << name;   // mono
        EXPECT_EQ(22050u, GetLE32(p + 24)) << name;
        EXPECT_EQ(16, GetLE16(p + 34)) << name;
        EXPECT_EQ("data", bytes.substr(36, 4)) << name;
        const std::uint32_t dataSize = GetLE32(p + 40);
        ASSERT_EQ(bytes.size() - 44, dataSize) << name;
        int loudest = 0;
        for (std::uint32_t i = 0; i < dataSize; i += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(GetLE16(p + 44 + i)))));
        EXPECT_GT(loudest, 3000) << name;
    }
}

// What tells two short effects apart: their length and how often the wave crosses zero in each
// quarter (its pitch or brightness), per second.
struct Character {
    double seconds;
    double crossings[4];
};

Character CharacterOf(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t count = (bytes.size() - 44) / 2;
    std::vector<int> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(GetLE16(p + 44 + 2 * i));
    Character c{static_cast<double>(count) / 22050.0, {}};
    for (int q = 0; q < 4; ++q) {
        int crossings = 0;
        const std::size_t from = count * q / 4, to = count * (q + 1) / 4;
        for (std::size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        c.crossings[q] = crossings / (c.seconds / 4.0);
    }
    return c;
}

bool Differ(double a, double b, double by) { return std::abs(a - b) > by * std::max(a, b); }

TEST_F(WorldAudio, TheFightsSoundsHaveTheirOwnCharacterAndStandApart) {
    std::vector<Character> slots;
    for (int n = 0; n < 32; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "sound/se%02d.wav", n);
        slots.push_back(CharacterOf(Read(name)));
    }
    const Character& defeated = slots[4];
    EXPECT_GT(defeated.crossings[0], 1.5 * defeated.crossings[3]) << "4 falls";
    EXPECT_GT(defeated.crossings[3], 1000.0) << "4 still rings high";
    const Character& quake = slots[6];
    EXPECT_GE(quake.seconds, 0.6) << "6 is long";
    for (double c : quake.crossings) EXPECT_LT(c, 400.0) << "6 is low";
    const Character& clang = slots[26];
    for (double c : clang.crossings) EXPECT_GT(c, 1500.0) << "26 rings high to its end";
    const Character& sparks = slots[30];
    EXPECT_GT(sparks.crossings[0], 4000.0) << "30 is bright";
    // Each of the five differs from every other slot in length or in the crossings of a quarter.
    for (int n : {4, 6, 25, 26, 30}) {
        for (int m = 0; m < 32; ++m) {
            if (m == n) continue;
            bool apart = Differ(slots[n].seconds, slots[m].seconds, 0.15);
            for (int q = 0; q < 4; ++q) apart = apart || Differ(slots[n].crossings[q], slots[m].crossings[q], 0.25);
            EXPECT_TRUE(apart) << n << " and " << m;
        }
    }
}

TEST_F(WorldAudio, EveryPieceIsAWellFormedMidiFileWithNotes) {
    for (const char* piece : {"1300", "feather", "eos", "dpa", "ah1_rrm"}) {
        const std::string bytes = Read(std::string("bgm/") + piece + ".mid");
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_EQ(nullptr, MidiFileProblem(p, bytes.size())) << piece;
        int noteOns = 0;
        for (std::size_t i = 0; i + 2 < bytes.size(); ++i) noteOns += (p[i] & 0xF0) == 0x90 && p[i + 2] != 0 ? 1 : 0;
        EXPECT_GE(noteOns, 16) << piece;
        EXPECT_EQ(std::string("\xFF\x2F\x00", 3), bytes.substr(bytes.size() - 3)) << piece;
    }
}

}  // namespace
