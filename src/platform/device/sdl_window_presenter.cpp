// The desktop window's presenter: its own surface where it has one, else a renderer's
// texture. (The page has its own: platform/web/canvas_presenter.cpp.)
#include "platform/device/sdl_presenter.h"

namespace tromml::platform {

std::unique_ptr<SdlPresenter> makeWindowPresenter(SDL_Window* window, int width, int height) {
  std::unique_ptr<SdlPresenter> presenter = makeSurfacePresenter(window);
  if (presenter == nullptr) presenter = makeTexturePresenter(window, width, height);
  return presenter;
}

}  // namespace tromml::platform
