// Filing a frame's commands into bands of rows and composing it band by band (called by
// compositor.cpp when it composes and when it flattens a long list): the commands that
// touch a band are laid over it in their order, so a band is done while it sits in the
// cache, with the clear folded in, and tiles side by side go to the kernel as one run.
// Internal to the compositor.
#pragma once

#include <vector>

#include "platform/compositor_commands.h"
#include "platform/compositor_kernels.h"
#include "platform/device/device.h"

namespace tromml::platform::compositing {

class BandComposer {
 public:
  BandComposer(int width, int height, Compositor::Kernel kernel);

  // By band: the columns the frame being composed writes; none in a band left as it is.
  std::vector<Columns> regions;

  // Composes the bands' columns in `regions` of the frame into target.
  void render(FrameList& frameList, const FrameBuffer& target);
  // The regions as rectangles of the target, bands with the same columns joined.
  void listChanged(const FrameBuffer& target, std::vector<FrameRect>& changed) const;
  bool usable(const FrameBuffer& target) const;

 private:
  void fileByBands(FrameList& frameList, int columns, int rows);
  void renderClearedBand(const FrameList& frameList, const Band& frame, int bandTop, int bandEnd, Columns region) const;
  void drawClipped(const Command& command, const Shown& shown, const Band& frame, int bandTop, int bandEnd,
                   Columns region) const;

  int width_;
  int height_;
  KeyedRows keyed_;
  bool portable_;
  std::vector<int> composedBefore_;
};

}  // namespace tromml::platform::compositing
