/*
 * Checks MIDI bytes structurally before they reach the synthesiser and returns the first problem
 * found as a fixed message, or null. MidiFileProblem validates the header, then walks the chunks
 * in file order and hands each track body to TrackProblem, which steps through its events with
 * ReadVariableLength.
 */
#include "platform/music_file.h"

#include <cstdint>
#include <cstring>

namespace {

// Big-endian read of four bytes: 00 00 00 06 gives 6.
std::uint32_t BE32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Reads a variable-length number of at most four bytes; false when it runs past the end.
bool ReadVariableLength(const unsigned char*& p, const unsigned char* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const unsigned char byte = *p++;
        // Each byte adds seven bits and a set top bit means more follow, so 0x81 0x00 gives 128.
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80u) == 0) return true;
    }
    // A fourth byte with its top bit still set would need a fifth, which the format does not
    // allow.
    return false;
}

const char* TrackProblem(const unsigned char* p, const unsigned char* end) {
    unsigned char runningStatus = 0;
    while (p < end) {
        std::uint32_t delta = 0;
        if (!ReadVariableLength(p, end, delta)) return "a delta time runs past its track";
        if (p >= end) return "a track ends inside an event";
        unsigned char status = *p;
        // A data byte here reuses the last channel status (running status), which only a channel
        // message sets.
        if (status >= 0x80) {
            ++p;
        } else if (runningStatus == 0) {
            return "a data byte without a status";
        } else {
            status = runningStatus;
        }
        // Meta and system-exclusive events carry their own length and are skipped whole; they also
        // end running status.
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            if (status == 0xFF) {
                if (p >= end) return "a meta event without its type";
                ++p;
            }
            std::uint32_t length = 0;
            if (!ReadVariableLength(p, end, length)) return "an event length runs past its track";
            if (length > static_cast<std::uint32_t>(end - p)) return "an event runs past its track";
            p += length;
            runningStatus = 0;
            continue;
        }
        if (status >= 0xF0) return "a system message that files cannot hold";
        runningStatus = status;
        // Program change and channel pressure (0xC0 to 0xDF) take one data byte; the other channel
        // messages take two.
        const std::ptrdiff_t dataBytes = (status >= 0xC0 && status < 0xE0) ? 1 : 2;
        if (end - p < dataBytes) return "a channel message runs past its track";
        for (std::ptrdiff_t i = 0; i < dataBytes; ++i) {
            if (p[i] >= 0x80) return "a channel message with a status byte for data";
        }
        p += dataBytes;
    }
    return nullptr;
}

}  // namespace

bool LooksLikeMidi(const unsigned char* data, std::size_t size) {
    return size >= 4 && std::memcmp(data, "MThd", 4) == 0;
}

const char* MidiFileProblem(const unsigned char* data, std::size_t size) {
    if (!LooksLikeMidi(data, size)) return "no MIDI header";
    if (size < 14) return "the header is cut short";
    const std::uint32_t headerLength = BE32(data + 4);
    // Size is at least 14 here, so size - 8 cannot wrap.
    if (headerLength < 6 || headerLength > size - 8) return "the header's length does not fit the file";
    const unsigned tracks = (static_cast<unsigned>(data[10]) << 8) | data[11];
    if (tracks == 0) return "no tracks";
    std::size_t at = 8 + headerLength;
    unsigned found = 0;
    while (found < tracks) {
        // The chunk check below keeps at within size, so size - at cannot wrap.
        if (size - at < 8) return "fewer tracks than the header counts";
        const std::uint32_t length = BE32(data + at + 4);
        if (length > size - at - 8) return "a chunk runs past the end of the file";
        const unsigned char* body = data + at + 8;
        // Chunks of other types are stepped over and not counted as tracks.
        if (std::memcmp(data + at, "MTrk", 4) == 0) {
            if (const char* problem = TrackProblem(body, body + length)) return problem;
            ++found;
        }
        at += 8 + length;
    }
    return nullptr;
}
