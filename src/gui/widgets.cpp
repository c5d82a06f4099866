#include "gui/widgets.h"

namespace tromml::gui {

// Placeholders until the toolkit is built.
void createWidget(GameState&, platform::Platform&, const std::string&, const std::string&, int, int, int, int,
                  const std::string&, const std::string&) {}
void processWidgets(GameState&, platform::Platform&) {}
void removeWidget(GameState&, platform::Platform&, const std::string&) {}

}  // namespace tromml::gui
