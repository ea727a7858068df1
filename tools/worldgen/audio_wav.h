// Wave files: 16-bit PCM mono (RIFF "WAVE" with a "fmt " and a "data" chunk, little-endian),
// the format the sound slots load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int WAV_SAMPLE_RATE = 22050;

// The file's bytes for the samples at the rate.
std::vector<std::uint8_t> EncodeWav16Mono(const std::vector<std::int16_t>& samples, int sampleRate);
// Writes the file through a temporary file renamed into place; false (after a message) when it
// cannot be written.
bool WriteWav16Mono(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
