/*
 * Loads a script-text resource through the script loader; the control block goes unused.
 */
#include "system/resource/script_resource.h"

int ScriptTextKind::Load(ScriptText& text, const char* path, MCB& mcb) { return LoadScriptFile(text, path); }
