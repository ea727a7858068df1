/*
 * Assembles the track body first and wraps it last, because the MTrk chunk's length needs the
 * finished track. The body holds a tempo meta event, then one program change per channel at delta
 * 0. Each note is then split into an on and an off event, and these are sorted by time and written
 * with delta times. The end-of-track event closes the body. WriteMidi only hands the bytes to
 * WriteFileBytes.
 */
#include "audio_midi.h"

#include <algorithm>

#include "file_written.h"

namespace {

// Order puts offs first, so a note that ends where another note on the same key starts is released
// before it is struck again.
struct Event {
    int time;
    int order;  // at the same time: offs (0) before ons (1)
    std::uint8_t status, data1, data2;
};

// Seven bits go in each byte, most significant group first, with 0x80 set on every byte but the
// last: 200 becomes 0x81 0x48. A 32-bit value needs at most five groups, hence the five-byte
// buffer.
void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while ((value >>= 7) != 0) bytes[n++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
    while (n > 0) out.push_back(bytes[--n]);
}

void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::vector<std::uint8_t> EncodeMidi(const MidiPiece& piece) {
    std::vector<std::uint8_t> track;
    // 120 beats per minute gives 500000 microseconds, written below as three big-endian bytes.
    const std::uint32_t microsPerQuarter = 60000000u / static_cast<std::uint32_t>(piece.beatsPerMinute);
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
    track.push_back(static_cast<std::uint8_t>(microsPerQuarter >> 16));
    track.push_back(static_cast<std::uint8_t>(microsPerQuarter >> 8));
    track.push_back(static_cast<std::uint8_t>(microsPerQuarter));
    for (int channel = 0; channel < piece.channelCount; ++channel) {
        track.push_back(0x00);
        track.push_back(static_cast<std::uint8_t>(0xC0 | channel));
        track.push_back(static_cast<std::uint8_t>(piece.programs[channel] & 0x7F));
    }

    std::vector<Event> events;
    for (const MidiNote& note : piece.notes) {
        const auto channel = static_cast<std::uint8_t>(note.channel & 0x0F);
        const auto key = static_cast<std::uint8_t>(note.key & 0x7F);
        events.push_back({note.start, 1, static_cast<std::uint8_t>(0x90 | channel), key,
                          static_cast<std::uint8_t>(note.velocity & 0x7F)});
        events.push_back({note.start + note.length, 0, static_cast<std::uint8_t>(0x80 | channel), key, 0});
    }
    // stable_sort keeps events that tie on both time and order in the order the notes were given.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time != b.time ? a.time < b.time : a.order < b.order; });
    int now = 0;
    for (const Event& event : events) {
        // Each delta is the gap since the previous event, so the events must already be sorted
        // here.
        PutVariableLength(track, static_cast<std::uint32_t>(event.time - now));
        now = event.time;
        track.insert(track.end(), {event.status, event.data1, event.data2});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    // The header chunk has length 6, format 0 and one track, followed by the ticks per quarter.
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    file.push_back(static_cast<std::uint8_t>(MIDI_TICKS_PER_QUARTER >> 8));
    file.push_back(static_cast<std::uint8_t>(MIDI_TICKS_PER_QUARTER & 0xFF));
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBE32(file, static_cast<std::uint32_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

bool WriteMidi(const std::string& path, const MidiPiece& piece) { return WriteFileBytes(path, EncodeMidi(piece)); }
