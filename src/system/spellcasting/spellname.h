// The 25-character name routines: spell fields, tasks and objects all compare and copy their
// names with these two, so a name is significant only up to its 25th character.
#pragma once

// Characters of a name that count; a field of exactly this many holds no terminator.
constexpr int SPELLNAME_MAX = 25;

// True when the two names agree character by character up to the first terminator, or on all 25
// characters when neither ends sooner.
bool SpellNameEquals(const char* field, const char* name);
// Copies up to 25 characters into the field, stopping after the terminator is copied; the bytes
// after it are left as they are. A null name copies nothing.
void CopySpellName(char* field, const char* name);
