// MT19937, exactly as its authors published it (mt19937ar): seeding by one word (`init_genrand`)
// or by an array of words (`init_by_array`), 32-bit outputs, 31-bit outputs and reals in (0, 1).
// An output asked of a never-seeded generator first seeds it with the reference default, 5489.
// The standard library's `seed_seq` seeds differently, so it cannot stand in for the array form.
#pragma once

#include <cstdint>

class MersenneTwister {
public:
    static constexpr int kStateSize = 624;
    static constexpr int kNeverSeeded = kStateSize + 1;  // the index of a state never seeded
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    void Seed(std::uint32_t seed);
    // Seeds by an array of words; false (state unchanged) for an empty array, which the
    // reference algorithm would read past.
    bool SeedByArray(const std::uint32_t* key, int length);
    std::uint32_t Next32();
    std::uint32_t Next31() { return Next32() >> 1; }
    // (output + 0.5) / 2^32: in the open interval (0, 1).
    double NextReal() { return (static_cast<double>(Next32()) + 0.5) * (1.0 / 4294967296.0); }
    bool IsSeeded() const { return index_ != kNeverSeeded; }

private:
    void Generate();

    std::uint32_t state_[kStateSize] = {};
    int index_ = kNeverSeeded;
};
