// A stand-in for the registry functions of the utilities. Keys live in one INI file in the
// user's configuration folder (`RegistryFilePath`), a section per key named
// "<ROOT>\<key path>" (e.g. "[HKEY_CURRENT_USER\Software\Velmora]"), one "name=text" line per
// value. A write into a key that the file holds changes the file; a write into any other key
// creates it as a volatile key, which lives only as long as the process (as a volatile key of
// the registry is lost at the next start of the system).
#pragma once

#include <string>

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Bytes of a value read back, terminator included.
constexpr int kRegistryTextSize = 128;

// The value's text (at most 127 characters) in a shared buffer overwritten by each call; the
// empty text when the key or the value is missing.
const char* ReadRegistryString(RegistryRoot root, const char* key, const char* value);
// Sets a text value; false when a name or the text cannot be stored (line breaks, '=' in the
// value name, ']' in the key) or the file cannot be written.
bool WriteRegistryString(RegistryRoot root, const char* key, const char* value, const char* text);
// Deletes a key with its values: 1 when it existed (volatile or in the file), else 0.
int DeleteRegistryKey(RegistryRoot root, const char* key);

// "<configuration folder>/registry.ini".
std::string RegistryFilePath();
// Forgets every volatile key (as a new process would).
void ClearVolatileRegistryKeys();
