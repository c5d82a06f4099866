// The frame's display list. Drawing onto the back buffer is recorded here and rendered
// when the frame is presented, band by band of rows with the clear folded in, so each
// row of the frame is written to memory once, and only where the frame differs from the
// one composed before it. The result is exactly that of drawing the
// commands one after another. Called by the Platform facade.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/device/device.h"
#include "platform/fonts.h"
#include "platform/sprites.h"

namespace tromml::platform {

class Compositor {
 public:
  // How colour-keyed sprites are laid down: sprite by sprite through their opaque runs, or
  // with 256- or 512-bit vectors. Every kernel gives the same pixels (the tests compare each
  // one this processor has with the portable one).
  enum class Kernel { Portable, Avx2, Avx512 };
  // Every kernel there is, and those this processor can run; the portable one first.
  static std::vector<Kernel> allKernels();
  static std::vector<Kernel> availableKernels();
  // The kernel the game uses: the one the environment variable TROMML_KERNEL names
  // ("portable", "avx2", "avx512"), so that tests and benchmarks can force each, when this
  // processor runs it; else the widest it runs (a name it cannot run is said on stderr).
  static Kernel bestKernel();
  static const char* kernelName(Kernel kernel);
  // The kernel of that name, if there is one.
  static std::optional<Kernel> kernelNamed(std::string_view name);

  // A kernel the processor cannot run gives the portable one.
  Compositor(int width, int height, Kernel kernel = bestKernel());
  ~Compositor();

  void clear(Pixel colour);
  void fillRect(int x, int y, int w, int h, Pixel colour);
  void outlineRect(int x, int y, int w, int h, Pixel colour);
  void blit(const Sprite& sprite, int x, int y);
  void blitKeyed(const Sprite& sprite, int x, int y);
  // The colour-keyed sprite see-through: its opaque pixels mixed with those under them,
  // `alpha` of 255 being the sprite's share.
  void blendKeyed(const Sprite& sprite, int x, int y, std::uint8_t alpha);
  void blendText(std::shared_ptr<const TextImage> text, int x, int y, Pixel colour);

  // Renders the recorded commands into target in their order and forgets them; they are
  // remembered as the composed frame that sameAsComposed() compares with. When target
  // holds the last composed frame and both start with the same clear, only the parts
  // whose commands differ are composed: the pixels are those of composing it whole.
  void compose(const FrameBuffer& target);
  // The rectangles of the target the last compose() wrote; the rest of it is as it was.
  const std::vector<FrameRect>& changedAreas() const;
  // When on, every frame is composed whole (the tests compare the two ways).
  void composeWhole(bool whole);
  bool empty() const;

  // True when the recorded frame starts with a clear and draws exactly what the last
  // composed one drew: the same commands in the same order over the same clear colour,
  // showing the same pixels. Composing it again would write the same frame.
  bool sameAsComposed() const;
  // Forgets the recorded commands without composing them (their frame is already on show).
  void dropFrame();
  // Forgets the composed frame, so that the next frame is never taken as the same.
  void forgetComposed();

 private:
  struct Commands;
  std::unique_ptr<Commands> commands_;
  int width_;
  int height_;
};

}  // namespace tromml::platform
