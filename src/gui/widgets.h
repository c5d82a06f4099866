// The widget toolkit: widgets drawn once into sprites, shown every frame, reporting clicks.
//   createWidget    start-up (title bar, close button), the main menu and quit dialog,
//                   the style-sheet reader (its error label)
//   processWidgets  the frame loop, once per frame
//   removeWidget    the main menu and quit dialog
#pragma once

#include <string>

#include "gui/widget.h"
#include "platform/platform.h"

namespace tromml::gui {

void createWidget(Toolkit& toolkit, platform::Platform& platform, const std::string& id, const std::string& type, int x,
                  int y, int width, int height, const std::string& text, const std::string& options);
void processWidgets(Toolkit& toolkit, platform::Platform& platform);
void removeWidget(Toolkit& toolkit, platform::Platform& platform, const std::string& id);

}  // namespace tromml::gui
