/*
 * Seeds and runs a 624-word MT19937 state. Seed or SeedByArray fills state_ and sets index_ to
 * 624. Whenever index_ reaches 624, Next32 regenerates the whole block through Generate and then
 * tempers one word per call.
 */
#include "system/file/mersenne_twister.h"

namespace {
constexpr int kN = MersenneTwister::kStateSize;
constexpr int kM = 397;
constexpr std::uint32_t kMatrixA = 0x9908b0dfu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7fffffffu;
}  // namespace

void MersenneTwister::Seed(std::uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kN; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    // An index of kN makes the next Next32 call regenerate the block before its first output.
    index_ = kN;
}

bool MersenneTwister::SeedByArray(const std::uint32_t* key, int length) {
    if (key == nullptr || length <= 0) return false;
    Seed(19650218u);
    int i = 1, j = 0;
    // The key is mixed in over max(kN, length) steps, cycling through it, so a 3-word key is used
    // 208 times; when i wraps it restarts at 1 with the last word copied into state_[0].
    for (int k = kN > length ? kN : length; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + key[j] +
                    static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= kN) {
            state_[0] = state_[kN - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (int k = kN - 1; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
        ++i;
        if (i >= kN) {
            state_[0] = state_[kN - 1];
            i = 1;
        }
    }
    state_[0] = 0x80000000u;  // the most significant bit is 1: a non-zero initial state
    index_ = kN;
    return true;
}

void MersenneTwister::Generate() {
    auto twist = [](std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
        std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
        return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    };
    int k = 0;
    for (; k < kN - kM; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kM]);
    // For k from kN-kM to kN-2, the far word k+kM-kN wraps back to the block's start and has
    // already been replaced in this pass.
    for (; k < kN - 1; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + (kM - kN)]);
    // The last word pairs with state_[0], which is already new, and takes word kM-1 as its far
    // word.
    state_[kN - 1] = twist(state_[kN - 1], state_[0], state_[kM - 1]);
    index_ = 0;
}

std::uint32_t MersenneTwister::Next32() {
    if (index_ >= kN) {
        // A first output without seeding: index_ 625 triggers Seed(5489), which sets it to 624,
        // then Generate sets it to 0 and word 0 is tempered.
        if (index_ == kNeverSeeded) Seed(kDefaultSeed);
        Generate();
    }
    std::uint32_t y = state_[index_++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
}
