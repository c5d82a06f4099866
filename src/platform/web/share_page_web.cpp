// In the browser share links start with the page's own address (without its fragment).
#include <emscripten.h>

#include <string>

#include "platform/share_page.h"

namespace tromml::platform {

std::string sharePageAddress() {
  const char* address = emscripten_run_script_string("location.origin + location.pathname + location.search");
  return address != nullptr ? std::string(address) : std::string();
}

}  // namespace tromml::platform
