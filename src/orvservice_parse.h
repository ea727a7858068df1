// Parsers of two script notations: the bit list "BIT(a,b,...)" and the float list with a prefix
// such as "RGB(r,g,b)". Each reads at most 255 characters of its text.
#pragma once

#include <cstdint>

constexpr int SCRIPT_LIST_TEXT_SZ = 256;  // 255 characters and a zero are read

// What ParseBitList returns when the text is not a bit list (or a refused one).
constexpr std::uint32_t BITLIST_REFUSED = 1;

// When the text begins with "BIT(", ORs 1 << (n mod 32) into the mask for every decimal number n
// of the comma-separated list up to ")" and returns the new mask. Any other text leaves the mask
// as it is and returns BITLIST_REFUSED (non-zero); so does a list with a negative number, which is
// also reported. A list without its ")" stops the program.
std::uint32_t ParseBitList(std::uint32_t& mask, const char* text);
// ORs 1 << n into the mask when the text is exactly one of "BIT(0)" to "BIT(31)"; any other text
// leaves it unchanged.
void BitNameToMask(std::uint32_t& mask, const char* text);
// Reads the decimal numbers after the prefix, separated by commas and closed by ")", into
// out[0], out[1], ... and returns 1. A text without the prefix, or with more than `capacity`
// numbers, stops on the assertion "0" (result 0); a list without its ")" stops the program.
int ParseFloatList(float* out, int capacity, const char* prefix, const char* text);
