/*
 * Runs a one-line edit box: textFieldFrame turns each frame's mouse, keys and typed characters
 * into changes of the text and caret, and drawTextField paints the result. Between frames the
 * state lives in the TextField, while the scroll position is not stored but worked out again from
 * the caret. Typed characters go through typeInto, editing keys through pressKey, and neither
 * touches the platform. Taking the focus turns text input on and leaveTextField turns it off, so a
 * focused field has to be left through it.
 */
#include "gui/text_field.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tromml::gui {

namespace {

// Scanned in this order for a new press: with Backspace and Left both newly down, Backspace wins.
constexpr int kEditingKeys[] = {platform::key::Backspace, platform::key::Delete, platform::key::Left,
                                platform::key::Right,     platform::key::Home,   platform::key::End};
// A held editing key repeats after this long, then at this interval.
constexpr std::int32_t kRepeatDelayMs = 500;
constexpr std::int32_t kRepeatIntervalMs = 40;

// Texts start 4 pixels in, as on a button.
constexpr int kTextInset = 4;

// Control codes: below the space, and DEL. The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D of the
// code page stand for control codes too.
bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The right and bottom edges are outside: x 10 with width 100 takes columns 10 to 109.
bool underMouse(const TextField& field, int mouseX, int mouseY) {
  return field.x <= mouseX && mouseX < field.x + field.width && field.y <= mouseY && mouseY < field.y + field.height;
}

// A field narrower than both insets gets 0 rather than a negative width.
int innerWidth(const TextField& field) { return std::max(field.width - 2 * kTextInset, 0); }

// The first character shown: the text scrolls so that the caret stays inside the box.
std::size_t firstShown(const TextField& field, platform::Platform& platform) {
  std::size_t first = 0;
  // Measures only the text up to the caret, dropping one character from the left until it fits. It
  // ends at the caret at the latest, even in a box with no room.
  while (first < field.caret && platform.textWidth(field.text.substr(first, field.caret - first)) > innerWidth(field)) {
    ++first;
  }
  return first;
}

// The caret position nearest to the screen column x.
std::size_t caretAt(const TextField& field, platform::Platform& platform, int x) {
  // With characters 8 pixels wide, a click 17 pixels into the text has distances 17, 9, 1 and 7,
  // so the caret goes two characters after the first shown.
  const std::size_t first = firstShown(field, platform);
  const int wanted = x - field.x - kTextInset;
  std::size_t best = first;
  int bestDistance = std::abs(wanted);
  for (std::size_t end = first + 1; end <= field.text.size(); ++end) {
    const int distance = std::abs(platform.textWidth(field.text.substr(first, end - first)) - wanted);
    // Strictly less, so a click exactly between two positions takes the left one.
    if (distance < bestDistance) {
      best = end;
      bestDistance = distance;
    }
  }
  return best;
}

void takeFocus(TextField& field, platform::Platform& platform, int mouseX) {
  field.focused = true;
  field.before = field.text;
  field.caret = caretAt(field, platform, mouseX);
  field.heldKey = 0;
  platform.textInput(true);
  std::size_t refused = 0;
  platform.takeTypedText(refused);  // nothing typed before the click belongs to the field
}

// Presses of the editing keys this frame: a key newly down, or a held one repeating.
void editingKeys(TextField& field, platform::Platform& platform, FrameClock& clock) {
  // Letting go does not end the call: another key that is down can be pressed in this same frame.
  if (field.heldKey != 0 && !platform.keyDown(field.heldKey)) field.heldKey = 0;
  if (field.heldKey != 0) {
    if (timerFires(clock, field.repeatSince, field.repeatInterval)) {
      pressKey(field, field.heldKey);
      // The first repeat came after the long delay; from here on the short interval holds.
      field.repeatInterval = kRepeatIntervalMs;
    }
    // While one key is held, the other editing keys are ignored.
    return;
  }
  for (const int code : kEditingKeys) {
    if (!platform.keyDown(code)) continue;
    pressKey(field, code);
    field.heldKey = code;
    field.repeatSince = clock.frameTick;
    field.repeatInterval = kRepeatDelayMs;
    timerFires(clock, field.repeatSince, field.repeatInterval);  // notes when it repeats
    return;
  }
}

}  // namespace

bool typeInto(TextField& field, std::string_view text) {
  // All tests come before any change, so a refusal is for the whole text: with a limit of 32 and
  // 30 characters held, a text of 3 adds nothing.
  if (field.text.size() + text.size() > field.maxLength) return false;
  for (const char c : text) {
    if (isControl(static_cast<unsigned char>(c)) || field.refusedBytes.find(c) != std::string::npos) return false;
  }
  // The caller owns the field and may have shortened its text; insert throws when the position is
  // past the end.
  field.caret = std::min(field.caret, field.text.size());
  field.text.insert(field.caret, text);
  field.caret += text.size();
  return true;
}

std::size_t replaceText(TextField& field, std::string_view text) {
  // Cleared before `text` is read, so `text` must not be a view of field.text. With a limit of 3,
  // "ab", a tab and "cd" leave "abc" and return 2.
  field.text.clear();
  field.caret = 0;
  std::size_t refused = 0;
  for (const char c : text) {
    if (!typeInto(field, std::string_view(&c, 1))) ++refused;
  }
  return refused;
}

void pressKey(TextField& field, int code) {
  field.caret = std::min(field.caret, field.text.size());
  switch (code) {
    case platform::key::Backspace:
      // The caret steps back first and then names the character to erase: in "abc" with the caret
      // at 2, "b" goes and the caret is at 1.
      if (field.caret > 0) field.text.erase(--field.caret, 1);
      break;
    case platform::key::Delete:
      if (field.caret < field.text.size()) field.text.erase(field.caret, 1);
      break;
    case platform::key::Left:
      if (field.caret > 0) --field.caret;
      break;
    case platform::key::Right:
      if (field.caret < field.text.size()) ++field.caret;
      break;
    case platform::key::Home:
      field.caret = 0;
      break;
    case platform::key::End:
      field.caret = field.text.size();
      break;
    default:
      break;
  }
}

void leaveTextField(TextField& field, platform::Platform& platform) {
  // Calling this on a field without the focus changes nothing, and does not switch off text input
  // that something else may be using.
  if (!field.focused) return;
  field.focused = false;
  field.heldKey = 0;
  platform.textInput(false);
}

FieldOutcome textFieldFrame(TextField& field, platform::Platform& platform, FrameClock& clock) {
  const bool mouseDown = platform.mouseButtonDown(1);
  const bool pressed = mouseDown && !field.mouseWasDown;
  // Noted before any return, so a button kept down counts as one press, also across a change of
  // focus.
  field.mouseWasDown = mouseDown;
  const bool inside = underMouse(field, platform.mouseX(), platform.mouseY());

  if (!field.focused) {
    if (!pressed || !inside) return FieldOutcome::None;
    takeFocus(field, platform, platform.mouseX());
    return FieldOutcome::Focused;
  }
  if (pressed && !inside) {
    leaveTextField(field, platform);
    return FieldOutcome::Entered;
  }
  // The old caret still sets the scroll while the click is measured, and is replaced only
  // afterwards.
  if (pressed) field.caret = caretAt(field, platform, platform.mouseX());
  // Tested before Enter, so both released in one frame cancel the edit.
  if (platform.keyReleased(platform::key::Escape)) {
    field.text = field.before;
    // The restored text may be shorter than the edited one.
    field.caret = std::min(field.caret, field.text.size());
    leaveTextField(field, platform);
    return FieldOutcome::Cancelled;
  }
  if (platform.keyReleased(platform::key::Enter)) {
    leaveTextField(field, platform);
    return FieldOutcome::Entered;
  }
  // Starts with the platform's count of refused characters; those typeInto refuses are added to
  // it.
  std::size_t refused = 0;
  const std::string typed = platform.takeTypedText(refused);
  // Each character on its own, in order: one refused leaves the others as typed.
  for (const char c : typed) {
    if (!typeInto(field, std::string_view(&c, 1))) ++refused;
  }
  // After the typed characters, so a Backspace pressed in the same frame can remove one of them.
  editingKeys(field, platform, clock);
  return refused > 0 ? FieldOutcome::Refused : FieldOutcome::None;
}

void drawTextField(const TextField& field, const StyleColours& colours, platform::Platform& platform) {
  // Without the focus the text is shown from its start, wherever the caret was left.
  const std::size_t first = field.focused ? firstShown(field, platform) : 0;
  platform.startDrawing(platform::DrawTarget::backBuffer());
  platform.drawBox(field.x, field.y, field.width, field.height,
                   field.focused ? colours.background_over : colours.background);
  platform.drawingMode(platform::kModeOutline);
  platform.drawBox(field.x, field.y, field.width, field.height, colours.border);
  platform.drawingMode(platform::kModeTransparentText);
  const platform::Colour textColour = field.focused ? colours.foreground_over : colours.foreground;
  // Text past the box's right edge is cut at the last character that fits.
  std::string shown = field.text.substr(first);
  while (!shown.empty() && platform.textWidth(shown) > innerWidth(field)) shown.pop_back();
  platform.drawText(field.x + kTextInset, field.y + kTextInset, shown, textColour);
  if (field.focused) {
    // Measured from the same first character as the drawn text, so the caret line stands where its
    // character begins.
    const int caretX = field.x + kTextInset + platform.textWidth(field.text.substr(first, field.caret - first));
    platform.drawingMode(0);
    platform.drawBox(caretX, field.y + 3, 1, field.height - 6, textColour);
  }
  platform.stopDrawing();
}

}  // namespace tromml::gui
