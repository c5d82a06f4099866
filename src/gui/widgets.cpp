// The widget list: widgets are made (or renewed) with their pictures drawn once, shown
// every frame in list order with a hover picture for a button under the pointer, report
// the button clicked, and are removed by id together with their sprites.
#include "gui/widgets.h"

#include <cstdint>

#include "gui/widget_pictures.h"
#include "platform/text.h"

namespace tromml::gui {

namespace {

bool hasOption(const std::string& options, const char* word) { return platform::findString(options, word) > 0; }

// The first widget of the id, walking from the front with the list's cursor, so the cursor
// rests on it afterwards (or on the last widget when none has the id).
Widget* findFirst(CursorList<Widget>& widgets, const std::string& id) {
  widgets.reset();
  while (Widget* widget = widgets.next()) {
    if (widget->id == id) return widget;
  }
  return nullptr;
}

// Both ends inclusive: the mouse area is one pixel wider and taller than the picture.
// Only widgets with a hover picture (buttons) are ever under the mouse.
bool underMouse(const Widget& widget, int mouseX, int mouseY) {
  if (widget.hoverSprite.none()) return false;
  const std::int64_t right = std::int64_t{widget.x} + widget.width;
  const std::int64_t bottom = std::int64_t{widget.y} + widget.height;
  return widget.x <= mouseX && mouseX <= right && widget.y <= mouseY && mouseY <= bottom;
}

}  // namespace

void createWidget(Toolkit& toolkit, platform::Platform& platform, const std::string& id, const std::string& type, int x,
                  int y, int width, int height, const std::string& text, const std::string& options) {
  Widget* widget = nullptr;
  if (hasOption(options, "renew")) {
    // Renew draws the first widget of the id again, from its own type, position and
    // size, into the sprites it already has. Nobody in the game renews; an id that no
    // widget has renews nothing.
    widget = findFirst(toolkit.widgets, id);
    if (widget == nullptr) return;
  } else {
    widget = &toolkit.widgets.add();
    widget->id = id;
    widget->type = type;
    widget->x = x;
    widget->y = y;
    widget->width = width;
    widget->height = height;
    widget->text = text;
    createWidgetSprites(platform, *widget);
  }
  drawWidgetPictures(platform, toolkit.styleColours, *widget, text);
  if (hasOption(options, "border")) drawBorderRing(platform, toolkit.styleColours, *widget);
  // "setparent:" shows the widget's picture once, at its place on the back buffer of the
  // frame being made. It never changes another sprite, so the number after the colon
  // names nothing that matters and is not read.
  if (hasOption(options, "setparent:")) platform.displaySprite(widget->normalSprite, widget->x, widget->y);
}

// Progress bars keep the picture createWidget (or a renew) drew; nothing is redrawn from
// frame to frame. A widget of the type "progressbar" is no type the toolkit knows: like
// any unknown type it has no pictures, shows nothing and never reacts.
void processWidgets(Toolkit& toolkit, platform::Platform& platform) {
  const int mouseX = platform.mouseX();
  const int mouseY = platform.mouseY();
  const bool buttonHeld = platform.mouseButtonDown(1);
  toolkit.widgets.reset();
  while (const Widget* widget = toolkit.widgets.next()) {
    if (underMouse(*widget, mouseX, mouseY)) {
      platform.displaySprite(widget->hoverSprite, widget->x, widget->y);
      // Reported in every frame the button is held; a later button under the mouse
      // overwrites an earlier one, also when another widget covers it.
      if (buttonHeld) toolkit.clickedWidgetId = widget->id;
    } else {
      platform.displaySprite(widget->normalSprite, widget->x, widget->y);
    }
  }
}

// Every widget of the id goes, with its sprites (the quit dialog is made and removed
// again and again). Deleting makes the previous widget current, so the walk goes on
// with the one that followed the deleted one.
void removeWidget(Toolkit& toolkit, platform::Platform& platform, const std::string& id) {
  toolkit.widgets.reset();
  while (Widget* widget = toolkit.widgets.next()) {
    if (widget->id != id) continue;
    platform.freeSprite(widget->normalSprite);
    platform.freeSprite(widget->hoverSprite);
    toolkit.widgets.remove();
  }
}

}  // namespace tromml::gui
