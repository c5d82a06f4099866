/*
 * Lays out a message box and paints it into an image. drawMessageBoxPicture wraps the text,
 * measures the lines, derives the box's size from them, and then paints from back to front, so
 * later steps cover earlier ones. The rectangles it returns are in the image's own pixels, and the
 * painting uses the same ones. Widths are found by rendering the text, so measuring and drawing
 * must use the same font.
 */
#include "platform/device/message_box_picture.h"

#include <algorithm>

#include "platform/canvas.h"

namespace tromml::platform {
namespace {

constexpr const char* kTextFace = "Liberation Sans";
constexpr int kTextPoints = 10;
constexpr int kMargin = 16;
constexpr int kTitleBarHeight = 26;
constexpr int kIconSize = 32;
constexpr int kLineGap = 4;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kMinWidth = 280;
constexpr int kMaxTextWidth = 640;
constexpr int kMaxWidth = 1000;  // fits on the game's own 1024-pixel picture
constexpr int kMaxLines = 40;
constexpr std::size_t kMaxTextBytes = 4096;  // more would not fit into the lines anyway

int textWidth(FontStore& fonts, FontHandle font, const std::string& text) { return fonts.render(font, text)->width; }

// The longest start of word (at least one byte) that fits in maxWidth.
std::size_t fittingBytes(FontStore& fonts, FontHandle font, const std::string& word, int maxWidth) {
  // Starting at one makes wrapLine's breaking loop shorten the word on each pass, even if a single
  // byte is wider than the line.
  std::size_t bytes = 1;
  while (bytes < word.size() && textWidth(fonts, font, word.substr(0, bytes + 1)) <= maxWidth) ++bytes;
  return bytes;
}

// Fills each line with as many words as fit: if "aa bb" fits but "aa bb cc" does not, the lines
// are "aa bb" and "cc". An empty line still adds one empty entry, which keeps blank lines in the
// message.
void wrapLine(FontStore& fonts, FontHandle font, const std::string& line, int maxWidth,
              std::vector<std::string>& lines) {
  std::string current;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t space = std::min(line.find(' ', start), line.size());
    std::string word = line.substr(start, space - start);
    // Leading spaces vanish because current is still empty, while double spaces inside a line
    // survive as an empty word.
    const std::string joined = current.empty() ? word : current + ' ' + word;
    if (textWidth(fonts, font, joined) <= maxWidth) {
      current = joined;
    } else {
      if (!current.empty()) lines.push_back(current);
      // A word wider than a whole line (a long path, say) is broken where the line is full.
      while (textWidth(fonts, font, word) > maxWidth) {
        const std::size_t bytes = fittingBytes(fonts, font, word, maxWidth);
        lines.push_back(word.substr(0, bytes));
        word.erase(0, bytes);
      }
      // What is left of a broken word opens the next line, so following words can still join it.
      current = word;
    }
    start = space + 1;
  }
  lines.push_back(current);
}

void drawCentred(Image& image, const TextImage& text, const BoxRect& area, Pixel colour) {
  blendText(image, area.x + (area.w - text.width) / 2, area.y + (area.h - text.height) / 2, text, colour);
}

void drawInformationIcon(Image& image, FontStore& fonts, const BoxRect& area) {
  const int radius = area.w / 2;
  const int cx = area.x + radius;
  const int cy = area.y + radius;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      // Distances are doubled to measure from pixel centres in whole numbers. For a 32-pixel area
      // dx runs from -31 to 31, so the disc is symmetric, and the limit is doubled likewise: 4 *
      // 16 * 16 = 1024.
      const int dx = 2 * (x - cx) + 1;
      const int dy = 2 * (y - cy) + 1;
      if (dx * dx + dy * dy <= 4 * radius * radius) image.at(x, y) = kBoxIcon;
    }
  }
  drawCentred(image, *fonts.render(FontHandle::kNone, "i"), area, kBoxTitleText);
}

}  // namespace

std::vector<std::string> wrapMessageText(FontStore& fonts, FontHandle font, const std::string& wholeText,
                                         int maxWidth) {
  const std::string text = wholeText.substr(0, kMaxTextBytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= gives empty text one empty line, and text ending in a line end a last empty one. The
  // line limit is checked only between source lines, and one of them can wrap into many, hence the
  // resize below.
  while (start <= text.size() && static_cast<int>(lines.size()) < kMaxLines) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    wrapLine(fonts, font, text.substr(start, end - start), maxWidth, lines);
    // Steps over the second half of "\r\n", which would otherwise count as an extra blank line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  lines.resize(std::min<std::size_t>(lines.size(), kMaxLines));
  return lines;
}

MessageBoxPicture drawMessageBoxPicture(FontStore& fonts, const std::string& title, const std::string& text,
                                        MessageIcon icon) {
  const FontHandle font = fonts.loadFont(kTextFace, kTextPoints);  // none, the default font, if missing
  const std::vector<std::string> lines = wrapMessageText(fonts, font, text, kMaxTextWidth);
  // "Ag" has both a tall letter and one that reaches below the baseline, so the height suits mixed
  // text. The floor of 1 keeps lines apart even if the font reports no height.
  const int lineHeight = std::max(fonts.render(font, "Ag")->height, 1) + kLineGap;
  int linesWidth = 0;
  for (const std::string& line : lines) linesWidth = std::max(linesWidth, textWidth(fonts, font, line));
  const auto titleText = fonts.render(FontHandle::kNone, title.substr(0, kMaxTextBytes));

  MessageBoxPicture box;
  const bool withIcon = icon == MessageIcon::Information;
  const int iconSpace = withIcon ? kIconSize + kMargin : 0;
  // Text 300 pixels wide with the icon gives 48 + 300 + 32 = 380. Text at the full 640 gives 720,
  // so usually only a long title meets the upper limit.
  const int width = std::clamp(std::max({iconSpace + linesWidth, titleText->width, kButtonWidth}) + 2 * kMargin,
                               kMinWidth, kMaxWidth);
  const int textHeight = static_cast<int>(lines.size()) * lineHeight;
  const int bodyHeight = std::max(textHeight, withIcon ? kIconSize : 0);
  // With a 32-pixel body this is 26 + 16 + 32 + 16 + 28 + 16 = 134, which puts the button's top at
  // 134 - 16 - 28 = 90.
  const int height = kTitleBarHeight + kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;

  box.titleBar = {0, 0, width, kTitleBarHeight};
  if (withIcon) box.icon = {kMargin, kTitleBarHeight + kMargin, kIconSize, kIconSize};
  box.text = {kMargin + iconSpace, kTitleBarHeight + kMargin, linesWidth, textHeight};
  box.okButton = {(width - kButtonWidth) / 2, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};

  box.image = Image(width, height, kBoxFace);
  Image& image = box.image;
  fillRect(image, 0, 0, width, kTitleBarHeight, kBoxTitleBar);
  blendText(image, kMargin, (kTitleBarHeight - titleText->height) / 2, *titleText, kBoxTitleText);
  // Drawn after the title bar, which would otherwise cover the border's top edge.
  outlineRect(image, 0, 0, width, height, kBoxBorder);
  if (withIcon) drawInformationIcon(image, fonts, box.icon);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    blendText(image, box.text.x, box.text.y + static_cast<int>(i) * lineHeight + kLineGap / 2,
              *fonts.render(font, lines[i]), kBoxText);
  }
  fillRect(image, box.okButton.x, box.okButton.y, box.okButton.w, box.okButton.h, kBoxButton);
  outlineRect(image, box.okButton.x, box.okButton.y, box.okButton.w, box.okButton.h, kBoxBorder);
  drawCentred(image, *fonts.render(FontHandle::kNone, "OK"), box.okButton, kBoxText);
  // Freed only here because the lines are rendered with it until just above.
  fonts.freeFont(font);
  return box;
}

}  // namespace tromml::platform
