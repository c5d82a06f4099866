// The two ways the SDL window shows the frame, behind one interface:
//   SdlSurfacePresenter  writes what changed into the window's own surface and hands the
//                        window system just those rectangles (on X11 a shared-memory put
//                        of each); the desktop's way
//   SdlTexturePresenter  copies what changed into a streaming texture and draws that
//                        through a renderer; where the window has no surface of its own
// The page shows the frame on its canvas by itself (platform/web/canvas_presenter.cpp).
// Both show the frame sharply scaled with its aspect kept, black bars beside it. Owned by
// SdlWindow, which picks one when the window is made.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/device/device.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace tromml::platform {

// The frame as the window holds it: width x height pixels, rows one after another.
struct FrameView {
  const Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// The part of `area` that lies within a frame of width x height; empty (w or h 0) when none does.
inline FrameRect withinFrame(const FrameRect& area, int width, int height) {
  const int left = std::clamp(area.x, 0, width);
  const int top = std::clamp(area.y, 0, height);
  const int right = std::clamp(area.x + std::max(area.w, 0), left, width);
  const int bottom = std::clamp(area.y + std::max(area.h, 0), top, height);
  return FrameRect{left, top, right - left, bottom - top};
}

class SdlPresenter {
 public:
  virtual ~SdlPresenter() = default;
  // Takes the changed areas of the frame, or all of it when `whole`.
  virtual void take(const FrameView& frame, std::span<const FrameRect> changed, bool whole) = 0;
  // Shows what was taken; `spoiled`: the window lost what it showed, show all of it.
  virtual void show(bool spoiled) = 0;
  // The window's size changed.
  virtual void resized() = 0;
};

// Where a frame of width x height lies in an output of outputWidth x outputHeight: whole
// multiples when the output has room for twice the frame, else as large as the aspect
// allows; centred.
struct Viewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
Viewport viewportFor(int width, int height, int outputWidth, int outputHeight);

// The window's presenter: on the desktop its surface's, else a texture's; on the page the
// canvas'. Null (SDL's reason in SDL_GetError) when none can be made.
std::unique_ptr<SdlPresenter> makeWindowPresenter(SDL_Window* window, int width, int height);
// Null when the window has no surface of its own.
std::unique_ptr<SdlPresenter> makeSurfacePresenter(SDL_Window* window);
// Null (SDL's reason in SDL_GetError) when no renderer or texture can be made.
std::unique_ptr<SdlPresenter> makeTexturePresenter(SDL_Window* window, int width, int height);

}  // namespace tromml::platform
