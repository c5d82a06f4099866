// Composing only what changed gives every frame exactly the pixels of composing it whole.
// Two games run side by side on the same seeded input: one as the game runs, composing
// only what differs from the frame on show, the other composing every frame whole. Each
// frame they present is compared pixel for pixel, and every pixel that changed from one
// presented frame to the next must lie in the rectangles handed to the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/device/headless_device.h"
#include "platform/device/scancodes.h"
#include "support/headless_game.h"
#include "support/random_player.h"

namespace tromml {
namespace {

constexpr std::uint32_t kFrameMs = 10;

struct Game {
  platform::HeadlessDevice device;
  platform::Platform platform{device};
  GameState state;
  app::GameDriver driver{state, platform};
};

// What the frames compared so far showed.
struct Tally {
  long compared = 0;
  long inPart = 0;  // composed in part: less than the whole screen handed on
  long different = 0;
  long changedOutsideAreas = 0;
  std::string firstFault;
};

class TwinGames {
 public:
  TwinGames() {
    std::filesystem::copy(TROMML_RUNTIME_DIR, dir_.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    whole.platform.composeWholeFrames(true);
  }

  // The first level of the level list, as the editor is started on it.
  static std::string firstLevel() {
    std::ifstream list("data/levels/levellist.txt");
    std::string line;
    while (std::getline(list, line)) {
      const auto equals = line.find('=');
      if (line.rfind("map", 0) == 0 && equals != std::string::npos) {
        std::string map = line.substr(line.find_first_not_of(' ', equals + 1));
        while (!map.empty() && (map.back() == '\r' || map.back() == ' ')) map.pop_back();
        return map;
      }
    }
    return {};
  }

  bool start(bool edit) {
    if (edit) {
      part.state.editor.document.map = whole.state.editor.document.map = firstLevel();
    }
    return part.driver.start(edit) && whole.driver.start(edit);
  }

  // Runs a frame of both games and compares what they show.
  void frame() {
    part.device.advance(kFrameMs);
    whole.device.advance(kFrameMs);
    part.driver.frame();
    whole.driver.frame();
    if (part.platform.lastFlipShowedAgain() && whole.platform.lastFlipShowedAgain()) return;
    compare();
  }

  // Both devices, to give them the same input.
  template <typename Act>
  void both(Act act) {
    act(part.device);
    act(whole.device);
  }

  const Tally& tally() const { return tally_; }

  Game part;
  Game whole;

 private:
  void compare() {
    const std::span<const platform::Pixel> shown = part.device.presentedPixels();
    const std::span<const platform::Pixel> expected = whole.device.presentedPixels();
    ++tally_.compared;
    if (shown.empty() || !std::equal(shown.begin(), shown.end(), expected.begin(), expected.end())) {
      ++tally_.different;
      note("a frame composed in part differs from the frame composed whole");
    }
    const std::vector<platform::FrameRect>& areas = part.device.changedAtLastPresent();
    long areaPixels = 0;
    for (const platform::FrameRect& area : areas) areaPixels += long{area.w} * area.h;
    if (areaPixels < long{part.device.screenWidth()} * part.device.screenHeight()) ++tally_.inPart;
    if (previous_.size() == shown.size() && changedOutside(areas, shown)) {
      ++tally_.changedOutsideAreas;
      note("a pixel changed outside the rectangles handed to the device");
    }
    previous_.assign(shown.begin(), shown.end());
  }

  // Whether a pixel differs from the previous frame outside the areas, row by row.
  bool changedOutside(const std::vector<platform::FrameRect>& areas, std::span<const platform::Pixel> shown) const {
    const auto width = static_cast<std::size_t>(part.device.screenWidth());
    std::vector<bool> inside(width);
    for (std::size_t y = 0; y * width < shown.size(); ++y) {
      const std::size_t row = y * width;
      if (std::equal(shown.begin() + row, shown.begin() + row + width, previous_.begin() + row)) continue;
      std::fill(inside.begin(), inside.end(), false);
      for (const platform::FrameRect& a : areas) {
        if (int(y) < a.y || int(y) >= a.y + a.h) continue;
        std::fill(inside.begin() + a.x, inside.begin() + a.x + a.w, true);
      }
      for (std::size_t x = 0; x < width; ++x) {
        if (!inside[x] && shown[row + x] != previous_[row + x]) return true;
      }
    }
    return false;
  }

  void note(const std::string& fault) {
    if (tally_.firstFault.empty()) {
      tally_.firstFault = fault + " (frame " + std::to_string(tally_.compared) + ", screen " +
                          std::string(app::screenStateName(part.state.screenState)) + ")";
    }
  }

  testing::WorkingDir dir_;
  Tally tally_;
  std::vector<platform::Pixel> previous_;
};

void expectExact(const Tally& tally) {
  EXPECT_EQ(tally.different, 0) << tally.firstFault;
  EXPECT_EQ(tally.changedOutsideAreas, 0) << tally.firstFault;
  EXPECT_GT(tally.inPart, tally.compared / 4) << "most frames compared are composed in part";
}

// The menu with its hover pictures, the quit dialog, games with walking, paging, coins,
// deaths, banners and game over, and the return to the menu.
TEST(PartialFrames, SeededRandomGamesShowWhatWholeFramesShow) {
  TwinGames games;
  ASSERT_TRUE(games.start(false));
  constexpr unsigned kSeed = 20261217u;
  testing::RandomPlayer partPlayer(kSeed, games.part.device, games.part.platform, games.part.state);
  testing::RandomPlayer wholePlayer(kSeed, games.whole.device, games.whole.platform, games.whole.state);
  const GameState& state = games.part.state;
  long dialogs = 0, levelStarts = 0, deaths = 0, pages = 0, returnsToMenu = 0;
  for (long frame = 0; frame < 4000; ++frame) {
    partPlayer.act();
    wholePlayer.act();
    const bool dialogWasOpen = testing::dialogOpen(state);
    const auto levelsBefore = state.play.levelsStarted;
    const auto livesBefore = state.play.lives;
    const auto screenBefore = state.play.screenIndex;
    const bool inGame = state.screenState == app::kGameScreen;
    games.frame();
    ASSERT_TRUE(games.part.driver.running() && games.whole.driver.running()) << "frame " << frame;
    dialogs += !dialogWasOpen && testing::dialogOpen(state);
    levelStarts += state.play.levelsStarted > levelsBefore;
    deaths += state.play.lives < livesBefore;
    pages += inGame && state.play.screenIndex != screenBefore;
    returnsToMenu += inGame && state.screenState != app::kGameScreen;
  }
  std::printf("compared %ld frames (%ld in part): %ld dialogs, %ld level starts, %ld deaths, %ld pages, %ld returns\n",
              games.tally().compared, games.tally().inPart, dialogs, levelStarts, deaths, pages, returnsToMenu);
  expectExact(games.tally());
  EXPECT_GT(dialogs, 0);
  EXPECT_GT(levelStarts, 0);
  EXPECT_GT(deaths, 0);
  EXPECT_GT(pages, 0);
  EXPECT_GT(returnsToMenu, 0) << "game over and back to the menu";
}

// The level editor redraws its picture of the level in place: painting with each tool
// (keys 1 to 4) and erasing (the eraser, key 0, and the right button), undoing and
// redoing, paging and the grid.
TEST(PartialFrames, SeededRandomEditingShowsWhatWholeFramesShow) {
  namespace key = platform::key;
  namespace mouse_button = platform::mouse_button;
  TwinGames games;
  ASSERT_TRUE(games.start(true));
  std::mt19937 rng(20261217u);
  const auto roll = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); };
  std::vector<int> held;
  int x = 0;
  int y = 0;
  long placed = 0, erased = 0, undos = 0;
  for (long frame = 0; frame < 1500; ++frame) {
    // Undo and redo act as Z is released: the frame after the press.
    bool undoing = std::find(held.begin(), held.end(), key::Z) != held.end();
    for (const int key : held) games.both([&](auto& device) { device.setKey(key, false); });
    held.clear();
    const auto press = [&](std::initializer_list<int> keys) {
      for (const int key : keys) {
        games.both([&](auto& device) { device.setKey(key, true); });
        held.push_back(key);
      }
    };
    const int choice = roll(20);
    if (choice < 8) {
      // Somewhere on the level's screen, or on the palette; never the close button.
      const int toX = roll(960);
      const int toY = roll(760);
      games.both([&](auto& device) { device.pushMouseMotion(toX - x, toY - y); });
      x = toX;
      y = toY;
    } else if (choice < 10) {
      const bool down = choice == 8;
      games.both([&](auto& device) { device.pushMouseButton(mouse_button::Left, down); });
    } else if (choice == 10) {
      const bool down = roll(2) == 0;
      games.both([&](auto& device) { device.pushMouseButton(mouse_button::Right, down); });
    } else if (choice == 11) {
      press({key::digit(roll(5))});  // a tool by its key, 0 the eraser
    } else if (choice == 12) {
      roll(3) == 0 ? press({key::LeftCtrl, key::LeftShift, key::Z}) : press({key::LeftCtrl, key::Z});
      undoing = true;
      ++undos;
    } else if (choice == 13 && roll(4) == 0) {
      press({roll(2) == 0 ? key::PageDown : key::PageUp});
    } else if (choice == 14 && roll(4) == 0) {
      press({key::G});
    }
    const std::size_t objectsBefore = games.part.state.editor.document.level.objects().size();
    games.frame();
    ASSERT_TRUE(games.part.driver.running() && games.whole.driver.running()) << "frame " << frame;
    const std::size_t objectsAfter = games.part.state.editor.document.level.objects().size();
    if (!undoing) {
      placed += objectsAfter > objectsBefore;
      erased += objectsAfter < objectsBefore;
    }
  }
  std::printf("compared %ld frames (%ld in part): %ld placed, %ld erased, %ld undos or redos\n", games.tally().compared,
              games.tally().inPart, placed, erased, undos);
  expectExact(games.tally());
  EXPECT_GT(placed, 10);
  EXPECT_GT(erased, 10);
}

}  // namespace
}  // namespace tromml
