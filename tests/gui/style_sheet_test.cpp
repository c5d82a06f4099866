// The style sheet reader: the identifying line, the five tests of every later line in
// their order, the values, and the error label for a file that cannot be opened or is
// not a style sheet. Fixture files are written into a fresh temporary folder.
#include "gui/style_sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui_fixture.h"
#include "platform/scratch_dir.h"
#include "support/act_as_nobody.h"

namespace tromml::gui {
namespace {

using platform::testing::ScratchDir;
using testing::GuiFixture;

// The trailing line feed lets a case append its colour lines directly; the cases that test the
// identifying line itself spell it out instead.
constexpr const char* kHead = "DUSKWIRE_VISUAL_GUI_STYLESHEET V1\n";
constexpr const char* kInvalid = "INVALID STYLE FILE GIVEN : ";
constexpr const char* kCannotOpen = "CANNOT OPEN GIVEN STYLEFILE : ";

// A comparable copy of the five style colours. The field order is the order of the brace lists in
// the case table, so {0, 9, 0, 0, 0} means foreground 9 and the rest 0.
struct Colours {
  std::int32_t background, foreground, border, background_over, foreground_over;
  bool operator==(const Colours&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it a mismatch would show as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Colours& c) {
  return out << "{bg " << c.background << ", fg " << c.foreground << ", border " << c.border << ", bg_over "
             << c.background_over << ", fg_over " << c.foreground_over << "}";
}

Colours coloursOf(const StyleColours& s) {
  return {s.background, s.foreground, s.border, s.background_over, s.foreground_over};
}

// Binary mode keeps carriage returns and zero bytes as they are, so the result can be compared
// byte for byte with what the case wrote.
std::string readBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class StyleSheet : public ::testing::Test, public GuiFixture {
 protected:
  // The error label's text, or "" when the reader made no widget.
  std::string errorText() {
    // The reader reports a failure by adding one label to the toolkit, so an empty list means
    // success. The checks below use EXPECT because the fatal ASSERT macros cannot stand in a
    // function that returns a value.
    if (toolkit.widgets.empty()) return "";
    EXPECT_EQ(toolkit.widgets.count(), 1u);
    const Widget& label = *toolkit.widgets.begin();
    EXPECT_EQ(label.id, "error_frame");
    EXPECT_EQ(label.type, "label");
    EXPECT_EQ(label.x, 200);
    EXPECT_EQ(label.y, 100);
    EXPECT_EQ(label.width, 400);
    EXPECT_EQ(label.height, 100);
    return label.text;
  }
  ScratchDir dir;
};

// Each row is read into a fresh toolkit. A wrong first line yields the error label, yet the lines
// after it still set colours: "border 5" as first line is skipped while the "background 6" below
// it counts. The keys are looked for anywhere in a line, so "x_foreground_over_border 4" sets two
// colours, but the plain keys must not fire on their _over forms.
TEST_F(StyleSheet, LinesSetTheColoursTheirTestsNameInOrder) {
  const std::string head = kHead;
  const struct Case {
    const char* name;
    // Held as std::string because some rows contain zero bytes; those give an explicit length,
    // such as 21 for "border 1", the zero and "background 2", since a plain literal would end at
    // the zero.
    std::string content;
    // Values keep the low 32 bits as a signed number: 4294967297 is 2^32 + 1 and gives 1,
    // $1FFFFFFFF gives -1, and -2147483649 comes round to 2147483647. The twenty nines leave
    // 1661992959.
    Colours expected;
    // True where the error label is expected; it is independent of the colours, which may be set
    // in the same row.
    bool invalid;
  } cases[] = {
      // clang-format off
      {"all five", head + "background $5A3A1E\nforeground $E8F4FF\nborder $203040\nbackground_over 12\n"
                   "foreground_over %101\n",
       {0x5A3A1E, 0xE8F4FF, 0x203040, 12, 5}, false},
      {"only the identifying line", "DUSKWIRE_VISUAL_GUI_STYLESHEET V1", {0, 0, 0, 0, 0}, false},
      {"lower-case identifying line", "duskwire_visual_gui_stylesheet v1\nborder 3\n", {0, 0, 3, 0, 0}, false},
      {"identifying line with a trailing blank", "DUSKWIRE_VISUAL_GUI_STYLESHEET V1 \nforeground 9\n",
       {0, 9, 0, 0, 0}, true},
      {"identifying line with a leading blank", " DUSKWIRE_VISUAL_GUI_STYLESHEET V1\n", {0, 0, 0, 0, 0}, true},
      {"saved with a byte-order mark", "\xEF\xBB\xBF" + head + "border 3\n", {0, 0, 3, 0, 0}, true},
      {"first line is never a colour line", "border 5\nbackground 6\n", {6, 0, 0, 0, 0}, true},
      {"empty file", "", {0, 0, 0, 0, 0}, true},
      {"binary file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), {0, 0, 0, 0, 0}, true},
      {"foreground_over sets only its own", head + "foreground_over 255\n", {0, 0, 0, 0, 255}, false},
      {"background_over sets only its own", head + "background_over 255\n", {0, 0, 0, 255, 0}, false},
      {"two keys on one line", head + "background 5 border\n", {5, 0, 5, 0, 0}, false},
      {"border anywhere in the line", head + "borderline 7\n", {0, 0, 7, 0, 0}, false},
      {"over keys with border", head + "x_foreground_over_border 4\n", {0, 0, 4, 0, 4}, false},
      {"two blanks give 0", head + "foreground 9\nforeground  5\n", {0, 0, 0, 0, 0}, false},
      {"leading blank and other case set nothing", head + " foreground 5\nFOREGROUND 5\nBorder 5\n",
       {0, 0, 0, 0, 0}, false},
      {"key without a value", head + "border 7\nborder\n", {0, 0, 0, 0, 0}, false},
      {"only the second field counts", head + "border 255 0 0\n", {0, 0, 255, 0, 0}, false},
      {"hexadecimal white", head + "foreground $ffffff\n", {0, 0xFFFFFF, 0, 0, 0}, false},
      {"decimal white", head + "foreground 16777215\n", {0, 0xFFFFFF, 0, 0, 0}, false},
      {"signs", head + "foreground -1\nbackground +12\n", {12, -1, 0, 0, 0}, false},
      {"huge numbers wrap", head + "border 4294967297\nbackground 99999999999999999999\nforeground $1FFFFFFFF\n"
                                   "background_over -2147483649\n",
       {1661992959, -1, 1, 2147483647, 0}, false},
      {"digits stop at other characters", head + "background 12abc\nforeground $fg\nborder x\n", {12, 15, 0, 0, 0},
       false},
      {"later lines override", head + "border 1\nborder 2\n", {0, 0, 2, 0, 0}, false},
      {"comments and blank lines are ignored", head + "\n; menu colours\n# fore 3\nbackground 4\n\n",
       {4, 0, 0, 0, 0}, false},
      {"carriage returns end lines", "DUSKWIRE_VISUAL_GUI_STYLESHEET V1\r\nborder 1\rbackground 2\r\n",
       {2, 0, 1, 0, 0}, false},
      {"a zero byte ends a line", head + std::string("border 1\0background 2", 21), {2, 0, 1, 0, 0}, false},
      {"no line feed after the last line", head + "foreground 8", {0, 8, 0, 0, 0}, false},
      // clang-format on
  };
  ASSERT_TRUE(dir.ok());
  for (const Case& c : cases) {
    // Colours and widgets must not carry over from the row before: the zeros in the table stand
    // for colours the file did not set, and errorText() expects at most one widget.
    toolkit = Toolkit{};
    const std::string path = dir.write("case.style", c.content);
    loadStyleSheet(toolkit, pf, path);
    EXPECT_EQ(coloursOf(toolkit.styleColours), c.expected) << c.name;
    EXPECT_EQ(errorText(), c.invalid ? kInvalid + path : "") << c.name;
    // The reader needs the file to be open for writing as well, so a successful load must also be
    // shown to leave the content alone.
    EXPECT_EQ(readBack(path), c.content) << c.name << ": the file was changed";
  }
}

// Opening creates the file, so the failure is not one of opening: the new file is empty, has no
// identifying line and gets the same message as any other file that is not a style sheet.
TEST_F(StyleSheet, AMissingFileIsCreatedEmptyAndReportedAsInvalid) {
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("gui.style");
  loadStyleSheet(toolkit, pf, path);
  EXPECT_EQ(errorText(), kInvalid + path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(coloursOf(toolkit.styleColours), (Colours{0, 0, 0, 0, 0}));
}

TEST_F(StyleSheet, AFileThatCannotBeOpenedForWritingIsReportedAndNotRead) {
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directory(dir.file("folder"));
  // Two ways for the opening to fail: the parent folder does not exist, or the path names a folder
  // instead of a file.
  const std::string paths[] = {dir.file("missing/gui.style"), dir.file("folder")};
  for (const std::string& path : paths) {
    toolkit = Toolkit{};
    loadStyleSheet(toolkit, pf, path);
    EXPECT_EQ(errorText(), kCannotOpen + path);
    EXPECT_EQ(coloursOf(toolkit.styleColours), (Colours{0, 0, 0, 0, 0}));
  }
  // A missing file is created, but a missing folder on the way to it is not.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(StyleSheet, AWriteProtectedFileIsRead) {
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.write("gui.style", std::string(kHead) + "border 5\n");
  // Read permission for all and write permission for nobody, so an attempt to open for writing
  // fails for an ordinary user.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The other user must be able to pass through the folder to reach the file, but gets no right to
  // write in it.
  ASSERT_EQ(::chmod(dir.file("").c_str(), 0755), 0);
  {
    // The inner block limits the change of user to the load; the checks after it run once this
    // object is gone.
    tromml::testing::ActAsNobody nobody;
    if (!nobody.ok()) GTEST_SKIP() << "cannot act as another user, and root writes into write-protected files";
    loadStyleSheet(toolkit, pf, path);
  }
  EXPECT_TRUE(toolkit.widgets.empty()) << errorText();
  EXPECT_EQ(toolkit.styleColours.border, 5);
}

// The order inside the reader matters here: the label is drawn before the colours of the file take
// effect, whereas a widget created after the load is drawn in them.
TEST_F(StyleSheet, TheErrorLabelIsReadableAndLaterWidgetsWearTheFilesColours) {
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.write("gui.style", "not a style sheet\nforeground 255\nbackground $FF0000\n");
  loadStyleSheet(toolkit, pf, path);
  ASSERT_EQ(errorText(), kInvalid + path);
  EXPECT_EQ(toolkit.styleColours.foreground, 255);

  // The message shows in one light colour on the label's black picture.
  const platform::SpriteHandle label = toolkit.widgets.begin()->normalSprite;
  int lit = 0;
  platform::Colour brightest = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 400; ++x) {
      const platform::Colour pixel = pf.spritePixel(label, x, y);
      if (pixel == platform::kBlack) continue;
      ++lit;
      // Brightness is compared by the low eight bits alone, which is enough to tell light text
      // from black.
      if ((pixel & 0xFF) > (brightest & 0xFF)) brightest = pixel;
    }
  }
  EXPECT_GT(lit, 100);
  EXPECT_GE(brightest & 0xFF, 200) << "the message should be light on black";
  // The file's foreground 255 also has 255 in its low byte and would pass the check above, so this
  // line is what tells the two colours apart.
  EXPECT_NE(brightest, 255) << "drawn in the colour the file sets afterwards";

  createWidget(toolkit, pf, "later", "frame", 0, 0, 10, 10, "", "");
  // The error label is entry 0, so the new frame is entry 1. Point (5, 5) lies in the fill of a 10
  // by 10 frame, clear of margin and outline.
  EXPECT_EQ(pf.spritePixel(toolkit.widgets.begin()[1].normalSprite, 5, 5), 0xFF0000);
}

}  // namespace
}  // namespace tromml::gui
