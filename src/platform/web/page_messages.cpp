#include "platform/web/page_messages.h"

#include <emscripten.h>

namespace tromml::platform {

void tellPageGameEnded(int exitCode, const std::string& recording) {
  EM_ASM(
      {
        if (Module.onGameEnded) Module.onGameEnded($0, UTF8ToString($1));
      },
      exitCode, recording.c_str());
}

void tellPageReplayDone(int exitCode, const std::string& summary, const std::string& errors) {
  EM_ASM(
      {
        if (Module.onReplayDone) Module.onReplayDone($0, UTF8ToString($1), UTF8ToString($2));
      },
      exitCode, summary.c_str(), errors.c_str());
}

void tellPageSharedLevelRefused(const std::string& reason) {
  EM_ASM(
      {
        if (Module.onSharedLevelRefused) Module.onSharedLevelRefused(UTF8ToString($0));
      },
      reason.c_str());
}

std::string pageFragment() {
  const char* fragment = emscripten_run_script_string("location.hash");
  return fragment != nullptr ? std::string(fragment) : std::string();
}

}  // namespace tromml::platform
