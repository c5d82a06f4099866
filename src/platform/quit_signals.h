// SIGINT, SIGTERM and SIGHUP as a request to quit: Ctrl+C in the terminal, a kill, a closed
// terminal end the game the way Escape does, so a recording is put in place. A second such
// signal, while the game is still quitting, ends the process at once as usual.
#pragma once

namespace tromml::platform {

// Catches the three signals from now on.
void catchQuitSignals();
// True once one of them arrived.
bool quitSignalled();

}  // namespace tromml::platform
