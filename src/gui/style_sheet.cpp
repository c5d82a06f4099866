// The style sheet reader: "gui.style" sets the five colours every widget is drawn in.
// Start-up calls loadStyleSheet once, after the widget list exists and before the first
// widget is made. Problems are shown on the screen as the label "error_frame"; the
// reader never stops start-up and never writes into the file.
#include "gui/style_sheet.h"

#include <string>
#include <string_view>

#include "gui/widgets.h"
#include "platform/stderr_report.h"
#include "platform/text.h"

namespace tromml::gui {

namespace {

constexpr std::string_view kIdentifyingLine = "DUSKWIRE_VISUAL_GUI_STYLESHEET V1";

// The error label is made while every colour is still 0, so drawn like any label its
// message would be black text on the label's black picture. It is drawn in a light red
// instead: readable on black, and plainly a complaint rather than part of the menu.
constexpr platform::Colour kErrorTextColour = platform::colourFromRgb(255, 120, 110);

void showStyleError(Toolkit& toolkit, platform::Platform& platform, const std::string& message) {
  const platform::Colour styleForeground = toolkit.styleColours.foreground;
  toolkit.styleColours.foreground = kErrorTextColour;
  createWidget(toolkit, platform, "error_frame", "label", 200, 100, 400, 100, message, "");
  toolkit.styleColours.foreground = styleForeground;
}

// The second field of the line split at single blanks, without copying it: a line may
// be as long as the file.
std::string_view secondField(std::string_view line) {
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = line.substr(first + 1);
  return rest.substr(0, rest.find(' '));
}

// Puts one line through the five tests in their order; every test that holds takes the
// line's value, the second blank-separated field read as a number.
void applyColourLine(StyleColours& colours, std::string_view line) {
  const platform::Colour value = platform::parseNumber(secondField(line));
  const std::string_view head = line.substr(0, 11);
  if (head == "foreground ") colours.foreground = value;
  if (head == "background ") colours.background = value;
  if (platform::findString(line, "foreground_over") > 0) colours.foreground_over = value;
  if (platform::findString(line, "background_over") > 0) colours.background_over = value;
  if (platform::findString(line, "border") > 0) colours.border = value;
}

}  // namespace

void loadStyleSheet(Toolkit& toolkit, platform::Platform& platform, const std::string& path) {
  const bool tooLarge =
      platform::refusedForSize(path, platform.fileSize(path), kMaxStyleSheetBytes, "style sheet", "not read");
  const platform::FileHandle file = tooLarge ? platform::FileHandle::kNone : platform.openFileForUpdate(path);
  if (file.none()) {
    showStyleError(toolkit, platform, "CANNOT OPEN GIVEN STYLEFILE : " + path);
    return;
  }
  loadStyleSheetFromFile(toolkit, platform, file, path);
  platform.closeFile(file);
}

void loadStyleSheetFromFile(Toolkit& toolkit, platform::Platform& platform, platform::FileHandle file,
                            const std::string& path) {
  // A wrong line 1 is reported without stopping: the colour lines after it still count.
  // The label is made before they are read, so it is drawn in the colours from before.
  if (!readStyleIdentifyingLine(platform, file)) {
    showStyleError(toolkit, platform, "INVALID STYLE FILE GIVEN : " + path);
  }
  readStyleColourLines(platform, file, toolkit.styleColours);
}

bool readStyleIdentifyingLine(platform::Platform& platform, platform::FileHandle file) {
  // Line 1 is read even from an empty file (it then reads as "").
  const std::string line = platform.readLine(file);
  return line.size() == kIdentifyingLine.size() && platform::upperCase(line) == kIdentifyingLine;
}

void readStyleColourLines(platform::Platform& platform, platform::FileHandle file, StyleColours& colours) {
  while (!platform.endOfFile(file)) applyColourLine(colours, platform.readLine(file));
}

}  // namespace tromml::gui
