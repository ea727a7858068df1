// The sample world's sounds and music as the generator writes them: a wave file per sound slot,
// 16-bit PCM and audible, and MIDI pieces that pass the structural check and hold notes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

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
