// In the browser the page copies the player's folder into the browser's storage (web/page.js).
#include <emscripten.h>

#include "platform/file_keeping.h"

namespace tromml::platform {

void playerFilesChanged() {
  EM_ASM({
    if (Module.onFilesChanged) Module.onFilesChanged();
  });
}

}  // namespace tromml::platform
