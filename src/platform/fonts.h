// Fonts by face name (through fontconfig, so "Arial" gives a metric-compatible face)
// and text rendered into coverage masks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace tromml::platform {

// 8-bit coverage of a rendered text: 0 nothing, 255 full.
struct TextImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

class FontStore {
 public:
  FontStore();
  ~FontStore();
  FontStore(const FontStore&) = delete;
  FontStore& operator=(const FontStore&) = delete;

  bool init();
  // A font of the face at the size in points; 0 when no face can be found.
  FontHandle loadFont(const std::string& face, int points);
  void freeFont(FontHandle font);
  void clear();
  // The text (bytes, read as Latin-1) in the font, or in the default font for handle 0
  // or a freed handle. Empty texts give an empty image.
  std::shared_ptr<const TextImage> render(FontHandle font, const std::string& text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tromml::platform
