// In the browser the page keeps the player's files in the browser's storage, file by file
// (web/player_files.js): it hears of every file written or removed, and a save's files are kept
// in one step of the page's, which the game waits for (handing the browser its turn).
#include <emscripten.h>

#include <cstdlib>

#include "platform/file_keeping.h"

// clang-format off
EM_JS(void, tellPageFileChanged, (const char* path), {
  if (Module.playerFiles) Module.playerFiles.changed(UTF8ToString(path));
});
// The page's number for a change of several files; 0 when the page has nothing to wait for.
EM_JS(int, pageBeginsChange, (), { return Module.playerFiles ? Module.playerFiles.begin() : 0; });
// 1 once the change may go on, 0 while it waits for its turn.
EM_JS(int, pageChangeReady, (int ticket), { return Module.playerFiles.ready(ticket); });
EM_JS(void, pageKeepsChange, (int ticket), { Module.playerFiles.keep(ticket); });
// -1 while the page keeps the change, 1 when it is kept, 0 when it was refused.
EM_JS(int, pageChangeKept, (int ticket), { return Module.playerFiles.kept(ticket); });
// Why it was refused (to be freed).
EM_JS(char*, pageChangeRefusal, (int ticket), { return allocateUTF8(Module.playerFiles.refusal(ticket)); });
EM_JS(void, pageEndsChange, (int ticket), { Module.playerFiles.end(ticket); });
// clang-format on

namespace tromml::platform {

namespace {
// How long each look at the page's answer waits: a save is not held up noticeably.
constexpr unsigned kLookEveryMs = 4;
}  // namespace

void playerFileChanged(const std::string& path) { tellPageFileChanged(path.c_str()); }

PlayerFilesChange::PlayerFilesChange() : ticket_(pageBeginsChange()) {
  while (ticket_ != 0 && pageChangeReady(ticket_) == 0) emscripten_sleep(kLookEveryMs);
}

PlayerFilesChange::~PlayerFilesChange() {
  if (ticket_ != 0) pageEndsChange(ticket_);
}

bool PlayerFilesChange::keep(std::string& reason) {
  if (ticket_ == 0) return true;
  pageKeepsChange(ticket_);
  int kept = -1;
  while ((kept = pageChangeKept(ticket_)) < 0) emscripten_sleep(kLookEveryMs);
  if (kept == 0) {
    char* refusal = pageChangeRefusal(ticket_);
    reason = refusal != nullptr ? refusal : "";
    std::free(refusal);
  }
  pageEndsChange(ticket_);
  ticket_ = 0;
  return kept == 1;
}

}  // namespace tromml::platform
