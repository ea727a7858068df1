// What objects with a script side share: their label run at once on the current game run
// (`StartScriptTalk` and `ScriptTalk::RunNow`), and the check of a property a script asks with
// "IS(" name "," property ")". A property the object does not have is an error of the script's
// author, and the object stops with "0" in its own source file, as the script engine stops on
// other authoring errors:
//
//   RunFieldLabelNow(FieldLabelIn(buffer, w.name));
//   if (!IsFieldProperty(w.name, MsgQueryString.FromParam(message), "open")) VM_STOP("0");
//   return w.open;
#pragma once

#include "typesafeprocess/p_system/handle.h"

// Starts the label as a talk of the current run and moves it to run from the next frame pass on;
// the talk's handle; nothing (a null handle) without a current run.
Handle RunFieldLabelNow(const char* label);

// True when the asked property is the object's one property (null: an object without any);
// otherwise false after a line on the debug output naming the object and the property, which the
// stop that follows leaves standing above its own report.
bool IsFieldProperty(const char* object, const char* asked, const char* property);
