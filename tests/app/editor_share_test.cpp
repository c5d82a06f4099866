// The editor's share key and paste on the headless device: F6 puts a campaign level's code
// into the clipboard and on stdout; Ctrl+V in the chooser opens a pasted link as a new
// level named after its title, which Ctrl+S saves and lists, to the bytes of the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/chooser.h"
#include "game/level_list_append.h"
#include "game/share_code.h"
#include "support/file_contents.h"
#include "support/headless_game.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;

constexpr int kCtrl = platform::key::LeftCtrl;
constexpr int kS = platform::key::S;
constexpr int kV = platform::key::V;
constexpr int kF6 = platform::key::F6;

using testing::contents;

struct CampaignEditor : testing::HeadlessGame {
  // The editor on `map` in a copy of the campaign, its level list replaced by `list` if one is given.
  explicit CampaignEditor(const std::string& map, const std::string& list = "") {
    fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
    if (!list.empty()) dir.write("data/levels/levellist.txt", list);
    state.editor.document.map = map;
    started = driver.start(true);
  }
  void ctrlTap(int code) {
    device.setKey(kCtrl, true);
    tap(code);
    device.setKey(kCtrl, false);
    frames(1);
  }
  bool started = false;
};

// The capture begins after the start, so only what F6 prints is compared. The code is returned by
// value and outlives this editor and its folder.
std::string sharedByTheEditor(const std::string& map) {
  CampaignEditor editor(map);
  EXPECT_TRUE(editor.started);
  ::testing::internal::CaptureStdout();
  editor.tap(kF6);
  editor.frames(1);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, editor.device.clipboard() + "\n");
  EXPECT_EQ(editor.state.editor.message, "Link kopiert");
  // Sharing only reads the level and must not mark it as edited.
  EXPECT_FALSE(editor::hasUnsavedEdits(editor.state.editor));
  return editor.device.clipboard();
}

TEST(EditorShare, F6CopiesTheCode_CtrlVInTheChooserOpensItAsANewLevel_CtrlSSavesItAsTheOriginal) {
  const std::string code = sharedByTheEditor("08_schlucht.lvl");
  game::SharedLevel shared;
  std::string reason;
  ASSERT_TRUE(game::decodeShareCode(code, shared, reason)) << "a build without a page address gives the code alone";
  EXPECT_EQ(shared.title, "Die Schlucht");

  CampaignEditor chooser("");
  ASSERT_TRUE(chooser.started);
  ASSERT_FALSE(editor::levelOpen(chooser.state.editor));
  // Blanks, a page address and a line end surround the code, as in a link copied from elsewhere;
  // the paste has to find the code among them.
  chooser.device.setClipboardText("  https://example.org/tromml/#level=" + code + "\n");
  chooser.ctrlTap(kV);
  ASSERT_TRUE(editor::levelOpen(chooser.state.editor));
  // The name comes from the title, in lower case with "_" for the blank, and not from the source
  // file 08_schlucht.lvl.
  EXPECT_EQ(chooser.state.editor.document.map, "die_schlucht.lvl");
  EXPECT_TRUE(editor::hasUnsavedEdits(chooser.state.editor));
  EXPECT_EQ(chooser.state.editor.titleField.text, "Die Schlucht");
  const fs::path saved = chooser.dir.path() / "data/levels/die_schlucht.lvl";
  EXPECT_FALSE(fs::exists(saved)) << "made when saved";

  chooser.ctrlTap(kS);
  EXPECT_FALSE(editor::hasUnsavedEdits(chooser.state.editor));
  EXPECT_EQ(contents(saved), contents(chooser.dir.path() / "data/levels/08_schlucht.lvl"))
      << "the same objects, numbers, texts and bytes: it plays as the original";
  const std::string list = contents(chooser.dir.path() / "data/levels/levellist.txt");
  // The count and the new section's number have to agree; both change here when the default list
  // gains a level.
  EXPECT_NE(list.find("levels = 13"), std::string::npos) << list;
  EXPECT_NE(list.find("[13]\nmap = die_schlucht.lvl\ndesc = Die Schlucht\n"), std::string::npos) << list;
}

TEST(EditorShare, APastedCodeIsNamedApartFromExistingFiles_AndABadOneIsRefusedOnStderr) {
  const std::string code = sharedByTheEditor("01_wiese.lvl");
  CampaignEditor chooser("");
  // An empty file is enough to take the name, which pushes the paste below to "_2".
  chooser.dir.write("data/levels/die_wiese.lvl", "");
  chooser.device.setClipboardText(code.substr(0, code.size() - 2));
  ::testing::internal::CaptureStderr();
  chooser.ctrlTap(kV);
  const std::string refused = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused, "tromml: pasted level: the share code is damaged (cut short or altered)\n");
  EXPECT_FALSE(editor::levelOpen(chooser.state.editor));
  chooser.tap(kV);  // without Ctrl: no paste
  EXPECT_FALSE(editor::levelOpen(chooser.state.editor));

  // The same chooser goes on after the refusal, so a bad paste must leave it usable.
  chooser.device.setClipboardText(code);
  chooser.ctrlTap(kV);
  ASSERT_TRUE(editor::levelOpen(chooser.state.editor));
  EXPECT_EQ(chooser.state.editor.document.map, "die_wiese_2.lvl");
}

// The list names die_wiese.lvl and level13.lvl, whose files are gone: a pasted "Die Wiese"
// and a new level each get a name of their own and a new line, the other entries' lines
// staying as they were.
TEST(EditorShare, APastedOrNewLevel_NeverTakesOverTheLineOfAnEntryWhoseFileIsMissing) {
  const std::string code = sharedByTheEditor("01_wiese.lvl");
  CampaignEditor chooser("");
  const fs::path listPath = chooser.dir.path() / "data/levels/levellist.txt";
  std::string list = contents(listPath);
  std::string error;
  ASSERT_TRUE(game::appendToLevelList(list, "die_wiese.lvl", "Verloren\\nIhre Datei fehlt", error)) << error;
  ASSERT_TRUE(game::appendToLevelList(list, "level15.lvl", "Auch verloren", error)) << error;
  chooser.dir.write("data/levels/levellist.txt", list);

  chooser.device.setClipboardText(code);
  chooser.ctrlTap(kV);
  ASSERT_TRUE(editor::levelOpen(chooser.state.editor));
  EXPECT_EQ(chooser.state.editor.document.map, "die_wiese_2.lvl");
  EXPECT_FALSE(chooser.state.editor.document.listed);
  chooser.ctrlTap(kS);
  EXPECT_FALSE(editor::hasUnsavedEdits(chooser.state.editor)) << chooser.state.editor.message;
  const std::string saved = contents(listPath);
  EXPECT_NE(saved.find("[13]\nmap = die_wiese.lvl\ndesc = Verloren\\nIhre Datei fehlt\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("levels = 15"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[15]\nmap = die_wiese_2.lvl\ndesc = Die Wiese\n"), std::string::npos) << saved;

  // NEUES LEVEL: level15.lvl is listed, its file missing, so the new level is level16.lvl.
  CampaignEditor again("", list);
  for (const gui::Widget& widget : again.state.toolkit.widgets) {
    if (widget.id != editor::kChooseNewId) continue;
    again.device.pushMouseMotion(widget.x + 5, widget.y + 5);
    again.frames(1);
    again.device.pushMouseButton(1, true);
    again.frames(1);
    again.device.pushMouseButton(1, false);
    again.frames(1);
  }
  ASSERT_TRUE(editor::levelOpen(again.state.editor));
  EXPECT_EQ(again.state.editor.document.map, "level16.lvl");
  EXPECT_FALSE(again.state.editor.document.listed);
}

// What a refused paste says, each in one line on stderr, the chooser staying open.
TEST(EditorShare, ARefusedPasteSaysWhatItHeld) {
  const struct {
    const char* name;
    std::string clipboard;
    const char* said;
  } cases[] = {
      // The desktop's clipboard comes empty when its owner hands a long text over in parts.
      {"nothing", "", "the clipboard gave no text: it holds none, or one too long to come through it at once"},
      {"blanks", " \r\n", "the clipboard gave no text"},
      {"1.1 MB", std::string(1'100'000, 'A'), "the share code is too long: more than the 1048576 characters"},
      {"a link to nothing", "https://example.org/#level=", "the clipboard gave no text"},
  };
  CampaignEditor chooser("");
  ASSERT_TRUE(chooser.started);
  for (const auto& one : cases) {
    chooser.device.setClipboardText(one.clipboard);
    ::testing::internal::CaptureStderr();
    chooser.ctrlTap(kV);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind(std::string("tromml: pasted level: ") + one.said, 0), 0u) << one.name << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << one.name;
    EXPECT_FALSE(editor::levelOpen(chooser.state.editor)) << one.name;
  }
}

}  // namespace
}  // namespace tromml
