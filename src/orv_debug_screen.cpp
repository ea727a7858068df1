#include "orv_debug_screen.h"


void CreateDebugScreen() {}

void UpdateDebugScreen() {}
