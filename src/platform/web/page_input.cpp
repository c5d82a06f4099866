#include "platform/web/page_input.h"

#include "platform/platform.h"

namespace tromml::platform {

namespace {
// A click is five steps: pull to the corner, move to the point, press, end the sample, let go.
constexpr std::size_t kStepsPerClick = 5;
}  // namespace

void PageInput::click(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  if (steps_.size() >= kMaxPendingClicks * kStepsPerClick) return;
  using Kind = MouseEvent::Kind;
  // The game's pointer moves by relative motion and stops at the frame's edges.
  steps_.push_back({false, MouseEvent{Kind::Motion, -kScreenWidth, -kScreenHeight, 0}});
  steps_.push_back({false, MouseEvent{Kind::Motion, x, y, 0}});
  steps_.push_back({false, MouseEvent{Kind::ButtonDown, 0, 0, 1}});
  steps_.push_back({true, MouseEvent{}});
  steps_.push_back({false, MouseEvent{Kind::ButtonUp, 0, 0, 1}});
}

void PageInput::pressKey(int pcScanCode) {
  if (pcScanCode < 1 || pcScanCode > 255) return;
  keys_[static_cast<std::size_t>(pcScanCode)] = true;
  keysPending_ = true;
}

bool PageInput::readKeyboard(Device& inner, bool (&down)[256]) {
  if (!inner.readKeyboard(down)) return false;
  if (!keysPending_) return true;
  for (std::size_t code = 0; code < keys_.size(); ++code) {
    if (keys_[code]) down[code] = true;
  }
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
