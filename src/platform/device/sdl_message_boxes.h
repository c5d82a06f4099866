// The SDL device's message boxes: the system's, or the game's own (sdl_message_box.h) where
// the system cannot show one. Modal over the game's window, which gets the pointer back while
// a box is up and the keyboard back after it. Owned by the SDL device.
#pragma once

#include <string>

#include "platform/types.h"

namespace tromml::platform {

class SdlWindow;

class SdlMessageBoxes {
 public:
  explicit SdlMessageBoxes(SdlWindow& window) : window_(window) {}
  // Returns when the box is closed.
  void show(const std::string& title, const std::string& text, MessageIcon icon);

 private:
  void takeKeyboardBack();

  SdlWindow& window_;
};

}  // namespace tromml::platform
