// Operations on the fixed name fields of tasks and objects (26 bytes: up to 25 characters and a
// terminating zero), and the number-text helpers.
#pragma once

#include <cstddef>

constexpr int kFixedNameSize = 26;
constexpr int kFixedNameLengthMax = kFixedNameSize - 1;

// Every `field` below is a 26-byte name field.

// The index of the first zero within the 26 bytes, else 26.
int NameLength(const char* field);
// The first index below 26 (stopping at the field's zero) where the field continues with the
// first n characters of the pattern (a shorter pattern must end there too), else 26.
int FindInName(const char* field, const char* pattern, int n);
// The first `position` characters of the field (position cut to its length), then n characters
// of the text (cut so that the name stays within 25), then the rest of the field (cut at 25 in
// all); written back as 26 bytes, zero-filled.
void InsertIntoName(char* field, const char* text, int position, int n);
// Removes n characters at a position: nothing when the position is outside 0..25 or n is not
// positive; else the field keeps its first `position` characters followed by those from
// position + n to the end of the 26 bytes, zero-filled.
void DeleteFromName(char* field, int position, int n);

// True for an optional sign, digits, an optional point with digits and an optional exponent
// (E or e, optional sign, digits) when at least one mantissa digit is present. A mantissa followed
// by any character other than a point or an exponent letter still counts; any non-digit in the
// exponent does not.
bool IsNumberText(const char* text);
// The same syntax evaluated as sign × mantissa × 10^exponent; -65535.0 when there is no mantissa
// digit, when a character other than the exponent letter follows the mantissa, or when a
// non-digit is in the exponent.
float ParseNumberText(const char* text);
// printf into a buffer of the given capacity (always terminated); the length written.
int FormatText(char* buffer, std::size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
