#include "platform/race_link.h"

namespace tromml::platform {

bool offerRaceLink(const std::string& /*link*/, const std::string& /*ownTime*/, const std::string& /*rivalTime*/) {
  return false;
}

}  // namespace tromml::platform
