// The editor's chooser on the headless device: every level of a long list can be opened,
// a page at a time, turned by "<" and ">" or by the keys that turn the editor's screens;
// the entries of the list that name no level are not offered, and the program refuses to
// open such a name (--edit, or a recording of one) with one line on stderr.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay.h"
#include "editor/chooser.h"
#include "platform/device/input_recording.h"
#include "support/child_process.h"
#include "support/headless_game.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

// A file that cannot be opened reads as an empty string, so comparing the result with a non-empty
// text also proves that the file is still there.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level list of `count` levels "l<n>.lvl", titled "Level <n>", with `extra` groups after.
std::string listOf(int count, const std::string& extra = "") {
  // For a count of 2 the text is a [general] group with "levels = 2", then group [1] with l1.lvl
  // and "Level 1", then group [2] with l2.lvl and "Level 2". The groups count from 1.
  std::string list = "[general]\nlevels = " + std::to_string(count) + "\n";
  for (int n = 1; n <= count; ++n) {
    list +=
        "[" + std::to_string(n) + "]\nmap = l" + std::to_string(n) + ".lvl\ndesc = Level " + std::to_string(n) + "\n";
  }
  return list + extra;
}

// The game started on a given level list with no map named, so that it opens in the chooser. The
// list has to be written before the driver starts. A constructor cannot use gtest's ASSERT macros,
// so the result of the start is kept in `started` for each test to check first.
struct Chooser : testing::HeadlessGame {
  explicit Chooser(const std::string& list) {
    dir.write("data/levels/levellist.txt", list);
    started = driver.start(true);
  }
  // Gives a copy, which stays valid when turning the page changes the toolkit's widgets. An empty
  // result means that no such widget is on the screen, which tests also use to check for absence.
  std::optional<gui::Widget> widget(const std::string& id) {
    for (const gui::Widget& one : state.toolkit.widgets) {
      if (one.id == id) return one;
    }
    return std::nullopt;
  }
  // The titles of the levels' buttons shown, in order.
  std::vector<std::string> shown() {
    std::vector<std::string> titles;
    for (const gui::Widget& one : state.toolkit.widgets) {
      // The button for a new level is left out by its id, so that it never counts as a level.
      if (one.id.starts_with(editor::kChooseIdPrefix) && one.id != editor::kChooseNewId) titles.push_back(one.text);
    }
    return titles;
  }
  void click(const std::string& id) {
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its next
    // statements still run.
    const std::optional<gui::Widget> target = widget(id);
    ASSERT_TRUE(target) << id;
    // Motions are relative. The first one drives the pointer into the top left corner, so the
    // second one lands on the widget's middle: a widget at x 300 and 100 wide is hit at 350.
    device.pushMouseMotion(-5000, -5000);
    device.pushMouseMotion(target->x + target->width / 2, target->y + target->height / 2);
    frames(1);
    // Press and release each get a frame of their own, so the game sees the button down before it
    // sees it up.
    device.pushMouseButton(1, true);
    frames(1);
    device.pushMouseButton(1, false);
    frames(1);
  }
  bool started = false;
};

TEST(EditorChooser, EveryLevelOfALongListIsOffered_APageAtATime) {
  Chooser chooser(listOf(40));
  ASSERT_TRUE(chooser.started);
  // The numbers below rest on 18 rows a page: 40 levels make pages of 18, 18 and 4, which start at
  // levels 1, 19 and 37.
  ASSERT_EQ(editor::kChooserRows, 18u);
  std::vector<std::string> page = chooser.shown();
  ASSERT_EQ(page.size(), 18u);
  EXPECT_EQ(page.front(), "Level 1");
  EXPECT_EQ(page.back(), "Level 18");
  ASSERT_TRUE(chooser.widget(editor::kPageLabelId));
  EXPECT_EQ(chooser.widget(editor::kPageLabelId)->text, "Seite 1 von 3");
  // Kept from a full page, to compare with the last page, which has only 4 rows.
  const int bottomRow = chooser.widget(editor::kNextPageId)->y;
  EXPECT_EQ(chooser.widget(editor::kChooseNewId)->y, bottomRow);

  chooser.tap(key::PageUp);  // nothing before the first page
  EXPECT_EQ(chooser.shown().front(), "Level 1");
  chooser.click(editor::kNextPageId);
  EXPECT_EQ(chooser.shown().front(), "Level 19");
  chooser.tap(key::PageDown);
  page = chooser.shown();
  EXPECT_EQ(page, (std::vector<std::string>{"Level 37", "Level 38", "Level 39", "Level 40"}));
  EXPECT_EQ(chooser.widget(editor::kPageLabelId)->text, "Seite 3 von 3");
  EXPECT_EQ(chooser.widget(editor::kNextPageId)->y, bottomRow) << "the page's buttons stay where they were";
  chooser.tap(key::Right);  // nothing after the last page
  EXPECT_EQ(chooser.shown().front(), "Level 37");
  chooser.tap(key::Left);
  EXPECT_EQ(chooser.shown().front(), "Level 19");
  chooser.click(editor::kPreviousPageId);
  EXPECT_EQ(chooser.shown().front(), "Level 1");

  chooser.tap(key::PageDown);
  // The number in a button's id counts through all pages from 1, not the rows of one page: 24 is
  // the sixth row of the second page (24 - 18).
  chooser.click(std::string(editor::kChooseIdPrefix) + "24");
  ASSERT_TRUE(editor::levelOpen(chooser.state.editor));
  EXPECT_EQ(chooser.state.editor.document.map, "l24.lvl");
  EXPECT_EQ(chooser.state.editor.document.title, "Level 24");
}

TEST(EditorChooser, AListThatFitsOnOnePage_HasNoPages) {
  // Exactly one full page, the longest list that needs no page buttons; one more level would start
  // a second page.
  Chooser chooser(listOf(18));
  ASSERT_TRUE(chooser.started);
  EXPECT_EQ(chooser.shown().size(), 18u);
  EXPECT_FALSE(chooser.widget(editor::kNextPageId));
  EXPECT_FALSE(chooser.widget(editor::kPageLabelId));
  // The rows start at 80 and lie 34 apart, so 18 of them end at 692, and the button follows 10
  // below, at 702.
  EXPECT_EQ(chooser.widget(editor::kChooseNewId)->y, 80 + 18 * 34 + 10);
  chooser.tap(key::PageDown);
  EXPECT_EQ(chooser.shown().front(), "Level 1");
}

TEST(EditorChooser, EntriesThatNameNoLevel_AreNotOffered_AndStderrSaysWhich) {
  ::testing::internal::CaptureStderr();
  // Only entries 2 and 5 name levels. The messages come while the game starts, so capturing begins
  // before this construction.
  Chooser chooser(
      "[general]\nlevels = 5\n[1]\nmap = levellist.txt\ndesc = Liste\n[2]\nmap = a.lvl\ndesc = A\n"
      "[3]\nmap = a.lvl.recovery\ndesc = Kopie\n[4]\nmap = ../ressources.txt\n[5]\nmap = b.lvl\ndesc = B\n");
  // Capturing ends before the first ASSERT, which could otherwise leave the test with stderr still
  // captured.
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(chooser.started);
  EXPECT_EQ(chooser.shown(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(
      said,
      "tromml: level 1 of the level list is not offered in the editor: levellist.txt: the level list, not a level\n"
      "tromml: level 3 of the level list is not offered in the editor: a.lvl.recovery: the kept edits of a level, "
      "not a level (opening the level offers them)\n"
      "tromml: level 4 of the level list is not offered in the editor: ../ressources.txt: the resource list's "
      "name, not a level's\n");
  // Ids number the levels offered, while the messages above number the list's entries: b.lvl is
  // entry 5 of the list but the second one offered.
  chooser.click(std::string(editor::kChooseIdPrefix) + "2");
  EXPECT_EQ(chooser.state.editor.document.map, "b.lvl");
}

// The program refuses the names with one line and exit code 2, before anything is made.
TEST(EditorChooser, TheProgramRefusesToEditWhatIsNoLevel) {
  // Apart from levellist.txt, none of these files is made in the test's folder, so the refusal has
  // to come from the name alone.
  const struct {
    const char* map;
    const char* said;
  } cases[] = {
      {"levellist.txt", "tromml: --edit: levellist.txt: the level list, not a level\n"},
      {"../ressources.txt", "tromml: --edit: ../ressources.txt: the resource list's name, not a level's\n"},
      {"01_wiese.lvl.recovery",
       "tromml: --edit: 01_wiese.lvl.recovery: the kept edits of a level, not a level (opening the level offers "
       "them)\n"},
      {".01_wiese.lvl.abcdefgh.new",
       "tromml: --edit: .01_wiese.lvl.abcdefgh.new: a temporary or hidden file's name, not a level's\n"},
      {"notizen.txt", "tromml: --edit: notizen.txt: not a level's name (a level's file ends in .lvl)\n"},
  };
  const testing::WorkingDir dir;
  const std::string list = listOf(2);
  dir.write("data/levels/levellist.txt", list);
  for (const auto& one : cases) {
    const testing::ChildResult run = testing::runInChild(
        [&] {
          const int nowhere = ::open("/dev/null", O_WRONLY);
          ::dup2(nowhere, STDOUT_FILENO);
          ::execl(TROMML_BINARY, TROMML_BINARY, "--data", dir.path().c_str(), "--edit", one.map, nullptr);
          // Reached only when execl fails; the check for exit code 2 then fails too.
          return 127;
        },
        std::uint64_t{1} << 32, std::chrono::seconds(60));
    EXPECT_EQ(run.exitCode, 2) << one.map;
    EXPECT_EQ(run.errors, one.said);
    EXPECT_EQ(contents(dir.path() / "data/levels/levellist.txt"), list) << one.map;
    // The level list is the single entry in the folder, so a count of 1 shows that no level,
    // recovery or temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "data/levels"), fs::directory_iterator()), 1)
        << one.map << ": nothing made";
  }
}

// A recording that edited such a name (a hand-made or foreign one) is refused as well.
TEST(EditorChooser, ARecordingThatEditsWhatIsNoLevel_IsRefused) {
  const testing::WorkingDir dir;
  fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
  const std::string list = contents(dir.path() / "data/levels/levellist.txt");
  {
    // The enclosing block closes the stream, so the whole recording is on disk before runReplay
    // opens it.
    std::ofstream out(dir.path() / "edit.rec", std::ios::binary);
    platform::InputRecordWriter writer(out, platform::RecordedSession{true, "levellist.txt", ""});
    writer.write(platform::InputRecord{});
  }
  platform::HeadlessDevice device;
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(app::runReplay(device, (dir.path() / "edit.rec").string(), out, errors), app::kReplayFailed);
  // The message starts with the recording's path and then names the level that the recording
  // wanted to edit.
  EXPECT_EQ(errors.str(), "tromml: " + (dir.path() / "edit.rec").string() +
                              ": the recorded level: levellist.txt: the level list, not a level\n");
  // The level list was the file named for editing, so its bytes are compared with those read
  // before the replay.
  EXPECT_EQ(contents(dir.path() / "data/levels/levellist.txt"), list);
}

}  // namespace
}  // namespace tromml
