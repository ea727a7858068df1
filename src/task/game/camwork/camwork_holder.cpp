/*
 * Holds the one keep-view work; each steered-work active query here answers 0 and the reset does
 * nothing.
 */
#include "task/game/camwork/camwork_holder.h"

namespace {
HolderCameraWork g_holderWork;
}  // namespace

HolderCameraWork& GetHolderCameraWork() { return g_holderWork; }

int IsLookWorkActive() { return 0; }
int IsTelescopeWorkActive() { return 0; }
int IsControlWorkActive() { return 0; }
void ResetHolderCameraWorks() {}
