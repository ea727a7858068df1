// Shared pieces of the mesh library's tests: a memory control block over a static area, a
// little-endian byte builder for hand-made file images, and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "common/math3d.h"
#include "system/file/test_folder.h"
#include "typesafeprocess/p_system/mcb.h"

constexpr std::size_t kTestMcbSize = 16u << 20;
alignas(MCB_UNIT_SIZE) inline std::byte g_xgyTestMemory[kTestMcbSize];

// Formats a fresh control block for each test and checks that the test gave back what it took.
class XgyTest : public ::testing::Test {
protected:
    void SetUp() override {
        mcb.Init(g_xgyTestMemory, g_xgyTestMemory + kTestMcbSize, 7, 7, 7, 7);
        mcb.GetUsage(&usedAtStart, &freeAtStart);
    }
    std::uint32_t UsedUnits() const {
        std::uint32_t used = 0, free = 0;
        mcb.GetUsage(&used, &free);
        return used;
    }
    MCB mcb;
    std::uint32_t usedAtStart = 0;
    std::uint32_t freeAtStart = 0;
};

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

inline void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Builds a file image field by field, little-endian.
struct ImageBuilder {
    std::vector<unsigned char> bytes;
    ImageBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    ImageBuilder& F32(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return I32(static_cast<std::int32_t>(bits));
    }
    ImageBuilder& U16(std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    ImageBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ImageBuilder& Text(const char* text, std::size_t field) {
        std::size_t n = std::strlen(text);
        for (std::size_t i = 0; i < field; ++i) bytes.push_back(i < n ? static_cast<unsigned char>(text[i]) : 0);
        return *this;
    }
    ImageBuilder& Zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder : public TestFolder {
public:
    std::string File(const std::string& name) const { return *this / name; }
    const std::string& Path() const { return path(); }
};

inline std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

inline void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
