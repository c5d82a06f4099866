// What the browser page hears from the game beyond its picture and sound: that a game ended
// (with its exit code and the file its recording was written to, or "" without one), and
// what a replay of a recording printed. The page's script (web/page.js) shows both.
// Called by the browser's main() (app/main_web.cpp).
#pragma once

#include <string>

namespace tromml::platform {

void tellPageGameEnded(int exitCode, const std::string& recording);
void tellPageReplayDone(int exitCode, const std::string& summary, const std::string& errors);

}  // namespace tromml::platform
