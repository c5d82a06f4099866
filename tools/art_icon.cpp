#include "art_icon.h"

#include "art_canvas.h"
#include "art_sprites.h"

namespace tromml::tools::art {

std::vector<std::uint8_t> encodeIcon() {
  const Canvas tromml = paintTromml(Facing::Front);
  const int scale = kIconSize / tromml.width();
  Canvas icon(kIconSize, kIconSize, kKey);
  icon.blit(tromml, (kIconSize - tromml.width() * scale) / 2, (kIconSize - tromml.height() * scale) / 2, scale);
  std::vector<std::uint8_t> alpha;
  alpha.reserve(icon.picture().pixels.size());
  for (const Colour pixel : icon.picture().pixels) alpha.push_back(pixel == kKey ? 0 : 255);
  return encodePngWithAlpha(icon.picture(), alpha);
}

bool writeIcon(const std::string& path) { return writeFile(path, encodeIcon()); }

}  // namespace tromml::tools::art
