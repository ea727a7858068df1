/*
 * Edits 26-byte name fields by building the result in a zeroed local copy and writing all 26 bytes
 * back, so the tail is zero-filled. Number text is scanned into one mantissa, an optional exponent
 * and a count of fraction digits, then scaled once by a power of ten. FormatText wraps vsnprintf
 * and reports the length actually stored.
 */
#include "system/tools/fixedstring.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text: sign, mantissa digits with the point, then what follows.
struct NumberScan {
    double sign = 1.0;
    double mantissa = 0.0;
    int mantissaDigits = 0;
    int fractionDigits = 0;  // digits after the point
    const char* rest = nullptr;  // the first character after the mantissa
};

NumberScan ScanMantissa(const char* text) {
    NumberScan scan;
    const char* p = text;
    if (*p == '+' || *p == '-') scan.sign = (*p++ == '-') ? -1.0 : 1.0;
    // Digits on both sides of the point go into one whole-number mantissa, and fractionDigits
    // later moves the point back: "12.5" gives mantissa 125 and fractionDigits 1.
    for (; IsDigit(*p); ++p, ++scan.mantissaDigits) scan.mantissa = scan.mantissa * 10.0 + (*p - '0');
    if (*p == '.') {
        ++p;
        for (; IsDigit(*p); ++p, ++scan.mantissaDigits, ++scan.fractionDigits)
            scan.mantissa = scan.mantissa * 10.0 + (*p - '0');
    }
    scan.rest = p;
    return scan;
}

// Reads an exponent after its letter: optional sign and digits only. The value saturates far
// beyond any float so that long digit runs cannot overflow.
bool ScanExponent(const char* p, int* exponent) {
    int sign = 1;
    if (*p == '+' || *p == '-') sign = (*p++ == '-') ? -1 : 1;
    int value = 0;
    for (; *p != '\0'; ++p) {
        if (!IsDigit(*p)) return false;
        if (value < 100000) value = value * 10 + (*p - '0');
    }
    *exponent = sign * value;
    return true;
}

}  // namespace

int NameLength(const char* field) {
    for (int i = 0; i < kFixedNameSize; ++i)
        if (field[i] == '\0') return i;
    return kFixedNameSize;
}

int FindInName(const char* field, const char* pattern, int n) {
    for (int i = 0; i < kFixedNameSize && field[i] != '\0'; ++i) {
        bool match = true;
        for (int j = 0; j < n; ++j) {
            // The window may not run past byte 25. A match that ends at the field's zero needs the
            // pattern's terminator to equal that zero before the break.
            if (i + j >= kFixedNameSize || field[i + j] != pattern[j]) {
                match = false;
                break;
            }
            if (pattern[j] == '\0') break;
        }
        if (match) return i;
    }
    return kFixedNameSize;
}

void InsertIntoName(char* field, const char* text, int position, int n) {
    char result[kFixedNameSize] = {};
    int length = NameLength(field);
    // A full field holds no zero, so NameLength gives 26; clamping to 25 keeps the last byte free
    // for the terminator.
    if (length > kFixedNameLengthMax) length = kFixedNameLengthMax;
    if (position < 0) position = 0;
    if (position > length) position = length;
    int used = position;
    std::memcpy(result, field, static_cast<std::size_t>(position));
    int textLength = text != nullptr ? static_cast<int>(strnlen(text, kFixedNameSize)) : 0;
    if (n > textLength) n = textLength;
    // Example: with a 20-character name, position 5 and a 10-character text, 5 + 10 = 15 are used.
    // The tail loop then fits only 10 of the remaining 15 characters before used reaches 25.
    if (n > kFixedNameLengthMax - used) n = kFixedNameLengthMax - used;
    if (n > 0) {
        std::memcpy(result + used, text, static_cast<std::size_t>(n));
        used += n;
    }
    for (int i = position; i < length && used < kFixedNameLengthMax; ++i) result[used++] = field[i];
    std::memcpy(field, result, kFixedNameSize);
}

void DeleteFromName(char* field, int position, int n) {
    if (position < 0 || position >= kFixedNameSize || n <= 0) return;
    char result[kFixedNameSize] = {};
    std::memcpy(result, field, static_cast<std::size_t>(position));
    // When n reaches past byte 25, nothing after the position is copied and the rest stays zero.
    if (n < kFixedNameSize - position)
        std::memcpy(result + position, field + position + n, static_cast<std::size_t>(kFixedNameSize - position - n));
    std::memcpy(field, result, kFixedNameSize);
}

bool IsNumberText(const char* text) {
    if (text == nullptr) return false;
    NumberScan scan = ScanMantissa(text);
    if (scan.mantissaDigits == 0) return false;
    // A second point, as in "1.2.3", rejects the text, while other trailing characters do not.
    if (*scan.rest == '.') return false;
    if (*scan.rest == 'e' || *scan.rest == 'E') {
        int exponent = 0;
        return ScanExponent(scan.rest + 1, &exponent);
    }
    return true;
}

float ParseNumberText(const char* text) {
    constexpr float kNotANumber = -65535.0f;
    if (text == nullptr) return kNotANumber;
    NumberScan scan = ScanMantissa(text);
    if (scan.mantissaDigits == 0) return kNotANumber;
    int exponent = 0;
    if (*scan.rest == 'e' || *scan.rest == 'E') {
        if (!ScanExponent(scan.rest + 1, &exponent)) return kNotANumber;
    } else if (*scan.rest != '\0') {
        return kNotANumber;
    }
    // A single pow call applies the exponent and the fraction together: "2.5e3" is 25 × 10^(3 − 1)
    // = 2500.
    double value = scan.sign * scan.mantissa * std::pow(10.0, exponent - scan.fractionDigits);
    return static_cast<float>(value);
}

int FormatText(char* buffer, std::size_t capacity, const char* format, ...) {
    if (buffer == nullptr || capacity == 0) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, capacity, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length it would have written. When that reaches the capacity the text
    // was cut, and capacity − 1 characters are stored.
    return n < static_cast<int>(capacity) ? n : static_cast<int>(capacity) - 1;
}
