// Seeded random input for whole games on the headless device: pointer moves and clicks
// on the menu (never on the two buttons that quit), the quit dialog opened and closed
// again, steering and stray keys in games, deaths, and Escape only at game over, where it
// returns to the menu. The same seed on the same game gives the same input.
#pragma once

#include <random>

#include "app/game_state.h"
#include "platform/device/headless_device.h"
#include "platform/device/scancodes.h"
#include "platform/platform.h"

namespace tromml::testing {

class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, platform::HeadlessDevice& device, platform::Platform& platform, GameState& state)
      : rng_(seed), device_(device), platform_(platform), state_(state) {}

  // Sets the input of the next frame.
  void act() {
    // Escape is let go in the frame after it was pressed, still at game over.
    if (escapeHeld_) {
      device_.setKey(platform::key::Escape, false);
      escapeHeld_ = false;
      return;
    }
    if (state_.screenState == app::kGameScreen) {
      actInGame();
    } else {
      actOnMenu();
    }
  }

 private:
  int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

  // The close button in the title bar and the dialog's yes-button quit at once; the
  // pointer is never pressed on them (with a margin), nor moved while pressed.
  static bool quits(int x, int y) {
    const bool closeButton = x >= 995 && x <= 1025 && y >= 5 && y <= 35;
    const bool yesButton = x >= 329 && x <= 459 && y >= 316 && y <= 356;
    return closeButton || yesButton;
  }

  void actOnMenu() {
    if (buttonHeld_) {
      if (roll(3) == 0) {
        device_.pushMouseButton(1, false);
        buttonHeld_ = false;
      }
      return;
    }
    const int choice = roll(10);
    if (choice < 4) {
      // Towards a menu button, the dialog's no-button, or anywhere.
      // "F1 NEW GAME" is one target of eight, so the menu and the dialog get their share.
      static constexpr int kTargets[][2] = {{470, 215}, {470, 250}, {470, 285}, {470, 310},
                                            {470, 310}, {520, 336}, {520, 336}, {700, 500}};
      int x = 0;
      int y = 0;
      if (roll(3) == 0) {
        x = roll(1100) - 40;
        y = roll(850) - 40;
      } else {
        const auto& target = kTargets[roll(8)];
        x = target[0] + roll(20) - 10;
        y = target[1] + roll(6) - 3;
      }
      device_.pushMouseMotion(x - platform_.mouseX(), y - platform_.mouseY());
    } else if (choice == 4 && !quits(platform_.mouseX(), platform_.mouseY())) {
      device_.pushMouseButton(1, true);
      buttonHeld_ = true;
    } else if (choice == 5) {
      device_.pushMouseButton(2 + roll(2), roll(2) == 0);
    }
  }

  // Half the runs lead back towards the level's first screen and its rows of ground, so
  // the player does not drift off into empty screens (or above or below the screen) for good.
  int homeward() const {
    if (state_.play.screenIndex > 0) return platform::key::A;
    if (state_.play.screenIndex < 0) return platform::key::D;
    if (state_.play.player.y < 0.0f) return platform::key::S;
    if (state_.play.player.y > 768.0f) return platform::key::W;
    return state_.play.player.y < 384.0f ? platform::key::W : platform::key::S;
  }

  void actInGame() {
    static constexpr int kSteering[] = {platform::key::W, platform::key::A, platform::key::S, platform::key::D};
    // The press that started the game is let go; the menu reads it on its return.
    if (buttonHeld_) {
      device_.pushMouseButton(1, false);
      buttonHeld_ = false;
    }
    if (state_.play.playerDead == 1 && roll(50) == 0) {
      device_.setKey(platform::key::Escape, true);
      escapeHeld_ = true;
      return;
    }
    // Steering: a direction is tapped now and then and kept for a while, so the player
    // makes runs that reach coins, other screens and the ground.
    if (--framesToSteer_ <= 0) {
      device_.setKey(roll(2) == 0 ? kSteering[roll(4)] : homeward(), true);
      framesToSteer_ = 5 + roll(60);
      return;
    }
    const int choice = roll(20);
    if (choice < 8) {
      for (int key : kSteering) device_.setKey(key, false);
    } else if (choice == 8) {
      // A stray key, held or let go: anything but Escape.
      device_.setKey(2 + roll(254), roll(2) == 0);
    } else if (choice == 9) {
      device_.releaseAllKeys();
    }
  }

  std::mt19937 rng_;
  platform::HeadlessDevice& device_;
  platform::Platform& platform_;
  GameState& state_;
  bool buttonHeld_ = false;
  bool escapeHeld_ = false;
  int framesToSteer_ = 0;
};

// The quit dialog is open while its no-button ("105") exists.
inline bool dialogOpen(const GameState& state) {
  for (const gui::Widget& widget : state.toolkit.widgets) {
    if (widget.id == "105") return true;
  }
  return false;
}

}  // namespace tromml::testing
