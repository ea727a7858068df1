// A fixed array of NUMBITS bits in 32-bit words: bit pos lives in word pos >> 5 at bit pos & 31.
// A position at or past NUMBITS stops the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/report.h"

template <std::size_t NUMBITS>
class BitArray {
public:
    static_assert(NUMBITS > 0, "a bit array has at least one bit");
    static constexpr std::size_t WORD_NUM = (NUMBITS + 31) / 32;

    // Reads and writes one bit of an array.
    class Reference {
    public:
        Reference(BitArray* array, std::size_t pos) : array_(array), pos_(pos) {}
        operator bool() const { return array_->Test(pos_); }
        Reference& operator=(bool value) {
            if (value)
                array_->Set(pos_);
            else
                array_->Reset(pos_);
            return *this;
        }

    private:
        BitArray* array_;
        std::size_t pos_;
    };

    // Starts with every bit clear, the unused high bits of the last word included (a bit the
    // constructor left alone would hold an indeterminate value).
    BitArray() { ClearAll(); }
    BitArray(const BitArray& other) { *this = other; }
    BitArray& operator=(const BitArray& other) {
        if (this != &other)
            for (std::size_t i = 0; i < WORD_NUM; ++i) words_[i] = other.words_[i];
        return *this;
    }

    Reference operator[](std::size_t pos) {
        VM_VERIFY(pos < NUMBITS);
        return Reference(this, pos);
    }

    bool Test(std::size_t pos) const {
        VM_VERIFY(pos < NUMBITS);
        return (words_[pos >> 5] & Mask(pos)) != 0;
    }
    void Set(std::size_t pos) {
        VM_VERIFY(pos < NUMBITS);
        words_[pos >> 5] |= Mask(pos);
    }
    void Reset(std::size_t pos) {
        VM_VERIFY(pos < NUMBITS);
        words_[pos >> 5] &= ~Mask(pos);
    }
    void ClearAll() {
        for (std::uint32_t& word : words_) word = 0;
    }

    // The words as they are stored, for records that are written field by field.
    std::uint32_t GetWord(std::size_t i) const { return words_[i]; }
    void SetWord(std::size_t i, std::uint32_t value) { words_[i] = value; }

private:
    static std::uint32_t Mask(std::size_t pos) { return std::uint32_t{1} << (pos & 31); }

    std::uint32_t words_[WORD_NUM];
};
