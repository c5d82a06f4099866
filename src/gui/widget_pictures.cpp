// Widget pictures. Each picture is drawn between one startDrawing on its sprite and the
// following stopDrawing: outlines in mode 4, filled boxes in mode 0, captions in mode 1
// (no background box, so the fill shows between the letters).
//
// The outline at (1, 1, w - 2, h - 2) is partly covered by the fill at (2, 2, w - 3, h - 3):
// what shows is a one-pixel black margin all round, the border colour along the top and
// the left, and the fill inside. A button's hover outline is drawn at (1, 1, w, h), so its
// right and bottom lines fall outside the sprite and are clipped away.
#include "gui/widget_pictures.h"

#include <algorithm>
#include <cstdint>

#include "platform/text.h"

namespace tromml::gui {

namespace {

using platform::Colour;
using platform::SpriteHandle;

constexpr int kModeFill = 0;

// Every picture below is drawn only into a sprite that exists: sprites are at most
// 16384 pixels a side, so the insets (w - 3 and so on) cannot overflow.
void outline(platform::Platform& platform, int x, int y, int w, int h, Colour colour) {
  platform.drawingMode(platform::kModeOutline);
  platform.drawBox(x, y, w, h, colour);
}

void fill(platform::Platform& platform, int x, int y, int w, int h, Colour colour) {
  platform.drawingMode(kModeFill);
  platform.drawBox(x, y, w, h, colour);
}

void caption(platform::Platform& platform, int x, int y, const std::string& text, Colour colour) {
  platform.drawingMode(platform::kModeTransparentText);
  platform.drawText(x, y, text, colour);
}

void drawButtonNormal(platform::Platform& platform, const StyleColours& colours, const Widget& widget) {
  const int w = widget.width;
  const int h = widget.height;
  platform.startDrawing(widget.normalSprite);
  outline(platform, 1, 1, w - 2, h - 2, colours.border);
  fill(platform, 2, 2, w - 3, h - 3, colours.background);
  caption(platform, 4, 4, widget.text, colours.foreground);
  platform.stopDrawing();
}

void drawButtonHover(platform::Platform& platform, const StyleColours& colours, const Widget& widget) {
  const int w = widget.width;
  const int h = widget.height;
  platform.startDrawing(widget.hoverSprite);
  outline(platform, 1, 1, w, h, colours.border);
  fill(platform, 2, 2, w - 3, h - 3, colours.background_over);
  caption(platform, 4, 4, widget.text, colours.foreground_over);
  platform.stopDrawing();
}

void drawFrame(platform::Platform& platform, const StyleColours& colours, const Widget& widget) {
  const int w = widget.width;
  const int h = widget.height;
  platform.startDrawing(widget.normalSprite);
  outline(platform, 1, 1, w - 2, h - 2, colours.border);
  fill(platform, 2, 2, w - 3, h - 3, colours.background);
  platform.stopDrawing();
}

void drawLabel(platform::Platform& platform, const StyleColours& colours, const Widget& widget,
               const std::string& text) {
  platform.startDrawing(widget.normalSprite);
  caption(platform, 2, 2, text, colours.foreground);
  platform.stopDrawing();
}

void drawProgress(platform::Platform& platform, const StyleColours& colours, const Widget& widget,
                  const std::string& value) {
  const int w = widget.width;
  const int h = widget.height;
  platform.startDrawing(widget.normalSprite);
  outline(platform, 1, 1, w - 2, h - 2, colours.border);
  fill(platform, 2, 2, w - 3, h - 3, platform::kWhite);
  fill(platform, 2, 2, progressFillWidth(w, platform::parseNumber(value)), h - 3, kProgressFillColour);
  platform.stopDrawing();
}

}  // namespace

bool typeHasPictures(const std::string& type) {
  return type == "button" || type == "frame" || type == "label" || type == "progress";
}

void createWidgetSprites(platform::Platform& platform, Widget& widget) {
  if (!typeHasPictures(widget.type)) return;
  widget.normalSprite = platform.createSprite(widget.width, widget.height);
  if (widget.type == "button") widget.hoverSprite = platform.createSprite(widget.width, widget.height);
}

void drawWidgetPictures(platform::Platform& platform, const StyleColours& colours, const Widget& widget,
                        const std::string& text) {
  const bool hasNormal = !widget.normalSprite.none();
  if (widget.type == "button") {
    if (hasNormal) drawButtonNormal(platform, colours, widget);
    if (!widget.hoverSprite.none()) drawButtonHover(platform, colours, widget);
  } else if (!hasNormal) {
    return;
  } else if (widget.type == "frame") {
    drawFrame(platform, colours, widget);
  } else if (widget.type == "label") {
    drawLabel(platform, colours, widget, text);
  } else if (widget.type == "progress") {
    drawProgress(platform, colours, widget, text);
  }
}

void drawBorderRing(platform::Platform& platform, const StyleColours& colours, const Widget& widget) {
  if (widget.normalSprite.none()) return;
  platform.startDrawing(widget.normalSprite);
  outline(platform, 1, 1, widget.width - 2, widget.height - 2, colours.border);
  platform.stopDrawing();
}

int progressFillWidth(int width, int value) {
  const std::int64_t inner = std::max<std::int64_t>(std::int64_t{width} - 3, 0);
  const std::int64_t percent = std::clamp<std::int64_t>(value, 0, 100);
  return static_cast<int>(inner * percent / 100);
}

}  // namespace tromml::gui
