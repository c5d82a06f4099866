// The frames the desktop hands the page's check, as binary PPM files (P6, 8 bits a channel).
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "platform/types.h"

namespace tromml::testing {

// Writes width x height pixels (0xRRGGBB) as a PPM; false when the pixels are not that many
// or the file cannot be written.
inline bool writePpm(const std::string& path, int width, int height, const std::vector<platform::Pixel>& pixels) {
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return false;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  for (const platform::Pixel pixel : pixels) {
    const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

}  // namespace tromml::testing
