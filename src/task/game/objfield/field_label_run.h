// What objects with a script side share: their label run at once on the current game run
// (`StartScriptTalk` and `ScriptTalk::RunNow`), and their answer to a property a script asks with
// "IS(" name "," property ")".
//
//   RunFieldLabelNow(FieldLabelIn(buffer, w.name));
//   return AnswerFieldProperty(w.name, MsgQueryString.FromParam(message), "open", w.open);
#pragma once

#include "typesafeprocess/p_system/handle.h"

// Starts the label as a talk of the current run and moves it to run from the next frame pass on;
// the talk's handle; nothing (a null handle) without a current run.
Handle RunFieldLabelNow(const char* label);

// The value for the one property the object has; any other property (a typo in a script's
// "IS(") is reported with the object's name and the property and answered 0.
int AnswerFieldProperty(const char* object, const char* asked, const char* property, int value);
// For objects without properties: every query is reported so and answered 0.
int AnswerNoFieldProperty(const char* object, const char* asked);
