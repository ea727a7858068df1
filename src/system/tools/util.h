// General utilities over the platform layer: the input method, folders and files, text
// conversion and a few text helpers. Functions returning `const char*` return a shared text
// buffer that the next such call overwrites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class InputDevice;

// Bytes of the shared text buffers: any host path and its terminator fit.
constexpr std::size_t kUtilTextSize = 4096;

// Switches the input method (text composition) off for the game window, so key presses reach
// the game and no composition window is shown. Start-up calls it once, with the installed
// platform's input device.
void ImeOff(InputDevice& input);

// The current folder without a trailing `/` (the root gives the empty text, as a drive root
// gives its bare drive name).
const char* CurrentFolder();
// Converts a UTF-8 text into wide text (one `wchar_t` per code point), terminator included,
// cut to fit the capacity (in characters); invalid bytes become U+FFFD. Returns the characters
// written with the terminator, 0 when the capacity is 0.
int AnsiToWide(const char* text, wchar_t* wide, int capacity);
// The same with the destination first.
int AnsiToWide(wchar_t* wide, int capacity, const char* text);

// Splits the text at blanks and slashes and calls the callback with a running index (0, 1, ...)
// and each token; an empty text or one without tokens calls nothing.
void ForEachToken(const char* text, const std::function<void(int index, const char* token)>& callback);
// A copy of the text (cut to the buffer) with every `from` replaced by `to`, in the second
// shared buffer.
const char* ReplaceChar(const char* text, char from, char to);
const char* BlanksToQuestionMarks(const char* text);
const char* QuestionMarksToBlanks(const char* text);
// A decimal number as the C library reads it (leading blanks, a sign, digits; whatever follows
// is ignored; no digits and a null text give 0), held to the 32-bit range instead of overflowing.
std::int32_t ClampedDecimal(const char* text);
// Appends `/` to the path unless it is empty or ends in `/` or `\`, then the name; false (path
// unchanged) when the result would not fit the capacity.
bool JoinPath(char* path, std::size_t capacity, const char* name);

bool CreateFolder(const char* path);
// Removes an empty folder.
bool RemoveFolder(const char* path);
// Copies a file, overwriting an existing target.
bool CopyFileOver(const char* from, const char* to);
bool DeleteFileAt(const char* path);
// 1 when at least one file matches the pattern (`*` and `?`, letter case ignored), else 0.
int FileExists(const char* pattern);
// A search shared by the find functions: the first match's name (without folder) or null,
// the next one or null, the end of the search, and whether the last match is a folder.
const char* FindFirst(const char* pattern);
const char* FindNext();
void FindEnd();
bool IsFoundFolder();
// True when the path exists and is a folder.
bool IsFolder(const char* path);
bool SetCurrentFolder(const char* path);
// The folder of the program's file, without its last `/`.
const char* ModuleFolder();
// Bytes free (for this user) and in all on the file system of the path; 0 when the query fails.
std::uint64_t DiskFreeBytes(const char* root);
std::uint64_t DiskTotalBytes(const char* root);
// A value of an INI file (at most 260 characters); the empty text when missing.
const char* ReadIniString(const char* section, const char* key, const char* file);
