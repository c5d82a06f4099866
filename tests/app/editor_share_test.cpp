// The editor's share key and paste on the headless device: F6 puts a campaign level's code
// into the clipboard and on stdout; Ctrl+V in the chooser opens a pasted link as a new
// level named after its title, which Ctrl+S saves and lists, to the bytes of the original.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  explicit CampaignEditor(const std::string& map) {
    fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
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

std::string sharedByTheEditor(const std::string& map) {
  CampaignEditor editor(map);
  EXPECT_TRUE(editor.started);
  ::testing::internal::CaptureStdout();
  editor.tap(kF6);
  editor.frames(1);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, editor.device.clipboard() + "\n");
  EXPECT_EQ(editor.state.editor.message, "Link kopiert");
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
  chooser.device.setClipboardText("  https://example.org/tromml/#level=" + code + "\n");
  chooser.ctrlTap(kV);
  ASSERT_TRUE(editor::levelOpen(chooser.state.editor));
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
  EXPECT_NE(list.find("levels = 13"), std::string::npos) << list;
  EXPECT_NE(list.find("[13]\nmap = die_schlucht.lvl\ndesc = Die Schlucht\n"), std::string::npos) << list;
}

TEST(EditorShare, APastedCodeIsNamedApartFromExistingFiles_AndABadOneIsRefusedOnStderr) {
  const std::string code = sharedByTheEditor("01_wiese.lvl");
  CampaignEditor chooser("");
  chooser.dir.write("data/levels/die_wiese.lvl", "");
  chooser.device.setClipboardText(code.substr(0, code.size() - 2));
  ::testing::internal::CaptureStderr();
  chooser.ctrlTap(kV);
  const std::string refused = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused, "tromml: pasted level: the share code is damaged (cut short or altered)\n");
  EXPECT_FALSE(editor::levelOpen(chooser.state.editor));
  chooser.tap(kV);  // without Ctrl: no paste
  EXPECT_FALSE(editor::levelOpen(chooser.state.editor));

  chooser.device.setClipboardText(code);
  chooser.ctrlTap(kV);
  ASSERT_TRUE(editor::levelOpen(chooser.state.editor));
  EXPECT_EQ(chooser.state.editor.document.map, "die_wiese_2.lvl");
}

}  // namespace
}  // namespace tromml
