/*
 * Lays out the canonical 44-byte header and the samples in one buffer sized up front, writing each
 * field at its fixed offset. WriteWav16Mono only hands the bytes to WriteFileBytes.
 */
#include "audio_wav.h"

#include <algorithm>

#include "file_written.h"
#include "system/file/byte_order.h"

namespace {
constexpr std::uint32_t WAV_HEADER_SIZE = 44;
}

std::vector<std::uint8_t> EncodeWav16Mono(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> file(WAV_HEADER_SIZE + dataSize);
    unsigned char* p = file.data();
    // copy_n takes the literal's four letters without its terminating zero.
    std::copy_n("RIFF", 4, p);
    // The RIFF size counts everything after its first 8 bytes: 1000 samples give 2000 data bytes,
    // so the size is 36 + 2000 = 2036.
    PutLE32(p + 4, WAV_HEADER_SIZE - 8 + dataSize);
    std::copy_n("WAVE", 4, p + 8);
    std::copy_n("fmt ", 4, p + 12);
    PutLE32(p + 16, 16);                                       // the format chunk's size
    PutLE16(p + 20, 1);                                        // PCM
    PutLE16(p + 22, 1);                                        // mono
    PutLE32(p + 24, static_cast<std::uint32_t>(sampleRate));
    PutLE32(p + 28, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    PutLE16(p + 32, 2);                                        // bytes per sample frame
    PutLE16(p + 34, 16);                                       // bits per sample
    std::copy_n("data", 4, p + 36);
    PutLE32(p + 40, dataSize);
    // The cast to uint16 keeps the two's-complement bits, so −1 is stored as FF FF.
    for (std::size_t i = 0; i < samples.size(); ++i) PutLE16(p + WAV_HEADER_SIZE + 2 * i, static_cast<std::uint16_t>(samples[i]));
    return file;
}

bool WriteWav16Mono(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    return WriteFileBytes(path, EncodeWav16Mono(samples, sampleRate));
}
