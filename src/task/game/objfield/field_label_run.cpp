#include "task/game/objfield/field_label_run.h"

#include <cstring>

#include "platform/debug_output.h"
#include "task/game/task_field.h"
#include "task/game/task_scripttalk.h"

Handle RunFieldLabelNow(const char* label) {
    if (s_pCurrentGameRun == nullptr || label == nullptr) return Handle();
    const Handle hTalk = StartScriptTalk(label, s_pCurrentGameRun, 0);
    ScriptTalk::RunNow(hTalk);
    return hTalk;
}

int AnswerFieldProperty(const char* object, const char* asked, const char* property, int value) {
    if (asked != nullptr && std::strcmp(asked, property) == 0) return value;
    return AnswerNoFieldProperty(object, asked);
}

int AnswerNoFieldProperty(const char* object, const char* asked) {
    DebugPrintf("IS(%s,%s): %s has no property \"%s\"; 0\n", object != nullptr ? object : "",
                asked != nullptr ? asked : "", object != nullptr ? object : "", asked != nullptr ? asked : "");
    return 0;
}
