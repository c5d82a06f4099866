// What the browser page hears from the game beyond its picture and sound: that a game or the
// editor ended (with its exit code and the file its recording was written to, or "" without
// one), what a replay of a recording printed, why the level of its link or of a file the
// player opened was refused, why the run of its link's challenge was refused, and a level to
// download. The page's scripts (web/page.js, web/race.js) show them. The game asks the page
// for its link's fragment.
// Called by the browser's main() (app/main_web.cpp).
#pragma once

#include <string>

namespace tromml::platform {

void tellPageGameEnded(int exitCode, const std::string& recording, bool editor);
void tellPageReplayDone(int exitCode, const std::string& summary, const std::string& errors);
// That the level of the page's link (#level=CODE), or of a file the player opened, was
// refused, and why.
void tellPageSharedLevelRefused(const std::string& reason, bool fromFile);
// That the run of the page's link's challenge was refused, and why: its level is played alone.
void tellPageRaceRefused(const std::string& reason);
// A level file for the page to download: its name and content, or "" and why there is none.
void tellPageLevelFile(const std::string& name, const std::string& content, const std::string& reason);
// The fragment of the page's address ("#level=CODE"), "" when it has none.
std::string pageFragment();

}  // namespace tromml::platform
