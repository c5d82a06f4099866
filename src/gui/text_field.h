// The toolkit's one-line text field: a box the player clicks into and types in, with a
// caret. Its text is in the game's code page, one byte a character; typed text arrives
// converted by the platform, and what the field cannot hold (characters the code page
// lacks, control codes, the bytes the caller refuses, text past the length limit) is
// refused character by character, never changed into something else: the characters
// typed within one frame are taken or refused each on its own, in order.
//
// Unlike the other widgets it is drawn every frame, straight onto the back buffer in the
// style colours, since its text changes while the player types. Owned by its caller (the
// level editor keeps the level's title in one); the editing operations are pure, so they
// are tested without a screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/widget.h"
#include "platform/platform.h"
#include "state/frame_clock.h"

namespace tromml::gui {

struct TextField {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string text;       // in the code page
  std::size_t caret = 0;  // before the character of this index; text.size() at the end
  std::size_t maxLength = 0;
  std::string refusedBytes;  // bytes the field never takes, besides the control codes

  bool focused = false;
  std::string before;  // the text when the field took the focus, given back by Escape
  bool mouseWasDown = false;
  int heldKey = 0;  // the editing key held, for its repeat
  std::int32_t repeatSince = 0;
  std::int32_t repeatInterval = 0;
};

// Puts code-page text in at the caret, which moves behind it. False, and the field as it
// was, when any of it is refused: a control code, a refused byte, or more characters
// than the limit leaves room for.
bool typeInto(TextField& field, std::string_view text);
// The whole text replaced by code-page `text`, taken character by character as typed text is
// (a character refused is left out, the others kept in order), with the caret at its end;
// for a field edited elsewhere (the web page's field for a touch screen's keyboard). The
// number of characters left out.
std::size_t replaceText(TextField& field, std::string_view text);
// One press of an editing key (Backspace, Delete, Left, Right, Home, End); others do nothing.
void pressKey(TextField& field, int code);

enum class FieldOutcome {
  None,
  Focused,    // a click into the field gave it the focus
  Entered,    // Enter, or a click elsewhere, left it with its text
  Cancelled,  // Escape left it with the text it had before
  Refused,    // typed text was refused this frame (the field keeps the focus)
};

// One frame: a click into the field takes the focus (and turns the platform's text input
// on); while it has it, the typed text and the editing keys (held ones repeat), and Enter,
// Escape or a click elsewhere leave it. Reads the keyboard and mouse as sampled for the
// frame; a held key's repeat is a timer of the frame's clock.
FieldOutcome textFieldFrame(TextField& field, platform::Platform& platform, FrameClock& clock);
// Lets go of the focus as Enter does, with text input off.
void leaveTextField(TextField& field, platform::Platform& platform);

// Draws the field onto the back buffer: outline and fill (the hover fill while it has the
// focus), the text from where the caret stays in view, and the caret while focused.
void drawTextField(const TextField& field, const StyleColours& colours, platform::Platform& platform);

}  // namespace tromml::gui
