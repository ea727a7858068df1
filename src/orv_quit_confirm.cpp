#include "orv_quit_confirm.h"

#include "runflags.h"

void StartQuitConfirm() { ClearQuitFlags(); }

void ConfirmQuit() {}

Param QuitConfirmIdle(Handle) { return 0; }
Param QuitConfirmAsk(Handle) { return 0; }
Param QuitConfirmEnd(Handle) { return 0; }
