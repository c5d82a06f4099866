// The address of the game's web page, which share links start with ("PAGE#level=CODE").
// The desktop has no page of its own: packagers name one when they build
// (-DTROMML_SHARE_PAGE=https://...), and without one the editor gives the code alone. In
// the browser it is the page's own address (platform/web/).
#pragma once

#include <string>

namespace tromml::platform {

// "" when there is none.
std::string sharePageAddress();

}  // namespace tromml::platform
