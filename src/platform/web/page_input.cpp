/*
 * Turns page gestures into queued relative mouse steps and a set of pressed keys, which the game
 * drains through takeMouseEvent and readKeyboard. Press, drag and release share the held button
 * and its last point, so a move can be queued as a difference. Queued steps go out before the
 * inner device's mouse events, while keys are merged into its snapshot.
 */
#include "platform/web/page_input.h"

#include <algorithm>

#include "platform/platform.h"

namespace tromml::platform {

namespace {
// A click is five steps: pull to the corner, move to the point, press, end the sample, let go.
constexpr std::size_t kStepsPerClick = 5;
constexpr std::size_t kMaxPendingSteps = PageInput::kMaxPendingClicks * kStepsPerClick;

bool insideFrame(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }
}  // namespace

bool PageInput::roomFor(std::size_t steps) const { return steps_.size() + steps <= kMaxPendingSteps; }

void PageInput::press(int x, int y, int button) {
  if (!insideFrame(x, y) || (button != mouse_button::Left && button != mouse_button::Right) || heldButton_ != 0 ||
      !roomFor(kStepsPerClick))
    return;
  using Kind = MouseEvent::Kind;
  // The game's pointer moves by relative motion and stops at the frame's edges.
  steps_.push_back({false, MouseEvent{Kind::Motion, -kScreenWidth, -kScreenHeight, 0}});
  steps_.push_back({false, MouseEvent{Kind::Motion, x, y, 0}});
  steps_.push_back({false, MouseEvent{Kind::ButtonDown, 0, 0, button}});
  steps_.push_back({true, MouseEvent{}});
  heldButton_ = button;
  heldX_ = x;
  heldY_ = y;
}

void PageInput::dragTo(int x, int y) {
  // Asks for five free places though a move takes one, so the release still fits. At 36 of 40
  // steps a move is refused; the held point stays, so the next accepted move covers the whole
  // distance.
  if (heldButton_ == 0 || !roomFor(kStepsPerClick)) return;
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
  if (x == heldX_ && y == heldY_) return;
  steps_.push_back({false, MouseEvent{MouseEvent::Kind::Motion, x - heldX_, y - heldY_, 0}});
  heldX_ = x;
  heldY_ = y;
}

void PageInput::release() {
  if (heldButton_ == 0) return;
  // Needs no room check: press asks for five places and fills four, so this brings the queue to 40
  // at most.
  steps_.push_back({false, MouseEvent{MouseEvent::Kind::ButtonUp, 0, 0, heldButton_}});
  heldButton_ = 0;
}

void PageInput::click(int x, int y, int button) {
  if (heldButton_ != 0) return;
  press(x, y, button);
  // Does nothing when press was refused, since no button is held then.
  release();
}

void PageInput::pressKey(int pcScanCode) {
  if (pcScanCode < 1 || pcScanCode > 255) return;
  keys_[static_cast<std::size_t>(pcScanCode)] = true;
  keysPending_ = true;
}

bool PageInput::readKeyboard(Device& inner, bool (&down)[kKeyCount]) {
  if (!inner.readKeyboard(down)) return false;
  if (!keysPending_) return true;
  for (std::size_t code = 0; code < keys_.size(); ++code) {
    if (keys_[code]) down[code] = true;
  }
  // Two presses of one key before a snapshot count as one.
  keys_.fill(false);
  keysPending_ = false;
  return true;
}

bool PageInput::takeMouseEvent(Device& inner, MouseEvent& event) {
  if (steps_.empty()) return inner.takeMouseEvent(event);
  const Step step = steps_.front();
  steps_.pop_front();
  if (step.endOfSample) return false;
  event = step.event;
  return true;
}

}  // namespace tromml::platform
