// The ALSA library writes its own complaints to stderr (eight lines on a machine without a
// sound card) while SDL probes for sound. The SDL device turns them off before it opens the
// mixer and says in one line of its own when sound is off.
#pragma once

namespace tromml::platform {

void keepAlsaQuiet();

}  // namespace tromml::platform
