// A structural check of Standard MIDI files before they reach the synthesiser: the header chunk,
// every track chunk inside the file, and every event of every track inside its chunk (delta times,
// running status, the data bytes of channel messages, the lengths of meta and system-exclusive
// events). Chunks of other types are skipped; bytes after the last track are ignored.
#pragma once

#include <cstddef>

// Null when the bytes are a well-formed MIDI file; else what is wrong with them.
const char* MidiFileProblem(const unsigned char* data, std::size_t size);
// True when the bytes begin like a MIDI file ("MThd").
bool LooksLikeMidi(const unsigned char* data, std::size_t size);
