/*
 * Kills the working task only while its handle is still live, and clears the handle in either
 * case.
 */
#include "task/game/objfield/field_two_task.h"

void KillFieldWorkingTask(Handle& hWorking) {
    if (PG::EnableTaskHandle(hWorking)) PG::KillTask(hWorking);
    hWorking = Handle();
}
