// Walks the command lines of one label without running them.
#pragma once

#include "system/script/scriptcore.h"

class ScriptLabelReader : public ScriptCore {
public:
    // Attaches the text, finds the label and reads its first command; a missing label or a text
    // that ends before any command stops.
    const ScriptCommandRecord& Begin(const ScriptText& text, const char* label);
    // The next command of the label, or null at "@END"; a text that ends first stops.
    const ScriptCommandRecord* Next();

private:
    ScriptCommandRecord command_{};
};
