// The game's own message box, in a window of its own, for when the system's box cannot be
// shown: the same title, text and OK button (message_box_picture.h), centred on the game's
// display, kept above it and modal: the caller waits until OK is clicked or Return, Space or
// Escape is pressed and let go (the release stays with the box, so the game never sees the
// key). Used only by the SDL device.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

struct SDL_Window;

namespace tromml::platform {

// False when no box can be shown here (an off-screen video driver, or no window could be
// made); the caller has then already said it on stderr. repaintParent is called whenever the
// parent window's picture was uncovered while the box is up.
bool showOwnMessageBox(const std::string& title, const std::string& text, MessageIcon icon, SDL_Window* parent,
                       const std::function<void()>& repaintParent);

}  // namespace tromml::platform
