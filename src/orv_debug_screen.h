// The debug display: seven text sprites of P0 with the device statistics and the use of gMCB and
// of every pool, and the overlay "::DebugScreen" shown with them. F1 asks for a toggle; the next
// update carries it out (debug_display_flags.h holds the two flags).
#pragma once

// The statistics line and the seven sprites, hidden or shown as the flag says.
void CreateDebugScreen();
// Rebuilds the texts while shown; carries out a pending toggle (un-hides or hides the sprites,
// shows or hides "::DebugScreen", which must exist, and casts spell 200). Called once at
// start-up and then every frame by the task "ORV".
void UpdateDebugScreen();
