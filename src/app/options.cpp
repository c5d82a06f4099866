/*
 * Turns the command line into an Options in one pass from left to right, then tests whether the
 * options fit together. Options with a text value are looked up in a table that names the field to
 * fill; the others are matched one by one. An empty text field means that the option was not
 * given, and both the test for a second level and the final clash test rely on this. The first
 * problem ends the parse with a message.
 */
#include "app/options.h"

#include <charconv>

namespace tromml::app {

namespace {

// Writes scale only on success. The whole text must be digits: for "2x" from_chars stops at the x,
// so end is not the end of the text and the value is refused, as is a number too large for an int.
bool parseScale(std::string_view text, int& scale) {
  int value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return false;
  if (value < 1 || value > kMaxWindowScale) return false;
  scale = value;
  return true;
}

// The options whose value is a text kept as given (--scale has its own check).
struct TextOption {
  std::string_view name;
  // A pointer to the member of Options to fill, so a new text option needs only a field and a row
  // in the table.
  std::string Options::*field;
};
constexpr TextOption kTextOptions[] = {
    {"--data", &Options::dataDir},      {"--under", &Options::underDir}, {"--record", &Options::recordFile},
    {"--replay", &Options::replayFile}, {"--share", &Options::shareMap}, {"--play", &Options::playShared},
    {"--race", &Options::raceMap},
};

const TextOption* textOption(std::string_view arg) {
  for (const TextOption& option : kTextOptions) {
    if (option.name == arg) return &option;
  }
  return nullptr;
}

// A name of a shared level's file, as a file manager hands one over.
bool isSharedLevelFile(std::string_view arg) { return !arg.starts_with('-') && arg.ends_with(".tromml"); }

// The shared level to play; false, with the reason, when one was named already.
bool takeLevelToPlay(std::string_view what, Options& parsed, std::string& error) {
  // Both --play and a file named alone come here, so "--play a.tromml b.tromml" is refused at the
  // second name instead of replacing the first.
  if (!parsed.playShared.empty()) {
    error = "only one level can be played at a time (" + parsed.playShared + " and " + std::string(what) + ")";
    return false;
  }
  parsed.playShared = what;
  return true;
}

// Why options that each parsed cannot go together; "" when they can.
std::string clashOf(const Options& parsed) {
  if (!parsed.underDir.empty() && parsed.dataDir.empty()) return "--under needs --data";
  if (parsed.edit && !parsed.replayFile.empty()) return "--edit and --replay cannot be used together";
  // Counts the options that each choose what the program does: "--share a --race b" gives 2 and is
  // refused. --record is left out of the count because it may accompany some of them; its one
  // clash is tested below.
  const int ways = int{parsed.edit} + int{!parsed.replayFile.empty()} + int{!parsed.shareMap.empty()} +
                   int{!parsed.playShared.empty()} + int{!parsed.raceMap.empty()};
  if (ways > 1) return "--share and --play go with none of --edit, --replay, --race or each other";
  if (!parsed.recordFile.empty() && !parsed.replayFile.empty()) return "--record and --replay cannot be used together";
  return "";
}

}  // namespace

bool parseOptions(std::span<const std::string_view> args, Options& options, std::string& error) {
  // Filled in place of the caller's options, which stay untouched when the parse fails.
  Options parsed;
  bool scaleGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const TextOption* text = textOption(arg);
    const bool takesValue = text != nullptr || arg == "--scale";
    // An empty text is refused here because it would later look like an option not given; an empty
    // --scale value is left to parseScale. The value may begin with a dash, which lets "--play -"
    // through.
    if (takesValue && (i + 1 >= args.size() || (text != nullptr && args[i + 1].empty()))) {
      error = std::string(arg) + " needs a value";
      return false;
    }
    if (text != nullptr && text->field == &Options::playShared) {
      if (!takeLevelToPlay(args[++i], parsed, error)) return false;
    } else if (text != nullptr) {
      // Given twice, such an option keeps its last value.
      parsed.*(text->field) = args[++i];
    } else if (arg == "--window") {
      parsed.window = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (arg == "--scale") {
      if (!parseScale(args[++i], parsed.scale)) {
        error = "--scale wants a whole number from 1 to " + std::to_string(kMaxWindowScale);
        return false;
      }
      scaleGiven = true;
    } else if (arg == "--edit") {
      // The next argument is taken as the level unless it starts with "--", so "--edit --window"
      // names none, while a .tromml name right after --edit becomes editMap and not a level to
      // play.
      parsed.edit = true;
      // The level's name is optional: without it the editor offers a choice.
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) parsed.editMap = args[++i];
    } else if (isSharedLevelFile(arg)) {
      // A shared level's file named alone, as the desktop opens one: played as --play plays it.
      if (!takeLevelToPlay(arg, parsed, error)) return false;
    } else {
      error = "unknown option " + std::string(arg) + " (try --help)";
      return false;
    }
  }
  if (scaleGiven) parsed.window = true;  // a scale only means something for a window
  // Tested after the loop so that the order of the arguments does not matter: --under may come
  // before its --data.
  error = clashOf(parsed);
  if (!error.empty()) return false;
  options = parsed;
  return true;
}

// The scale's range is written out in this text, while parseScale tests kMaxWindowScale, so the
// two must be changed together.
std::string usageText() {
  return "Usage: tromml [options]\n"
         "Starts the game full screen, with its data in the working directory.\n"
         "\n"
         "  --window         play in a 1024 x 768 window (Alt+Enter switches at any time)\n"
         "  --scale N        play in a window N times as large (1 to 8)\n"
         "  --data DIR       start in DIR, the folder holding gui.style and data/\n"
         "  --under DIR      read the data files DIR has and the --data folder lacks from DIR;\n"
         "                   new files are still made in the --data folder only, and\n"
         "                   none at all when DIR is the --data folder itself\n"
         "  --record FILE    write every tick and input the game reads to FILE\n"
         "  --replay FILE    play FILE back without a window (with --window: in one)\n"
         "                   and print the state the game ends in\n"
         "  --edit [MAP]     open the level editor on the level MAP below data/levels/\n"
         "                   (a new level when there is none); without MAP, choose one\n"
         "  --share MAP      print the share code of the level MAP below data/levels/\n"
         "  --play WHAT      play one shared level: WHAT is a share code, a link holding one\n"
         "                   (...#level=CODE), a file holding either, or - to read it\n"
         "                   from standard input; a file NAME.tromml alone plays it too;\n"
         "                   a challenge's code is raced against its run's ghost\n"
         "  --race MAP       race the level MAP below data/levels/ against your best run\n"
         "  --version        print the version and quit\n"
         "  --help           print this text and quit\n";
}

std::string versionText() { return "Tromml 1.0\n"; }

}  // namespace tromml::app
