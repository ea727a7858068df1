// The system's own resident tasks "ORVPREV" and "ORV": message-only tasks of P0 registered with
// the P0 service for the whole run, owning the commands and variables of the global script.
//   "ORVPREV"  priority 14, made before the window: "@PREV", "@OFLG"nn, "@OVAR"nn and the
//              variables OFLGnn and OVARnn.
//   "ORV"      priority 1, made after the device: "@PROPERTY", "@RES", "@SENDMSG", "@INPUTMAP",
//              "@FONT", "@FPS", "@FFB", "@FOG", "@SCREEN" and the variables RNDn, IS(task,text)
//              and PROPERTY?name; its frame updates the debug display.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

Handle CreateOrvPrevTask();
Handle CreateOrvTask();

Param OrvPrevTaskProc(Handle self);
Param OrvTaskProc(Handle self);
