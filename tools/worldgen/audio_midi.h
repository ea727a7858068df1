// Standard MIDI files of format 0: one track of timed channel events behind a tempo, ended by
// the end-of-track event; 480 ticks per quarter note.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int MIDI_TICKS_PER_QUARTER = 480;

struct MidiNote {
    int channel;   // 0 .. 15
    int key;       // 0 .. 127, 60 is middle C
    int velocity;  // 1 .. 127
    int start;     // ticks from the beginning
    int length;    // ticks
};

struct MidiPiece {
    int beatsPerMinute = 120;
    int programs[16] = {};  // the instrument of each channel (General MIDI, 0 based)
    int channelCount = 1;   // channels 0 .. channelCount - 1 get their program
    std::vector<MidiNote> notes;
};

// The file's bytes: tempo, the program changes, then the notes' on and off events in time order.
std::vector<std::uint8_t> EncodeMidi(const MidiPiece& piece);
// Writes the file through a temporary file renamed into place; false (after a message) when it
// cannot be written.
bool WriteMidi(const std::string& path, const MidiPiece& piece);
