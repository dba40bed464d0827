#pragma once

namespace dh {

// Ctrl-C (SIGINT) and SIGTERM asking the program to end: once caught, the loops finish
// their frame, flush what they save and return, as closing the window does, instead of
// the process dying with unsaved preferences.
void CatchStopSignals();
// True once a stop signal has arrived.
bool StopRequested();
// The signal that arrived, 0 when none did.
int StopSignal();

} // namespace dh
