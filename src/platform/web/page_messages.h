// What the browser page hears from the game beyond its picture and sound: that a game ended
// (with its exit code and the file its recording was written to, or "" without one), and
// what a replay of a recording printed, and why the level of its link was refused. The
// page's script (web/page.js) shows them. The game asks the page for its link's fragment.
// Called by the browser's main() (app/main_web.cpp).
#pragma once

#include <string>

namespace tromml::platform {

void tellPageGameEnded(int exitCode, const std::string& recording);
void tellPageReplayDone(int exitCode, const std::string& summary, const std::string& errors);
// That the level of the page's link (#level=CODE) was refused, and why.
void tellPageSharedLevelRefused(const std::string& reason);
// The fragment of the page's address ("#level=CODE"), "" when it has none.
std::string pageFragment();

}  // namespace tromml::platform
