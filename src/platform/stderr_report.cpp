/*
 * Composes each refusal as one string, then writes and flushes it.
 */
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

bool refusedForSize(const std::string& path, std::int64_t size, std::int64_t maxBytes, std::string_view what,
                    std::string_view outcome) {
  // A file exactly at its limit is accepted.
  if (size <= maxBytes) return false;
  // The shift drops fractions: a limit of 1572864 bytes prints as 1 MiB.
  reportRefused(path + ": " + std::string(what) + " larger than " + std::to_string(maxBytes >> 20) + " MiB, " +
                std::string(outcome));
  return true;
}

}  // namespace tromml::platform
