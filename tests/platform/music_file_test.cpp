// The structural check of MIDI files: well-formed files pass, and every count, length and event
// that leaves its chunk or the file is named.
#include "platform/music_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Builds the 14-byte header: the tag, then a four-byte big-endian length with only its low byte
// set, then a track count in the low byte of its field. A length above 6 needs the caller to
// append the extra bytes, as the two zeros after Header(2, 8) do.
Bytes Header(unsigned tracks, unsigned length = 6) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, static_cast<unsigned char>(length), 0, 0, 0,
            static_cast<unsigned char>(tracks), 1, 0xE0};
}

Bytes Chunk(const char* type, const Bytes& body, int lengthChange = 0) {
    // lengthChange lets a chunk claim more or fewer bytes than its body holds. For example,
    // Chunk("MTrk", kTrack, 1) writes 31 for the 30-byte track, so the track seems to run past the
    // file.
    const auto length = static_cast<unsigned>(static_cast<int>(body.size()) + lengthChange);
    Bytes chunk(type, type + 4);
    // Shifts of 24, 16, 8 and 0 write the length with its most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<unsigned char>(length >> shift));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Tempo, a program change, a note with a running-status note-off, a long delta, sysex, the end.
const Bytes kTrack = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x49, 0x00, 0x90, 0x3C, 0x64,
                      0x83, 0x60, 0x3C, 0x00, 0x81, 0x80, 0x80, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x2F, 0x00};

const char* Check(const Bytes& bytes) { return MidiFileProblem(bytes.data(), bytes.size()); }

TEST(MusicFile, WellFormedFilesPass) {
    EXPECT_EQ(nullptr, Check(Join({Header(1), Chunk("MTrk", kTrack)})));
    // Two tracks, an unknown chunk between them, a longer header and bytes after the last track.
    EXPECT_EQ(nullptr, Check(Join({Header(2, 8), {0, 0}, Chunk("MTrk", kTrack), Chunk("XFIH", {1, 2, 3}),
                                   Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x00}), {0xFF, 0xFF}})));
    // A track of length zero passes, so a track does not need to end with an end-of-track event.
    EXPECT_EQ(nullptr, Check(Join({Header(1), Chunk("MTrk", {})})));  // an empty track
}

TEST(MusicFile, EveryDamageIsNamed) {
    const Bytes good = Join({Header(1), Chunk("MTrk", kTrack)});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each file breaks one rule. "delta of five bytes" sets the continuation bit on four bytes in
    // a row. "running status after meta" shows that a meta event leaves no status for the data
    // bytes after it.
    const Case cases[] = {
        {"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}},
        {"header cut short", Bytes(good.begin(), good.begin() + 12)},
        {"header longer than the file", Join({Header(1, 200)})},
        {"header length below 6", Join({Header(1, 5), Chunk("MTrk", kTrack)})},
        {"no tracks", Join({Header(0), Chunk("MTrk", kTrack)})},
        {"fewer tracks than counted", Join({Header(2), Chunk("MTrk", kTrack)})},
        {"track past the end", Join({Header(1), Chunk("MTrk", kTrack, 1)})},
        {"track cut inside an event", Join({Header(1), Chunk("MTrk", {0x00, 0x90, 0x3C})})},
        {"delta past the track", Join({Header(1), Chunk("MTrk", {0x81, 0x80})})},
        {"delta of five bytes", Join({Header(1), Chunk("MTrk", {0x81, 0x81, 0x81, 0x81, 0x00, 0x90, 1, 1})})},
        {"data without status", Join({Header(1), Chunk("MTrk", {0x00, 0x3C, 0x40})})},
        {"meta past the track", Join({Header(1), Chunk("MTrk", {0x00, 0xFF, 0x01, 0x05, 'a'})})},
        {"meta without type", Join({Header(1), Chunk("MTrk", {0x00, 0xFF})})},
        {"sysex past the track", Join({Header(1), Chunk("MTrk", {0x00, 0xF0, 0x7F})})},
        {"system message", Join({Header(1), Chunk("MTrk", {0x00, 0xF8})})},
        {"status byte as data", Join({Header(1), Chunk("MTrk", {0x00, 0x90, 0x3C, 0x90})})},
        {"running status after meta", Join({Header(1), Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x00, 0x00, 0x3C, 0x40})})},
    };
    for (const Case& c : cases) {
        const char* problem = Check(c.bytes);
        // Only the fact that a problem is reported is checked here, not its wording.
        EXPECT_NE(nullptr, problem) << c.what;
    }
}

TEST(MusicFile, EveryCutOfAGoodFileIsRefusedWithoutReadingPastIt) {
    const Bytes good = Join({Header(1), Chunk("MTrk", kTrack)});
    // Every prefix, from no bytes up to one byte short of the whole file, must be refused. This
    // holds whether the cut falls in the header, the chunk's length field or the track body.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(nullptr, Check(cut)) << size;  // the chunk's length no longer fits
    }
    // LooksLikeMidi looks only at the first four bytes: four are enough and three are not.
    EXPECT_TRUE(LooksLikeMidi(good.data(), 4));
    EXPECT_FALSE(LooksLikeMidi(good.data(), 3));
}

}  // namespace
