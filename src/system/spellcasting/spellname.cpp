/*
 * Compares and copies names over at most SPELLNAME_MAX characters; both loops stop at the first
 * terminator, so bytes after it never count.
 */
#include "system/spellcasting/spellname.h"

bool SpellNameEquals(const char* field, const char* name) {
    for (int i = 0; i < SPELLNAME_MAX; ++i) {
        if (field[i] != name[i]) return false;
        if (field[i] == '\0') return true;
    }
    return true;
}

void CopySpellName(char* field, const char* name) {
    if (name == nullptr) return;
    for (int i = 0; i < SPELLNAME_MAX; ++i) {
        field[i] = name[i];
        if (name[i] == '\0') return;
    }
}
