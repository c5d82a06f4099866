// The browser has no ALSA to keep quiet.
#include "platform/device/alsa_quiet.h"

namespace tromml::platform {

void keepAlsaQuiet() {}

}  // namespace tromml::platform
