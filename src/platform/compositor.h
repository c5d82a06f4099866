// The frame's display list. Drawing onto the back buffer is recorded here and rendered
// when the frame is presented, band by band of rows with the clear folded in, so each
// row of the frame is written to memory once. The result is exactly that of drawing the
// commands one after another. Called by the Platform facade.
#pragma once

#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/fonts.h"
#include "platform/sprites.h"

namespace tromml::platform {

class Compositor {
 public:
  // Colour-keyed sprites are drawn with 512-bit vectors where the processor has them;
  // wideVectorsAllowed false keeps to the portable way (the tests check both).
  Compositor(int width, int height, bool wideVectorsAllowed = true);
  ~Compositor();

  void clear(Pixel colour);
  void fillRect(int x, int y, int w, int h, Pixel colour);
  void outlineRect(int x, int y, int w, int h, Pixel colour);
  void blit(const Sprite& sprite, int x, int y);
  void blitKeyed(const Sprite& sprite, int x, int y);
  void blendText(std::shared_ptr<const TextImage> text, int x, int y, Pixel colour);

  // Renders the recorded commands into target in their order and forgets them.
  void compose(const FrameBuffer& target);
  bool empty() const;

 private:
  struct Commands;
  std::unique_ptr<Commands> commands_;
  int width_;
  int height_;
};

}  // namespace tromml::platform
