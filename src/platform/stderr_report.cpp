#include "platform/stderr_report.h"

#include <iostream>
#include <string>

namespace tromml::platform {

void reportRefused(std::string_view message) {
  std::string line = "tromml: ";
  line.append(message);
  line += '\n';
  std::cerr << line << std::flush;
}

}  // namespace tromml::platform
