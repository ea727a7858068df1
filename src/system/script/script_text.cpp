#include "system/script/script_text.h"

#include <cstring>

void ClearScriptText(ScriptText& text) {
    std::memset(text.text, 0, sizeof text.text);
    std::memset(text.name, 0, sizeof text.name);
}
