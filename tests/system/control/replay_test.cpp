// The replay device in the chain (recording, playback, their ends) and the replay file.
#include "system/control/replay_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input_fixture.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "system/control/controlsystem.h"
#include "system/control/replay_record.h"
#include "system/file/byte_order.h"
#include "system/file/test_folder.h"

namespace {

// The chain start-up builds, over a record of its own.
class ReplayTest : public InputTest {
protected:
    // Replay is first in the chain, so it sees the bits the keyboard and joystick after it
    // produce, and it records them or replaces them in playback. The record is cleared before its
    // entries become the device's buffer.
    ReplayTest() {
        record.Clear();
        replay.SetBuffer(record.entries, REPLAY_FRAME_NUM);
        control.AddDevice(&replay);
        control.AddDevice(&control.GetKeyboard());
        control.AddDevice(&control.GetJoystick());
    }
    // Holds the keys of a frame number's pattern: X on even frames, Z every third frame.
    void PressPattern(int frame) {
        // X and Z are the default keys of A and B, so the keys pressed here raise the bits
        // PatternBits predicts.
        backend.input.SetKeyDown(keys::X, frame % 2 == 0);
        backend.input.SetKeyDown(keys::Z, frame % 3 == 0);
    }
    // For example, frame 6 gives A|B, frame 3 only B, frame 4 only A and frame 1 nothing.
    static std::uint32_t PatternBits(int frame) {
        return (frame % 2 == 0 ? CTLBIT_A : 0u) | (frame % 3 == 0 ? CTLBIT_B : 0u);
    }

    // Members are built in declaration order and destroyed in reverse, so the record whose entries
    // replay points at outlives the device.
    ReplayRecord record;
    ReplayDevice replay;
    ControlSystem control;
};

// While idle the device neither changes the bits nor writes the buffer, so entry 0 stays as Clear
// left it.
TEST_F(ReplayTest, IdleItPassesTheLiveBits) {
    Press(keys::X);
    control.Update();
    EXPECT_EQ(CTLBIT_A, control.held);
    EXPECT_TRUE(replay.IsIdle());
    EXPECT_EQ(0, record.entries[0]);
}

// The buffer holds REPLAY_FRAME_NUM entries, 900 here. Frames 0 to 899 are stored, and the poll
// that would store a 901st switches the device to idle. The later frames are neither stored nor
// counted.
TEST_F(ReplayTest, ARecordingOver950FramesStores900AndEndsItself) {
    replay.StartRecording();
    EXPECT_EQ(REPLAY_RECORDING, replay.GetMode());
    for (int frame = 0; frame < 950; ++frame) {
        PressPattern(frame);
        control.Update();
        EXPECT_EQ(PatternBits(frame), control.held) << frame;  // recording does not change the bits
        if (frame == 899) {
            EXPECT_EQ(REPLAY_RECORDING, replay.GetMode());
        }
        if (frame == 900) {
            EXPECT_TRUE(replay.IsIdle());  // switched off at the 901st frame's poll
        }
    }
    // The position stops at 900 because the idle device does not advance it over the last 49
    // frames.
    EXPECT_EQ(900u, replay.GetPosition());
    for (int frame = 0; frame < REPLAY_FRAME_NUM; ++frame)
        ASSERT_EQ(static_cast<std::int32_t>(PatternBits(frame)), record.entries[frame]) << frame;
}

// In playback each recorded entry replaces whatever the chain produced, so the live UP is
// discarded. The poll after the 900th entry goes idle, and UP comes through.
TEST_F(ReplayTest, PlaybackReplacesTheLiveBitsUntilTheEntriesEnd) {
    for (int frame = 0; frame < REPLAY_FRAME_NUM; ++frame) record.entries[frame] = static_cast<std::int32_t>(PatternBits(frame));
    replay.StartPlayback();
    Press(keys::UP);  // live bits the playback discards
    for (int frame = 0; frame < REPLAY_FRAME_NUM; ++frame) {
        control.Update();
        ASSERT_EQ(PatternBits(frame), control.held) << frame;
    }
    control.Update();
    EXPECT_TRUE(replay.IsIdle());
    EXPECT_EQ(CTLBIT_UP, control.held);
}

// A START press during playback lets that frame's live bits through, with pressed rising as for
// any new input, while the mode still reads playing. The next poll ends playback, so the remaining
// recorded B entries never appear.
TEST_F(ReplayTest, StartDuringPlaybackKeepsThatFramesLiveBitsAndEndsIt) {
    for (int& entry : record.entries) entry = static_cast<std::int32_t>(CTLBIT_B);
    replay.StartPlayback();
    control.Update();
    EXPECT_EQ(CTLBIT_B, control.held);
    Press(keys::ENTER);
    Press(keys::UP);
    control.Update();
    EXPECT_EQ(CTLBIT_START | CTLBIT_UP, control.held);  // the live bits stand
    EXPECT_EQ(CTLBIT_START | CTLBIT_UP, control.pressed);
    EXPECT_EQ(REPLAY_PLAYING, replay.GetMode());
    Release(keys::ENTER);
    control.Update();  // the recorded bits of the remaining frames are not used
    EXPECT_TRUE(replay.IsIdle());
    EXPECT_EQ(CTLBIT_UP, control.held);
}

// Stop changes only the mode. StartRecording and StartPlayback also reset the position to 0.
TEST_F(ReplayTest, StopAndTheStartsResetModeAndPosition) {
    replay.StartRecording();
    control.Update();
    control.Update();
    EXPECT_EQ(2u, replay.GetPosition());
    replay.Stop();
    EXPECT_TRUE(replay.IsIdle());
    EXPECT_EQ(2u, replay.GetPosition());  // only the starts reset it
    replay.StartPlayback();
    EXPECT_EQ(0u, replay.GetPosition());
}

// A device with no buffer stops on its next poll in either mode, once it has a next device to take
// bits from.
TEST_F(ReplayTest, RecordingOrPlayingWithoutABufferStops) {
    ReplayDevice bare;
    ControlSystem chain;
    chain.AddDevice(&bare);
    chain.AddDevice(&chain.GetKeyboard());
    bare.StartRecording();
    EXPECT_STOP(chain.Update(), "pStateReplay");
    bare.StartPlayback();
    EXPECT_STOP(chain.Update(), "pStateReplay");
}

// Reset unlinks the device and drops its mode, position and buffer. It can be chained again, but
// recording then stops for want of a buffer.
TEST_F(ReplayTest, ResetTakesItOutOfTheChainAndBackToItsStart) {
    replay.StartRecording();
    control.Update();
    replay.Reset();
    EXPECT_EQ(nullptr, replay.GetNext());
    EXPECT_TRUE(replay.IsIdle());
    EXPECT_EQ(0u, replay.GetPosition());
    ControlSystem again;
    again.AddDevice(&replay);
    again.AddDevice(&again.GetKeyboard());
    EXPECT_EQ(&again.GetKeyboard(), replay.GetNext());
    replay.StartRecording();
    EXPECT_STOP(again.Update(), "pStateReplay");  // the buffer went with the reset
}

// With no next device, Poll leaves the bits and the position as they are, so the missing buffer is
// never touched.
TEST(ReplayDevice, AloneAtTheEndOfNoChainItChangesNothing) {
    ReplayDevice replay;
    replay.StartRecording();  // no buffer, but also no next device: nothing is recorded
    std::uint32_t bits = 0x10;
    replay.Poll(bits);
    EXPECT_EQ(0x10u, bits);
    EXPECT_EQ(0u, replay.GetPosition());
}

// ---- The replay file ----

ReplayRecord SampleRecord() {
    // Seed, entries and label all differ from a cleared record, and each entry (i*0x101-7) differs
    // from its neighbours, so a swapped or shifted field shows in the comparison.
    ReplayRecord record;
    record.seed = -123456789;
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) record.entries[i] = i * 0x101 - 7;
    record.SetLabel("*main");
    return record;
}

// Raw byte comparison, so every field, including the whole label buffer, must match.
bool SameRecord(const ReplayRecord& a, const ReplayRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The layout is the seed at 0, then 900 four-byte entries from 4, then the label at 3604 in 25
// bytes, then 3 padding bytes: 4+3600+25+3 = 3632. Zeros follow "*main" in the label.
TEST(ReplayFile, IsTheRecordFieldByFieldLittleEndian) {
    TestFolder folder;
    const std::string path = folder / "run.rpl";
    const ReplayRecord record = SampleRecord();
    ASSERT_TRUE(SaveReplayRecord(path.c_str(), record));
    const std::string bytes = TestFolder::Read(path);
    ASSERT_EQ(3632u, bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(-123456789, GetLE32Signed(p));
    EXPECT_EQ(-7, GetLE32Signed(p + 4));
    EXPECT_EQ(899 * 0x101 - 7, GetLE32Signed(p + 4 + 4 * 899));
    EXPECT_EQ(std::string("*main") + std::string(20, '\0') + std::string(3, '\0'), bytes.substr(3604));

    ReplayRecord back;
    ASSERT_TRUE(LoadReplayRecord(path.c_str(), back));
    EXPECT_TRUE(SameRecord(record, back));
}

// A label of 25 characters fills its field without a terminator; it reads back whole and no
// further, and the padding is ignored.
TEST(ReplayFile, AFullLabelHasNoTerminatorAndReadsBackAsItsTwentyFiveCharacters) {
    TestFolder folder;
    unsigned char image[ReplayRecord::FILE_SIZE];
    ReplayRecord record = SampleRecord();
    // SetLabel keeps the first 25 of the 27 characters.
    record.SetLabel("*abcdefghijklmnopqrstuvwxyz");  // 27 characters: cut to 25
    record.Serialize(image);
    EXPECT_EQ(std::string("*abcdefghijklmnopqrstuvwx"), std::string(reinterpret_cast<char*>(image + 3604), 25));
    // 3629 is the first padding byte after the 25-byte label, and 3631 is the last byte of the
    // file. Nonzero bytes there must not change what loads.
    image[3629] = 'p';
    image[3631] = 'q';
    const std::string path = folder.Write("full.rpl", std::string(reinterpret_cast<char*>(image), sizeof image));
    ReplayRecord back;
    ASSERT_TRUE(LoadReplayRecord(path.c_str(), back));
    // One more char than the field, for the terminator GetLabel adds after a full label.
    char label[REPLAY_LABEL_SZ + 1];
    back.GetLabel(label);
    EXPECT_STREQ("*abcdefghijklmnopqrstuvwx", label);
    EXPECT_TRUE(SameRecord(record, back));
}

// Files of 0, 3631 and 3633 bytes all fail. The record keeps its seed 42 and its cleared entries,
// and the error text names the file. Capturing stderr keeps the load's message out of the test
// output.
TEST(ReplayFile, AFileOfAnyOtherSizeLeavesTheRecord) {
    TestFolder folder;
    unsigned char image[ReplayRecord::FILE_SIZE];
    SampleRecord().Serialize(image);
    const std::string whole(reinterpret_cast<const char*>(image), sizeof image);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", whole.substr(0, 3631)},
        {"long", whole + '\0'},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, c.bytes);
        ReplayRecord record;
        record.Clear();
        record.seed = 42;
        // Clearing the error first means the name found afterwards came from this load.
        ClearFileError();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadReplayRecord(path.c_str(), record)) << c.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(42, record.seed) << c.name;
        EXPECT_EQ(0, record.entries[0]) << c.name;
        EXPECT_NE(std::string::npos, FileErrorText().find(c.name)) << FileErrorText();
    }
    ReplayRecord record;
    // A missing file fails the same way, and its name appears in the error text.
    EXPECT_FALSE(LoadReplayRecord((folder / "missing").c_str(), record));
    EXPECT_NE(std::string::npos, FileErrorText().find("missing"));
}

// Clear gives the same bytes as a value-initialized record, so the sample's seed, entries and
// label all go back to zero.
TEST(ReplayFile, ANewRecordIsEmpty) {
    ReplayRecord record = SampleRecord();
    record.Clear();
    EXPECT_TRUE(SameRecord(ReplayRecord{}, record));
}

}  // namespace
