// The command line of the game. Every option is optional: without any, the game runs full
// screen on the desktop with its data in the working directory.
//
// main() parses the arguments with parseOptions and acts on the result (help, version,
// the data folder, the display, recording and replay).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tromml::app {

inline constexpr int kMaxWindowScale = 8;

struct Options {
  bool window = false;  // a window instead of the full screen
  int scale = 1;        // the window's size in multiples of 1024 x 768
  bool help = false;
  bool version = false;
  std::string dataDir;     // the folder to start in; empty: the working directory
  std::string underDir;    // the data under dataDir (the installed game's); empty: none
  std::string recordFile;  // where to record the input; empty: no recording
  std::string replayFile;  // the recording to play back; empty: play
  bool edit = false;       // start in the level editor
  std::string editMap;     // the level to edit; empty: the editor's chooser
  std::string shareMap;    // print the share code of this level and quit; empty: play
  std::string playShared;  // a share code, a link holding one or a file holding either
  std::string raceMap;     // race this level of the data folder; empty: no race
};

// Reads the arguments after the program name. False with a one-line reason in error when
// an option is unknown, lacks its value, has a bad value, or clashes with another.
bool parseOptions(std::span<const std::string_view> args, Options& options, std::string& error);

// The text --help prints.
std::string usageText();
// The text --version prints.
std::string versionText();

}  // namespace tromml::app
