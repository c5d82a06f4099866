#include "platform/device/alsa_quiet.h"

#include <alsa/asoundlib.h>

namespace tromml::platform {
namespace {

void ignoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

void keepAlsaQuiet() { snd_lib_error_set_handler(&ignoreAlsaMessage); }

}  // namespace tromml::platform
