// The command line: what each option sets, that the default is the full-screen game in the
// working directory, and the arguments that are refused with a reason.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tromml::app {
namespace {

// Taking a vector by value lets each test write its arguments as a braced list. The views point at
// string literals, which live as long as the program, so no view can dangle.
bool parse(std::vector<std::string_view> args, Options& options, std::string& error) {
  return parseOptions(args, options, error);
}

// The word after --edit is taken as the level name only when it is not an option itself. With
// --edit --window, editMap stays empty and window is set; with --edit sub/x.lvl --scale 2, the
// name is taken and the scale alone turns the window on.
TEST(Options, EditTakesAnOptionalLevelName) {
  const struct {
    std::vector<std::string_view> args;
    std::string map;
    bool window;
  } cases[] = {
      {{"--edit"}, "", false},
      {{"--edit", "mine.lvl"}, "mine.lvl", false},
      {{"--edit", "--window"}, "", true},
      {{"--window", "--edit", "sub/x.lvl", "--scale", "2"}, "sub/x.lvl", true},
  };
  for (const auto& test : cases) {
    // Fresh options for each case, so a map or window flag from one case cannot make the next one
    // pass.
    Options options;
    std::string error;
    ASSERT_TRUE(parse(test.args, options, error)) << error;
    EXPECT_TRUE(options.edit);
    EXPECT_EQ(options.editMap, test.map);
    EXPECT_EQ(options.window, test.window);
  }
  Options options;
  std::string error;
  // --replay has its value here, so the refusal comes from the combination and not from a missing
  // file name.
  EXPECT_FALSE(parse({"--edit", "--replay", "run.rec"}, options, error));
  EXPECT_EQ(error, "--edit and --replay cannot be used together");
}

TEST(Options, NoArgumentsMeanTheFullScreenGameInTheWorkingDirectory) {
  Options options;
  options.window = true;  // to see that parsing overwrites it
  std::string error;
  ASSERT_TRUE(parse({}, options, error));
  EXPECT_FALSE(options.window);
  EXPECT_EQ(options.scale, 1);
  EXPECT_FALSE(options.help);
  EXPECT_FALSE(options.version);
  EXPECT_EQ(options.dataDir, "");
  EXPECT_EQ(options.recordFile, "");
  EXPECT_EQ(options.replayFile, "");
}

TEST(Options, EachOptionSetsItsField) {
  Options options;
  std::string error;
  // The space in "/opt/game data" shows that an argument is kept whole and not split again. --help
  // and --version do not end the parsing: they only set their flags, and the other fields are
  // filled as well.
  ASSERT_TRUE(parse({"--data", "/opt/game data", "--under", "/usr/share/x", "--scale", "3", "--record", "run.rec",
                     "--help", "--version"},
                    options, error))
      << error;
  EXPECT_TRUE(options.window) << "a scale asks for a window";
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.dataDir, "/opt/game data");
  EXPECT_EQ(options.underDir, "/usr/share/x");
  EXPECT_EQ(options.recordFile, "run.rec");
  EXPECT_TRUE(options.help);
  EXPECT_TRUE(options.version);

  // The same options object is used again on purpose. Every accepted parse starts from the
  // defaults, so "run.rec" as the record file and the scale of 3 from the call above must be gone
  // afterwards.
  ASSERT_TRUE(parse({"--replay", "run.rec", "--window"}, options, error)) << error;
  EXPECT_EQ(options.replayFile, "run.rec");
  EXPECT_EQ(options.recordFile, "");
  EXPECT_TRUE(options.window);
  EXPECT_EQ(options.scale, 1);

  // 8 is the largest scale accepted; the refused arguments below try 9.
  ASSERT_TRUE(parse({"--scale", "8"}, options, error)) << error;
  EXPECT_EQ(options.scale, 8);

  ASSERT_TRUE(parse({"--share", "01_wiese.lvl", "--data", "d"}, options, error)) << error;
  EXPECT_EQ(options.shareMap, "01_wiese.lvl");
  ASSERT_TRUE(parse({"--window", "--play", "https://x.org/#level=AbC"}, options, error)) << error;
  // The link is stored as it was typed, with its # part; parsing does not take the level code out
  // of it.
  EXPECT_EQ(options.playShared, "https://x.org/#level=AbC");
  EXPECT_TRUE(options.window);
  ASSERT_TRUE(parse({"--race", "02_treppe.lvl", "--data", "d"}, options, error)) << error;
  EXPECT_EQ(options.raceMap, "02_treppe.lvl");
  // A shared level's file named alone is played, as a file manager hands it over.
  ASSERT_TRUE(parse({"--data", "p", "--window", "../Die Wiese.tromml"}, options, error)) << error;
  EXPECT_EQ(options.playShared, "../Die Wiese.tromml");
}

// An empty value counts as missing for --data, --record, --play and --under, while for --scale it
// is a bad number and gets the message about the range.
TEST(Options, BadArgumentsAreRefusedWithAReasonAndLeaveTheOptionsAlone) {
  const struct {
    std::vector<std::string_view> args;
    // Only the start of the expected message, so a case may leave out the end of a long one.
    const char* reason;
  } cases[] = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"window"}, "unknown option window"},
      {{"--scale"}, "--scale needs a value"},
      {{"--data"}, "--data needs a value"},
      {{"--data", ""}, "--data needs a value"},
      {{"--record", ""}, "--record needs a value"},
      {{"--window", "--replay"}, "--replay needs a value"},
      {{"--scale", "0"}, "--scale wants a whole number from 1 to 8"},
      {{"--scale", "9"}, "--scale wants a whole number from 1 to 8"},
      {{"--scale", "-2"}, "--scale wants a whole number from 1 to 8"},
      {{"--scale", "2x"}, "--scale wants a whole number from 1 to 8"},
      {{"--scale", ""}, "--scale wants a whole number from 1 to 8"},
      {{"--scale", "99999999999999999999"}, "--scale wants a whole number from 1 to 8"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
      {{"--under", "/usr/share/games/tromml"}, "--under needs --data"},
      {{"--share"}, "--share needs a value"},
      {{"--play", ""}, "--play needs a value"},
      {{"--share", "01.lvl", "--play", "AbC"}, "--share and --play go with none of"},
      {{"--play", "AbC", "--edit"}, "--share and --play go with none of"},
      {{"--replay", "r.rec", "--share", "01.lvl"}, "--share and --play go with none of"},
      {{"--race", "01.lvl", "--play", "AbC"}, "--share and --play go with none of --edit, --replay, --race"},
      {{"--race", "01.lvl", "--edit"}, "--share and --play go with none of --edit, --replay, --race"},
      {{"--race"}, "--race needs a value"},
      {{"--data", "a", "--under", ""}, "--under needs a value"},
      // Two shared levels, however they are named (the launcher hands files on as they come).
      {{"--data", "p", "wiese.tromml", "bach.tromml"}, "only one level can be played at a time (wiese.tromml and"},
      {{"--play", "AbC", "--play", "DeF"}, "only one level can be played at a time (AbC and DeF)"},
      {{"--play", "AbC", "wiese.tromml"}, "only one level can be played at a time"},
      {{"wiese.tromml", "--play", "AbC"}, "only one level can be played at a time"},
      {{"-x.tromml"}, "unknown option -x.tromml"},
      {{"wiese.txt"}, "unknown option wiese.txt"},
  };
  for (const auto& c : cases) {
    Options options;
    // A marker that a refused parse must not overwrite. The case --data a --under "" shows why: a
    // valid directory is read before the error turns up, and fields set while reading would leave
    // "a" here.
    options.dataDir = "untouched";
    std::string error;
    EXPECT_FALSE(parse(c.args, options, error)) << c.reason;
    // Cuts the message to the length of the expected start: "--share and --play go with none of"
    // compares 34 characters. A shorter or empty message is not cut and simply fails to match.
    EXPECT_EQ(error.substr(0, std::string(c.reason).size()), c.reason);
    EXPECT_EQ(options.dataDir, "untouched") << c.reason;
  }
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = usageText();
  // Options that take a value are looked up together with their placeholder, so changing N or DIR
  // in the help text fails here too. Alt+Enter is a key, not an argument.
  for (const char* option : {"--window", "--scale N", "--data DIR", "--under DIR", "--record FILE", "--replay FILE",
                             "--edit [MAP]", "--share MAP", "--play WHAT", "--version", "--help", "Alt+Enter"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // Compared whole, so the line break at the end is part of what is expected.
  EXPECT_EQ(versionText(), "Tromml 1.0\n");
}

}  // namespace
}  // namespace tromml::app
