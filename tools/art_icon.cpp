/*
 * Centres the front-facing Tromml on a key-coloured square, enlarged by a whole factor, then turns
 * the key into transparency.
 */
#include "art_icon.h"

#include <algorithm>

#include "art_canvas.h"
#include "art_sprites.h"

namespace tromml::tools::art {

std::vector<std::uint8_t> encodeIcon(int size) {
  const Canvas tromml = paintTromml(Facing::Front);
  // Whole-number scaling keeps the pixels square: a 32-pixel sprite in a 100-pixel icon is tripled
  // to 96, leaving a two-pixel border.
  const int scale = std::max(1, size / tromml.width());
  Canvas icon(size, size, kKey);
  icon.blit(tromml, (size - tromml.width() * scale) / 2, (size - tromml.height() * scale) / 2, scale);
  std::vector<std::uint8_t> alpha;
  alpha.reserve(icon.picture().pixels.size());
  for (const Colour pixel : icon.picture().pixels) alpha.push_back(pixel == kKey ? 0 : 255);
  return encodePngWithAlpha(icon.picture(), alpha);
}

bool writeIcon(const std::string& path, int size) { return writeFile(path, encodeIcon(size)); }

}  // namespace tromml::tools::art
