// In the browser the page shows a won race's link (web/race.js): a button that copies it,
// and the link to copy by hand.
#include <emscripten.h>

#include "platform/race_link.h"

namespace tromml::platform {

bool offerRaceLink(const std::string& link, const std::string& ownTime, const std::string& rivalTime) {
  EM_ASM(
      {
        if (Module.onRaceWon) Module.onRaceWon(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2));
      },
      link.c_str(), ownTime.c_str(), rivalTime.c_str());
  return true;
}

}  // namespace tromml::platform
