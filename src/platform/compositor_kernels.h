// The compositor's kernels: how the rows of one command are laid into a band of the frame.
// Fills, outlines and plain blits are one loop each; colour-keyed sprites and text have a
// portable kernel and, on x86-64, one for 256-bit (AVX2) and one for 512-bit (AVX-512)
// vectors, which also lay a run of tiles side by side in one call. Every kernel gives the
// same pixels. Which kernels this processor runs, and which the game uses, is
// Compositor::availableKernels and Compositor::bestKernel (defined here). Called by
// compositor_bands.cpp; internal to the compositor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/compositor.h"
#include "platform/compositor_commands.h"

namespace tromml::platform::compositing {

// A command as the kernels draw it: its box, the columns [left, right) to draw, and what
// it shows.
struct Drawn {
  Kind kind;
  Pixel colour;
  int x;
  int y;
  int w;
  int h;
  int left;
  int right;
  const Image* image;
  const OpaqueRuns* runs;
  const CollisionMask* mask;
  const TextImage* text;

  Drawn(const Command& c, int from, int to, bool portable)
      : kind(c.kind),
        colour(c.colour),
        x(c.x),
        y(c.y),
        w(c.w),
        h(c.h),
        left(from),
        right(to),
        image(c.kind == Kind::Text ? nullptr : static_cast<const Image*>(c.picture)),
        runs(portable || c.kind == Kind::BlendKeyed ? static_cast<const OpaqueRuns*>(c.keyedShape) : nullptr),
        mask(portable || c.kind == Kind::BlendKeyed ? nullptr : static_cast<const CollisionMask*>(c.keyedShape)),
        text(c.kind == Kind::Text ? static_cast<const TextImage*>(c.picture) : nullptr) {}
};

// The frame's memory seen from row `top` on.
struct Band {
  Pixel* pixels = nullptr;
  int pitch = 0;
  int top = 0;
};

inline Pixel* rowOf(const Band& band, int y) {
  return band.pixels + static_cast<std::size_t>(y - band.top) * static_cast<std::size_t>(band.pitch);
}

// One tile in a band: where its rows start in the frame, in the sprite and in its mask.
struct Tile {
  Pixel* line;
  const Pixel* source;
  const std::uint64_t* bits;
  int width;
};

// The colour-keyed rows of a kernel, drawn over a fresh clear or over what is there, and
// its text rows.
struct KeyedRows {
  void (*overClear)(const Drawn&, const Band&, int, int, Pixel);
  void (*overPixels)(const Drawn&, const Band&, int, int, Pixel);
  void (*text)(const Drawn&, const Band&, int, int);
  // Lays a run of tiles over a fresh clear: sprites shown whole whose width is a multiple
  // of tileStep, at most 64 (one mask word a row). None in the portable kernel.
  void (*tiles)(const Tile*, int, int, std::size_t, Pixel);
  int tileStep;
};

KeyedRows keyedRowsOf(Compositor::Kernel kernel);

void fillRows(const Drawn& c, const Band& target, int first, int end);
void outlineRows(const Drawn& c, const Band& target, int first, int end);
void blitRows(const Drawn& c, const Band& target, int first, int end);
// A colour-keyed sprite laid see-through: each opaque pixel is mixed with the pixel under
// it, the sprite's share being the command's colour (0 to 255). Rare (a ghost a frame), so
// one portable loop serves every kernel.
void blendKeyedRows(const Drawn& c, const Band& target, int first, int end);

// Draws rows [first, end) of the command, already clipped to the screen. With overClear
// the rows hold nothing yet in the command's columns: they are cleared as it draws.
inline void drawRows(const Drawn& c, const KeyedRows& keyed, const Band& target, int first, int end, bool overClear,
                     Pixel clear) {
  switch (c.kind) {
    case Kind::Fill:
      fillRows(c, target, first, end);
      return;
    case Kind::Blit:
      blitRows(c, target, first, end);
      return;
    case Kind::BlitKeyed:
      (overClear ? keyed.overClear : keyed.overPixels)(c, target, first, end, clear);
      return;
    case Kind::Outline:
    case Kind::Text:
    case Kind::BlendKeyed:
      if (overClear) {
        for (int y = first; y < end; ++y) fillPixels(rowOf(target, y) + c.left, c.right - c.left, clear);
      }
      if (c.kind == Kind::Outline) {
        outlineRows(c, target, first, end);
      } else if (c.kind == Kind::Text) {
        keyed.text(c, target, first, end);
      } else {
        blendKeyedRows(c, target, first, end);
      }
      return;
  }
}

}  // namespace tromml::platform::compositing
