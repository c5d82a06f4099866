// The objects-by-screen index against a plain walk of the object list, through loads,
// deletions and clears.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "game/objects_by_screen.h"

namespace tromml::game {
namespace {

// What the index must answer: the positions on the screen, walking the list in order.
std::vector<std::size_t> walk(const CursorList<LevelObject>& objects, std::int32_t screen) {
  std::vector<std::size_t> found;
  std::size_t position = 0;
  for (const LevelObject& object : objects) {
    if (object.screen == screen) found.push_back(position);
    ++position;
  }
  return found;
}

void expectMatchesWalk(ObjectsByScreen& index, const CursorList<LevelObject>& objects, const char* when) {
  for (std::int32_t screen = -3; screen <= 12; ++screen) {
    const auto indexed = objectsOnScreen(index, objects, screen);
    EXPECT_EQ(std::vector<std::size_t>(indexed.begin(), indexed.end()), walk(objects, screen))
        << when << ", screen " << screen;
  }
}

TEST(ObjectsByScreen, AnswersLikeAWalkOfTheListThroughDeletionsAndClears) {
  std::mt19937 random(7);
  CursorList<LevelObject> objects;
  for (int i = 0; i < 300; ++i) {
    LevelObject& object = objects.add();
    object.screen = static_cast<std::int32_t>(random() % 12) - 2;  // screens -2..9, unordered
    object.x = i;
  }
  ObjectsByScreen index;
  rebuildObjectsByScreen(index, objects);
  expectMatchesWalk(index, objects, "built");

  // Deleting keeps the other objects' order and the rest of the list where it was.
  const std::size_t deletions[] = {0, 297, 150, 150, 3, 200};
  for (const std::size_t position : deletions) {
    const std::int32_t xAfter = objects.begin()[static_cast<std::ptrdiff_t>(position) + 1].x;
    removeIndexedObject(index, objects, position);
    EXPECT_EQ(objects.begin()[static_cast<std::ptrdiff_t>(position)].x, xAfter);
    expectMatchesWalk(index, objects, "after a deletion");
  }
  EXPECT_EQ(objects.count(), 294u);

  // Until every object of a screen is gone.
  while (!walk(objects, 4).empty()) removeIndexedObject(index, objects, walk(objects, 4).front());
  expectMatchesWalk(index, objects, "screen 4 emptied");

  objects.clear();  // a cleared level, behind the index's back
  expectMatchesWalk(index, objects, "cleared");
  objects.add().screen = 5;
  expectMatchesWalk(index, objects, "reloaded");
  removeIndexedObject(index, objects, 7);  // past the end: nothing happens
  EXPECT_EQ(objects.count(), 1u);
}

TEST(ObjectsByScreen, EmptyAndExtremeScreens) {
  CursorList<LevelObject> objects;
  ObjectsByScreen index;
  EXPECT_TRUE(objectsOnScreen(index, objects, 0).empty());
  objects.add().screen = std::numeric_limits<std::int32_t>::min();
  objects.add().screen = std::numeric_limits<std::int32_t>::max();
  rebuildObjectsByScreen(index, objects);
  EXPECT_EQ(objectsOnScreen(index, objects, std::numeric_limits<std::int32_t>::max()).size(), 1u);
  EXPECT_EQ(objectsOnScreen(index, objects, std::numeric_limits<std::int32_t>::min()).front(), 0u);
  EXPECT_TRUE(objectsOnScreen(index, objects, 0).empty());
  EXPECT_EQ(usedScreens(index), 1) << "screens past either end are none of the level's";
  objects.add().screen = 2;
  rebuildObjectsByScreen(index, objects);
  EXPECT_EQ(usedScreens(index), 3);
  objects.add().screen = kMaxMapScreens - 1;
  rebuildObjectsByScreen(index, objects);
  EXPECT_EQ(usedScreens(index), kMaxMapScreens);
}

}  // namespace
}  // namespace tromml::game
