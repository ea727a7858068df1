/*
 * Runs an object's script label at once on the current game run, and checks a property asked by a
 * script against the object's single property.
 */
#include "task/game/objfield/field_label_run.h"

#include <cstring>

#include "platform/debug_output.h"
#include "task/game/task_field.h"
#include "task/game/task_scripttalk.h"

Handle RunFieldLabelNow(const char* label) {
    if (s_pCurrentGameRun == nullptr || label == nullptr) return Handle();
    // Talk flag 0; RunNow then moves the new talk so that it runs from the next frame pass without
    // waiting its turn.
    const Handle hTalk = StartScriptTalk(label, s_pCurrentGameRun, 0);
    ScriptTalk::RunNow(hTalk);
    return hTalk;
}

bool IsFieldProperty(const char* object, const char* asked, const char* property) {
    if (asked != nullptr && property != nullptr && std::strcmp(asked, property) == 0) return true;
    // Null names print as empty strings, so the format never receives a null pointer.
    DebugPrintf("IS(%s,%s): %s has no property \"%s\"\n", object != nullptr ? object : "",
                asked != nullptr ? asked : "", object != nullptr ? object : "", asked != nullptr ? asked : "");
    return false;
}
