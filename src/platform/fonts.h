// Fonts by face name (through the font lookup, so "Arial" gives a metric-compatible face)
// and text rendered into coverage masks. No font (FontHandle::kNone) is the default: bold Liberation
// Sans whose lines are at most 16 pixels high, used by the heads-up display and the
// widget captions. Called by the Platform facade.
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
  // A font of the face at the size in desktop points (96 dots per inch). A face name
  // fontconfig does not know gives its fallback face, as on the desktop; none for a size
  // outside 1 to 1000 points or when no font file can be opened.
  FontHandle loadFont(const std::string& face, int points);
  void freeFont(FontHandle font);
  void clear();
  // The text (in the game's code page) in the font, or in the default font for none
  // or a freed handle. Empty texts give an empty image.
  std::shared_ptr<const TextImage> render(FontHandle font, const std::string& text);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tromml::platform
