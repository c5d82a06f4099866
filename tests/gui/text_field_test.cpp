// The toolkit's text field: editing at the caret, the limits of what it takes, and a frame
// at a time on the headless device: focus by click, typed text, keys, and leaving it.
#include "gui/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_fixture.h"

namespace tromml::gui {
namespace {

// One edit: typed text, or a key by scan code.
struct Edit {
  std::string typed;
  // Zero marks the edit as typed text, so the loop in EditsAtTheCaret picks pressKey or typeInto
  // by this field alone and a key of code 0 cannot be expressed.
  int key = 0;
};
Edit typed(std::string text) { return {std::move(text), 0}; }
Edit key(int code) { return {"", code}; }

TEST(TextField, EditsAtTheCaret) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t caret;
    std::vector<Edit> edits;
    std::string expectedText;
    std::size_t expectedCaret;
  };
  using namespace platform::key;
  // Each case applies its edits one after another to the same field. For "Left and Right stop at
  // the ends" the caret goes 1, 0, 0, 1, 2, 2 through "ab". In the case with caret 9, Backspace
  // first treats it as 2, so the b goes and the caret ends at 1.
  const Case cases[] = {
      {"typing at the end", "Hal", 3, {typed("lo")}, "Hallo", 5},
      {"typing in the middle", "Hlo", 1, {typed("al")}, "Hallo", 3},
      {"Backspace takes the character before the caret", "Hallo", 2, {key(Backspace)}, "Hllo", 1},
      {"Backspace at the start does nothing", "Hallo", 0, {key(Backspace)}, "Hallo", 0},
      {"Delete takes the character after the caret", "Hallo", 2, {key(Delete)}, "Halo", 2},
      {"Delete at the end does nothing", "Hallo", 5, {key(Delete)}, "Hallo", 5},
      {"Left and Right stop at the ends", "ab", 1, {key(Left), key(Left), key(Right), key(Right), key(Right)}, "ab", 2},
      {"Home then typing puts the text in front", "welt", 2, {key(Home), typed("W")}, "Wwelt", 1},
      {"End then Backspace", "ab", 0, {key(End), key(Backspace)}, "a", 1},
      {"a caret past the text counts as its end", "ab", 9, {key(Backspace)}, "a", 1},
      {"other keys do nothing", "ab", 1, {key(30)}, "ab", 1},
      {"code-page letters are one character each", "M\xFC", 2, {key(Backspace), typed("\xE4")}, "M\xE4", 2},
  };
  for (const Case& c : cases) {
    TextField field;
    // Longer than the text of any case here, so the length limit never decides a result.
    field.maxLength = 60;
    field.text = c.text;
    field.caret = c.caret;
    for (const Edit& edit : c.edits) {
      if (edit.key != 0) {
        pressKey(field, edit.key);
      } else {
        EXPECT_TRUE(typeInto(field, edit.typed)) << c.name;
      }
    }
    EXPECT_EQ(field.text, c.expectedText) << c.name;
    EXPECT_EQ(field.caret, c.expectedCaret) << c.name;
  }
}

TEST(TextField, ReplacedTextKeepsWhatTheFieldTakes_InOrder_TheCaretAtItsEnd) {
  struct Case {
    const char* name;
    std::string text;
    std::string expectedText;
    // Counts the bytes left out, whatever the reason: two for the line feed and the tab, one for
    // the ninth digit at a limit of 8.
    std::size_t expectedRefused;
  };
  const Case cases[] = {
      {"all of it", "Am Bach", "Am Bach", 0},
      {"nothing", "", "", 0},
      {"a refused byte left out", "Am\\ Bach", "Am Bach", 1},
      {"control codes left out", "a\nb\tc", "abc", 2},
      {"cut at the limit", "123456789", "12345678", 1},
  };
  for (const Case& c : cases) {
    TextField field;
    field.maxLength = 8;
    field.refusedBytes = "\\";
    // Old text and a caret in its middle, so that leftovers would show: the limit of 8 has to
    // apply to the new text alone, and the caret must not stay at 2.
    field.text = "level13";
    field.caret = 2;
    EXPECT_EQ(replaceText(field, c.text), c.expectedRefused) << c.name;
    EXPECT_EQ(field.text, c.expectedText) << c.name;
    EXPECT_EQ(field.caret, c.expectedText.size()) << c.name;
  }
}

TEST(TextField, RefusesWholeWhatItCannotHold) {
  struct Case {
    const char* name;
    std::string typed;
    bool taken;
  };
  // The field holds three of its eight characters, so five more fit and six do not. One bad byte
  // refuses the whole string: "a\nb" does not even leave its a behind. "a\\n" is a backslash
  // followed by the letter n, refused for the backslash.
  const Case cases[] = {
      {"up to the limit", "12345", true},
      {"one past the limit", "123456", false},
      {"a line feed", "a\nb", false},
      {"a tab", "\t", false},
      {"DEL", "\x7F", false},
      {"a byte that stands for a control code", "\x81", false},
      {"a byte the caller refuses", "a\\n", false},
      {"the euro sign of the code page", "\x80", true},
  };
  for (const Case& c : cases) {
    TextField field;
    field.maxLength = 8;
    field.refusedBytes = "\\";
    field.text = "abc";
    field.caret = 1;
    EXPECT_EQ(typeInto(field, c.typed), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(field.text, "a" + c.typed + "bc") << c.name;
      EXPECT_EQ(field.caret, 1 + c.typed.size()) << c.name;
    } else {
      EXPECT_EQ(field.text, "abc") << c.name << ": left as it was";
      EXPECT_EQ(field.caret, 1u) << c.name;
    }
  }
}

// The leading colons are needed: inside tromml::gui a plain testing names the toolkit's own test
// namespace, which would hide GoogleTest's.
class TextFieldFrames : public ::testing::Test, public testing::HeadlessScreen {
 public:
  TextFieldFrames() {
    // The base class has opened the screen by now but has set up neither keyboard nor mouse.
    pf.initKeyboard();
    pf.initMouse();
    // The box covers columns 100 to 399 and rows 50 to 79. The tests' clicks at (390, 60) fall
    // inside it, those at (50, 60) and (600, 300) outside.
    field.x = 100;
    field.y = 50;
    field.width = 300;
    field.height = 30;
    field.maxLength = 10;
    field.text = "Alt";
    field.caret = 3;
    colours = testing::distinctColours();
  }
  // One frame as the editor runs it: the clock, the keyboard and the mouse sampled, the
  // field's frame, then the field drawn and presented.
  FieldOutcome frame() {
    clock.frameTick = static_cast<std::int32_t>(device.ticks());
    // Emptied before the field runs, so a due time found after the frame was set during that
    // frame.
    clock.nextDue.reset();
    pf.examineKeyboard();
    pf.examineMouse();
    const FieldOutcome outcome = textFieldFrame(field, pf, clock);
    pf.clearScreen(testing::kClearColour);
    drawTextField(field, colours, pf);
    pf.flipBuffers(platform::kFlipMode);
    return outcome;
  }
  FieldOutcome clickAt(int x, int y) {
    pointAt(x, y);
    device.pushMouseButton(1, true);
    // The outcome handed back is that of the press. The release gets a frame of its own, so that
    // the next click is a new press.
    const FieldOutcome outcome = frame();
    device.pushMouseButton(1, false);
    frame();
    return outcome;
  }
  // Press and release each take a frame, since some keys act on the press and others, such as
  // Enter, on the release.
  void tap(int code) {
    device.setKey(code, true);
    frame();
    device.setKey(code, false);
    frame();
  }

  TextField field;
  StyleColours colours;
  FrameClock clock;
};

TEST_F(TextFieldFrames, AClickFocuses_TypingEdits_EnterKeepsTheText) {
  EXPECT_EQ(clickAt(50, 60), FieldOutcome::None) << "a click beside the field";
  EXPECT_FALSE(field.focused);
  EXPECT_EQ(screenPixel(110, 55), colours.background);

  EXPECT_EQ(clickAt(390, 60), FieldOutcome::Focused);
  EXPECT_TRUE(field.focused);
  EXPECT_TRUE(device.textInputOn());
  EXPECT_EQ(field.caret, 3u) << "a click right of the text puts the caret at its end";
  EXPECT_EQ(screenPixel(110, 55), colours.background_over) << "the focused look";

  device.typeText("\xC3\xA4r");  // UTF-8 from the keyboard
  frame();
  // The text is now "Alt\xE4r" with the caret at its end; Home takes the caret to 0, and Delete
  // then removes the A.
  tap(platform::key::Home);
  tap(platform::key::Delete);
  EXPECT_EQ(field.text, "lt\xE4r");
  device.typeText("\xE2\x86\x92");
  EXPECT_EQ(frame(), FieldOutcome::Refused) << "an arrow the code page lacks";
  EXPECT_EQ(field.text, "lt\xE4r");

  device.setKey(platform::key::Enter, true);
  EXPECT_EQ(frame(), FieldOutcome::None) << "Enter acts when it is let go";
  device.setKey(platform::key::Enter, false);
  EXPECT_EQ(frame(), FieldOutcome::Entered);
  EXPECT_FALSE(field.focused);
  EXPECT_FALSE(device.textInputOn());
  EXPECT_EQ(field.text, "lt\xE4r");
  device.typeText("x");
  frame();
  EXPECT_EQ(field.text, "lt\xE4r") << "no typing without the focus";
}

// Fast typing delivers several characters in one frame: a refused one (a refused byte, a
// character the code page lacks, one past the limit) drops itself alone, not its neighbours.
TEST_F(TextFieldFrames, CharactersTypedWithinOneFrame_AreTakenOrRefusedEachOnItsOwn_InOrder) {
  field.refusedBytes = "\\";
  clickAt(390, 60);
  // The literal is split because a hex escape takes in every hex digit that follows, and c would
  // be one. "Alt" leaves room for seven: a, b and c to g fill it, while the backslash, the arrow
  // and the h are refused.
  device.typeText(
      "a\\b\xE2\x86\x92"
      "cdefgh");
  EXPECT_EQ(frame(), FieldOutcome::Refused);
  EXPECT_EQ(field.text, "Altabcdefg") << "the limit of 10 refuses the h alone";
  EXPECT_EQ(field.caret, 10u);
  // Makes room for one character, so the backslash that follows is refused for what it is and not
  // for the length. The x then fits, and its outcome None shows that a refusal does not carry over
  // to the next frame.
  tap(platform::key::Backspace);
  device.typeText("\\");
  EXPECT_EQ(frame(), FieldOutcome::Refused);
  device.typeText("x");
  EXPECT_EQ(frame(), FieldOutcome::None);
  EXPECT_EQ(field.text, "Altabcdefx");
}

TEST_F(TextFieldFrames, EscapeGivesBackTheTextItHad_AClickElsewhereKeepsTheNewOne) {
  clickAt(390, 60);
  device.typeText("er");
  frame();
  ASSERT_EQ(field.text, "Alter");
  device.setKey(platform::key::Escape, true);
  frame();
  device.setKey(platform::key::Escape, false);
  EXPECT_EQ(frame(), FieldOutcome::Cancelled);
  EXPECT_EQ(field.text, "Alt");
  // Asked after the field's frame in which Escape was let go, so code that runs later in the same
  // frame does not act on it too.
  EXPECT_FALSE(pf.keyReleased(platform::key::Escape)) << "the release is the field's alone";

  clickAt(390, 60);
  device.typeText("o");
  frame();
  // Leaving by a click elsewhere reports the same outcome as Enter.
  EXPECT_EQ(clickAt(600, 300), FieldOutcome::Entered);
  EXPECT_FALSE(field.focused);
  EXPECT_EQ(field.text, "Alto");
}

TEST_F(TextFieldFrames, AHeldBackspaceRepeats_AfterADelay) {
  field.text = "abcdefghij";
  field.caret = 10;
  clickAt(390, 60);
  // The click places the caret by where it lands, so it is set to the end again, whatever the
  // width of the text.
  field.caret = 10;
  device.setKey(platform::key::Backspace, true);
  frame();
  EXPECT_EQ(field.text, "abcdefghi");
  ASSERT_TRUE(clock.nextDue.has_value()) << "the frame loop must wake for the repeat";
  // The press itself took the j. At 300 after it nothing more goes, at 550 the i does, and then
  // each step of 40 takes one more: h, g and f, which leaves "abcde".
  device.advance(300);
  frame();
  EXPECT_EQ(field.text, "abcdefghi") << "no repeat before the delay";
  device.advance(250);
  frame();
  EXPECT_EQ(field.text, "abcdefgh");
  for (int i = 0; i < 3; ++i) {
    device.advance(40);
    frame();
  }
  EXPECT_EQ(field.text, "abcde");
  device.setKey(platform::key::Backspace, false);
  // Long enough for many repeats, had the release not ended them.
  device.advance(1000);
  frame();
  EXPECT_EQ(field.text, "abcde");
}

TEST_F(TextFieldFrames, ALongTextScrollsSoTheCaretStaysInTheBox) {
  field.width = 60;
  field.maxLength = 40;
  // The box now ends at column 159, so the click has to land further left than in the other tests.
  clickAt(150, 60);
  device.typeText("WWWWWWWWWWWWWWWWWWWW");
  frame();
  ASSERT_EQ(field.caret, field.text.size());
  // The caret is drawn inside the box, in the focused text colour.
  bool caretSeen = false;
  // Leaves out the outermost column on either side. A column counts as the caret only if it has
  // the text colour at all three heights, rows 54, 65 and 76, so that a letter's stroke crossing
  // one of them is not enough.
  for (int x = field.x + 1; x < field.x + field.width - 1; ++x) {
    caretSeen = caretSeen || (screenPixel(x, field.y + 15) == colours.foreground_over &&
                              screenPixel(x, field.y + 4) == colours.foreground_over &&
                              screenPixel(x, field.y + field.height - 4) == colours.foreground_over);
  }
  EXPECT_TRUE(caretSeen);
  // Checks column 162, just right of the box, over its full height: text that was scrolled but not
  // clipped would show there.
  for (int y = field.y; y < field.y + field.height; ++y) {
    EXPECT_EQ(screenPixel(field.x + field.width + 2, y), testing::kClearColour) << "nothing drawn past the box";
  }
}

}  // namespace
}  // namespace tromml::gui
