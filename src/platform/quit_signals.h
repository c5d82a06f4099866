// SIGINT, SIGTERM and SIGHUP as a request to quit: Ctrl+C in the terminal, a kill, a closed
// terminal end the game the way Escape does, so a recording is put in place. A second such
// signal, while the game is still quitting, ends the process at once as usual.
#pragma once

namespace tromml::platform {

// Catches the three signals from now on.
void catchQuitSignals();
// True once one of them arrived, or the game was asked to quit.
bool quitSignalled();
// A request to quit as these signals make one, from the browser page (which has no signals:
// its buttons that start something else end the game being played), and its end once that
// game has quit.
void askToQuit();
void forgetQuitRequest();

}  // namespace tromml::platform
