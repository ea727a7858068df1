// Little-endian fields in byte images: every file the system reads or writes stores its numbers
// this way, field by field, whatever the machine's own order.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint16_t GetLE16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetLE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t GetLE32Signed(const unsigned char* p) { return static_cast<std::int32_t>(GetLE32(p)); }

inline float GetLEFloat(const unsigned char* p) {
    std::uint32_t bits = GetLE32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutLE16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void PutLE32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline void PutLEFloat(unsigned char* p, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLE32(p, bits);
}
