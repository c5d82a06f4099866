#include "gui/style_sheet.h"

namespace tromml::gui {

// Placeholder until the style sheet reader is built.
void loadStyleSheet(GameState&, platform::Platform&, const std::string&) {}

}  // namespace tromml::gui
