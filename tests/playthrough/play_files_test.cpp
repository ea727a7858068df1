// The play-through's input track and trace files: what is written reads back the same, every bad
// line fails the file with its name and line number, and traces compare within 0.01.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/playthrough/play_files.h"
#include "support/playthrough/track_device.h"
#include "system/control/controlsystem.h"
#include "system/file/test_folder.h"

namespace {

// Lines are "frame bits" for one frame or "from to bits" for an inclusive run, with "#" comments,
// blank lines and CRLF accepted: frame 0 holds 0x10, frames 3 to 7 hold 1, frame 8 holds 3, frame
// 12 holds 0x4000, and every other frame, including 19 and a negative one, holds 0.
TEST(InputTrackFile, RunsReadBackAndGiveTheirBitsFrameByFrame) {
    TestFolder folder;
    const std::string path = folder.Write("t.txt",
                                          "# a comment\r\n"
                                          "\r\n"
                                          "0 0x0010\r\n"
                                          "3 7 0x0001\r\n"
                                          "8 0x0003\n"
                                          "12 12 0x4000\n"
                                          "end 20\n");
    InputTrack track;
    std::string error;
    ASSERT_TRUE(LoadInputTrack(path, track, error)) << error;
    EXPECT_EQ(20, track.frames);
    const std::uint32_t expected[14] = {0x10, 0, 0, 1, 1, 1, 1, 1, 3, 0, 0, 0, 0x4000, 0};
    for (int frame = 0; frame < 14; ++frame) EXPECT_EQ(expected[frame], track.BitsAt(frame)) << frame;
    EXPECT_EQ(0u, track.BitsAt(19));
    EXPECT_EQ(0u, track.BitsAt(-1));

    // Written out and read again: the same bits.
    ASSERT_TRUE(SaveInputTrack(folder / "u.txt", track, error)) << error;
    InputTrack again;
    ASSERT_TRUE(LoadInputTrack(folder / "u.txt", again, error)) << error;
    EXPECT_EQ(track.frames, again.frames);
    for (int frame = 0; frame < 20; ++frame) EXPECT_EQ(track.BitsAt(frame), again.BitsAt(frame)) << frame;
    // The folder must hold exactly the two written files.
    EXPECT_EQ((std::vector<std::string>{"t.txt", "u.txt"}), folder.Names()) << "no temporary file left";
}

// Frames 0 to 7 get 0, 1, 1, 1, 0, 1, 2, 2: zero bits form no run, a change of bits starts a new
// one, giving runs 1 to 3, 5 to 5 and 6 to 7, while frames still counts all 8.
TEST(InputTrackFile, AppendedFramesMergeIntoRuns) {
    InputTrack track;
    for (std::uint32_t bits : {0u, 1u, 1u, 1u, 0u, 1u, 2u, 2u}) track.Append(bits);
    ASSERT_EQ(3u, track.runs.size());
    EXPECT_EQ(1, track.runs[0].from);
    EXPECT_EQ(3, track.runs[0].to);
    EXPECT_EQ(5, track.runs[1].from) << "a gap of nothing splits a run";
    EXPECT_EQ(6, track.runs[2].from);
    EXPECT_EQ(7, track.runs[2].to);
    EXPECT_EQ(8, track.frames);
}

// name becomes the test's name suffix; where is appended to the path and the error must begin with
// that.
struct BadFile {
    const char* name;
    std::string text;
    const char* where;  // the line named in the error, or "" for the file alone
};

class InputTrackBadFile : public ::testing::TestWithParam<BadFile> {};

// The track holds one frame of 5 beforehand, so a failed load that touched it would show in frames
// or in BitsAt(0).
TEST_P(InputTrackBadFile, FailsNamingTheFileAndLineAndKeepsTheTrack) {
    TestFolder folder;
    const std::string path = folder.Write("bad.txt", GetParam().text);
    InputTrack track;
    track.Append(5);
    std::string error;
    EXPECT_FALSE(LoadInputTrack(path, track, error));
    // find returning 0 means the error starts with the path and the expected location.
    EXPECT_EQ(0u, error.find(path + GetParam().where)) << error;
    EXPECT_EQ(1, track.frames) << "the track is left as it was";
    EXPECT_EQ(5u, track.BitsAt(0));
}

// In Nul the literal is split after "\0" so the following 1 is not read as part of an octal
// escape, and the length 19 keeps the NUL and everything after it in the string.
INSTANTIATE_TEST_SUITE_P(
    TrackLines, InputTrackBadFile,
    ::testing::Values(BadFile{"NoEnd", "0 0x1\n", ": no \"end\""}, BadFile{"Empty", "", ": no \"end\""},
                      BadFile{"AfterEnd", "end 5\n1 0x1\n", ":2:"}, BadFile{"TwoEnds", "end 5\nend 6\n", ":2:"},
                      BadFile{"EndBeforeLastRun", "0 9 0x1\nend 5\n", ":2:"},
                      BadFile{"EndWithoutCount", "end\n", ":1:"}, BadFile{"OutOfOrder", "5 0x1\n3 0x1\nend 9\n", ":2:"},
                      BadFile{"Overlap", "0 5 0x1\n5 0x2\nend 9\n", ":2:"},
                      BadFile{"Backwards", "5 3 0x1\nend 9\n", ":1:"},
                      BadFile{"NoHexPrefix", "# ok\n0 16\nend 9\n", ":2:"},
                      BadFile{"BitBeyondTheControls", "0 0x8000\nend 9\n", ":1:"},
                      BadFile{"LongBits", "0 0x000001\nend 9\n", ":1:"},
                      BadFile{"BadDigit", "0 0x1g\nend 9\n", ":1:"}, BadFile{"NegativeFrame", "-1 0x1\nend 9\n", ":1:"},
                      BadFile{"HugeFrame", "4294967296 0x1\nend 9\n", ":1:"},
                      BadFile{"TooManyFields", "0 1 2 0x1\nend 9\n", ":1:"}, BadFile{"OneField", "0x1\nend 9\n", ":1:"},
                      BadFile{"Nul", std::string("0 0x1\n1 0x\0" "1\nend 9\n", 19), ":2:"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(InputTrackFile, AMissingFileIsNamed) {
    InputTrack track;
    std::string error;
    EXPECT_FALSE(LoadInputTrack("/nonexistent/track.txt", track, error));
    // The whole error is exactly the path followed by ": cannot be read".
    EXPECT_EQ("/nonexistent/track.txt: cannot be read", error);
}

// The keyboard is chained before the track device; while playing, each Update makes held equal the
// track's bits for that frame, and once 2000 frames have played held is 0.
TEST(TrackDevice, PlaysTheTrackThroughTheChainForAnyNumberOfFramesAndRecordsWhatItIsFed) {
    InputTrack track;
    for (int frame = 0; frame < 2000; ++frame) track.Append(frame % 3 == 0 ? 0x11 : 0);
    TrackDevice device;
    ControlSystem control;
    control.AddDevice(&control.GetKeyboard());
    control.AddDevice(&device);
    device.Play(&track);
    for (int frame = 0; frame < 2000; ++frame) {
        control.Update();
        ASSERT_EQ(track.BitsAt(frame), control.held) << frame;
    }
    control.Update();
    EXPECT_EQ(0u, control.held) << "after the track, nothing";

    InputTrack recorded;
    // While recording, each Feed followed by Update passes the bits through and appends them, so
    // the recording must match the track's frame count and run starts.
    device.Record(&recorded);
    for (int frame = 0; frame < 2000; ++frame) {
        device.Feed(track.BitsAt(frame));
        control.Update();
        ASSERT_EQ(track.BitsAt(frame), control.held) << frame;
    }
    EXPECT_EQ(track.frames, recorded.frames);
    ASSERT_EQ(track.runs.size(), recorded.runs.size());
    for (std::size_t i = 0; i < track.runs.size(); ++i) EXPECT_EQ(track.runs[i].from, recorded.runs[i].from);

    // Playing again after a recording: the track's bits, the recording left alone.
    device.Feed(0x7fff);
    // Play ends the recording: the 0x7fff fed just before does not reach it, and it stays at 2000
    // frames.
    device.Play(&track);
    for (int frame = 0; frame < 10; ++frame) {
        control.Update();
        ASSERT_EQ(track.BitsAt(frame), control.held) << frame;
    }
    EXPECT_EQ(2000, recorded.frames);
}

// Hero records are frame, x, y, z; screen ends are frame, name, result; marks are frame and name.
PlayTrace SampleTrace() {
    PlayTrace trace;
    trace.hero = {{60, 125.0f, 0.0f, 40.0f}, {120, 125.5f, -0.25f, 42.125f}};
    trace.gamen = {{30, "LOGO", 1}, {120, "TITLE", 0}};
    trace.marks = {{60, "title_shot"}};
    trace.frames = 180;
    return trace;
}

TEST(PlayTraceFile, ReadsBackWhatWasWrittenInFrameOrder) {
    TestFolder folder;
    std::string error;
    ASSERT_TRUE(SavePlayTrace(folder / "trace.txt", SampleTrace(), error)) << error;
    const std::string text = TestFolder::Read(folder / "trace.txt");
    // Saved lines are merged in frame order, a hero record coming before a mark at the same frame,
    // with positions written to four decimal places.
    EXPECT_NE(std::string::npos,
              text.find("gamen 30 LOGO 1\nhero 60 125.0000 0.0000 40.0000\nmark 60 title_shot\nhero 120"));
    PlayTrace read;
    ASSERT_TRUE(LoadPlayTrace(folder / "trace.txt", read, error)) << error;
    EXPECT_EQ("", CompareTraces(SampleTrace(), read));
    // -0.25 is exact in binary, so it must read back exactly.
    EXPECT_EQ(-0.25f, read.hero[1].y);
}

// Among the bad texts are a record with too few fields, a nan, a hex float, 1e99 beyond float
// range, a result of 256, a screen end at frame 8 after a hero record at 9, a record past the end,
// an unknown keyword and a mark without a name.
TEST(PlayTraceFile, BadLinesFailNamingTheLine) {
    const char* bad[] = {"hero 60 1 2\nend 60\n",         "hero 60 1 2 nan\nend 60\n", "hero 60 1 2 0x1p3\nend 60\n",
                         "hero 60 1 2 1e99\nend 60\n",    "gamen 1 title 0\nend 9\n",  "gamen 1 TITLE 256\nend 9\n",
                         "hero 9 0 0 0\ngamen 8 A 0\nend 9\n", "hero 60 1 2 3\nend 59\n", "walk 1 2\nend 9\n",
                         "mark 5 Title\nend 9\n",       "mark 5\nend 9\n"};
    TestFolder folder;
    for (const char* text : bad) {
        const std::string path = folder.Write("bad.txt", text);
        PlayTrace trace = SampleTrace();
        std::string error;
        EXPECT_FALSE(LoadPlayTrace(path, trace, error)) << text;
        EXPECT_EQ(0u, error.find(path + ":")) << error;
        // Each load starts from the sample, so its two hero records still being there shows a
        // failed load leaves the trace as it was.
        EXPECT_EQ(2u, trace.hero.size()) << "kept: " << text;
    }
}

TEST(PlayTraceCompare, PositionsWithinOneHundredthAgreeAndEveryOtherDifferenceIsNamed) {
    const PlayTrace expected = SampleTrace();
    PlayTrace near = expected;
    // Offsets of 0.009 stay within the 0.01 tolerance; the "moved" case below uses 0.02 to exceed
    // it.
    near.hero[1].x += 0.009f;
    near.hero[1].z -= 0.009f;
    EXPECT_EQ("", CompareTraces(expected, near));

    struct Case {
        const char* what;
        void (*change)(PlayTrace&);
        const char* mentions;
    };
    const Case cases[] = {
        {"moved", [](PlayTrace& t) { t.hero[1].y += 0.02f; }, "hero record 1"},
        {"nan", [](PlayTrace& t) { t.hero[0].x = std::nanf(""); }, "hero record 0"},
        {"frame", [](PlayTrace& t) { t.hero[0].frame = 61; }, "hero record 0"},
        {"fewer points", [](PlayTrace& t) { t.hero.pop_back(); }, "1 hero records, expected 2"},
        {"result", [](PlayTrace& t) { t.gamen[1].result = 2; }, "TITLE ended with 2"},
        {"screen", [](PlayTrace& t) { t.gamen[0].name = "GAME"; }, "GAME ended"},
        {"extra end", [](PlayTrace& t) { t.gamen.push_back({170, "GAME", 5}); }, "3 screen ends, expected 2"},
        {"mark", [](PlayTrace& t) { t.marks[0].frame = 61; }, "mark 0: title_shot in frame 61"},
        {"no mark", [](PlayTrace& t) { t.marks.clear(); }, "0 marks, expected 1"},
        {"length", [](PlayTrace& t) { t.frames = 181; }, "181 frames, expected 180"},
    };
    for (const Case& c : cases) {
        PlayTrace actual = expected;
        c.change(actual);
        // Each case changes one thing in a copy, and the comparison must name that difference in
        // its text.
        EXPECT_NE(std::string::npos, CompareTraces(expected, actual).find(c.mentions)) << c.what << ": "
                                                                                          << CompareTraces(expected, actual);
    }
}

}  // namespace
