/*
 * Passes the game's results to optional handlers on the page's Module object and reads the link's
 * fragment back. Each message is dropped when its handler is not set. Strings cross as pointers
 * that the script copies during the call, so the caller's text need not outlive it.
 */
#include "platform/web/page_messages.h"

#include <emscripten.h>

namespace tromml::platform {

void tellPageGameEnded(int exitCode, const std::string& recording, bool editor) {
  // The bool crosses as a number, and comparing it with 0 gives the handler a real boolean.
  EM_ASM(
      {
        if (Module.onGameEnded) Module.onGameEnded($0, UTF8ToString($1), $2 != 0);
      },
      exitCode, recording.c_str(), editor);
}

void tellPageReplayDone(int exitCode, const std::string& summary, const std::string& errors) {
  EM_ASM(
      {
        if (Module.onReplayDone) Module.onReplayDone($0, UTF8ToString($1), UTF8ToString($2));
      },
      exitCode, summary.c_str(), errors.c_str());
}

void tellPageSharedLevelRefused(const std::string& reason, bool fromFile) {
  EM_ASM(
      {
        if (Module.onSharedLevelRefused) Module.onSharedLevelRefused(UTF8ToString($0), $1 != 0);
      },
      reason.c_str(), fromFile);
}

void tellPageRaceRefused(const std::string& reason) {
  EM_ASM(
      {
        if (Module.onRaceRefused) Module.onRaceRefused(UTF8ToString($0));
      },
      reason.c_str());
}

void tellPageLevelFile(const std::string& name, const std::string& content, const std::string& reason) {
  EM_ASM(
      {
        if (Module.onLevelFile) Module.onLevelFile(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2));
      },
      name.c_str(), content.c_str(), reason.c_str());
}

std::string pageFragment() {
  const char* fragment = emscripten_run_script_string("location.hash");
  // Copied at once, because the returned text lies in a buffer that the next such call reuses.
  return fragment != nullptr ? std::string(fragment) : std::string();
}

}  // namespace tromml::platform
