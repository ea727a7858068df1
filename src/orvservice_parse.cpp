/*
 * Reads the parenthesised list tokens of scripts: BIT(...) lists into a 32-bit mask, single BIT(n)
 * names, and float lists after a given prefix. Each list is copied into a fixed buffer, cut at its
 * first closing parenthesis and split in place at commas, so the caller's text is never written.
 */
#include "orvservice_parse.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/report.h"

namespace {

// The first 255 characters of a script token, as a writable string.
struct ListText {
    char text[SCRIPT_LIST_TEXT_SZ] = {};
    explicit ListText(const char* source) {
        std::strncpy(text, source, SCRIPT_LIST_TEXT_SZ - 1);
        // strncpy leaves no terminator when the source fills the copy, hence the explicit last
        // byte; longer tokens are cut.
        text[SCRIPT_LIST_TEXT_SZ - 1] = '\0';
    }
};

// One number of a bit list, read as the C library's decimal conversion reads it (leading blanks,
// a sign, digits, anything after them ignored), reduced modulo 32 as it is read so that no value
// overflows. Returns false for a negative number.
bool ReadBitNumber(const char* token, unsigned& bit) {
    const char* p = token;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    unsigned value = 0;
    bool nonZero = false;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Reducing at each digit gives the same remainder as reducing the whole number: "33" gives
        // 1, and "4294967328" (2^32 + 32) gives 0 without overflow.
        value = (value * 10u + static_cast<unsigned>(*p - '0')) % 32u;
        nonZero = nonZero || *p != '0';
    }
    bit = value;
    // "-0" is accepted as bit 0; only a negative number with a nonzero digit is refused.
    return !(negative && nonZero);
}

}  // namespace

std::uint32_t ParseBitList(std::uint32_t& mask, const char* text) {
    if (text == nullptr) return BITLIST_REFUSED;
    ListText list(text);
    if (std::strncmp(list.text, "BIT(", 4) != 0) return BITLIST_REFUSED;
    char* pClose = std::strchr(list.text + 4, ')');
    // A list with no ')' stops; anything after the first ')' is ignored.
    VM_VERIFY(pClose != nullptr);
    *pClose = '\0';

    std::uint32_t bits = 0;
    // An empty entry, as in "BIT()" or "BIT(1,,2)", has no digits, reads as 0 and sets bit 0.
    for (char* token = list.text + 4; token != nullptr;) {
        char* comma = std::strchr(token, ',');
        if (comma != nullptr) *comma = '\0';
        unsigned bit = 0;
        if (!ReadBitNumber(token, bit)) {
            VM_ASSERT(!"negative bit number in a BIT( list");
            return BITLIST_REFUSED;
        }
        bits |= 1u << bit;
        token = comma != nullptr ? comma + 1 : nullptr;
    }
    // The bits are merged only after the whole list has been read, so a refused list leaves mask
    // unchanged.
    mask |= bits;
    return mask;
}

void BitNameToMask(std::uint32_t& mask, const char* text) {
    if (text == nullptr) return;
    for (unsigned n = 0; n < 32; ++n) {
        char name[16];
        // Only the exact spelling matches: "BIT(05)" or "BIT( 5)" sets nothing.
        std::snprintf(name, sizeof name, "BIT(%u)", n);
        if (std::strcmp(text, name) == 0) {
            mask |= 1u << n;
            return;
        }
    }
}

int ParseFloatList(float* out, int capacity, const char* prefix, const char* text) {
    ListText list(text != nullptr ? text : "");
    const std::size_t prefixLength = std::strlen(prefix);
    if (std::strncmp(list.text, prefix, prefixLength) != 0) {
        VM_VERIFY(0);
        return 0;
    }
    char* pClose = std::strchr(list.text + prefixLength, ')');
    VM_VERIFY(pClose != nullptr);
    *pClose = '\0';

    int count = 0;
    for (char* token = list.text + prefixLength; token != nullptr;) {
        char* comma = std::strchr(token, ',');
        if (comma != nullptr) *comma = '\0';
        // A list with more entries than capacity stops and returns 0, with the first capacity
        // values already written to out.
        if (count >= capacity) {
            VM_VERIFY(0);
            return 0;
        }
        // strtod reads any numeric prefix of the token; a token with none gives 0.
        out[count++] = static_cast<float>(std::strtod(token, nullptr));
        token = comma != nullptr ? comma + 1 : nullptr;
    }
    return 1;
}
