/*
 * Checks the cursor list and the wrap-safe tick comparison by driving their public calls and
 * comparing results with literal values. The list tests build a list through single adds, place
 * the cursor with reset and next, change the list there, then read both the elements and the
 * cursor. The bulk operations have no expected values of their own: they are compared with
 * repeated single ones.
 */
#include "state/cursor_list.h"
#include "state/frame_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tromml {
namespace {

std::vector<int> contents(const CursorList<int>& list) { return {list.begin(), list.end()}; }

CursorList<int> listOf(std::initializer_list<int> values) {
  CursorList<int> list;
  // Each add leaves the cursor on the new element, so the values keep their order and the returned
  // list's cursor is on the last one. Tests that walk the list must call reset first.
  for (int v : values) list.add() = v;
  return list;
}

TEST(CursorList, AddInsertsAfterTheCursorAndAtTheFrontBeforeTheFirst) {
  CursorList<int> list;
  EXPECT_EQ(list.current(), nullptr);
  list.add() = 1;
  list.add() = 3;
  list.reset();
  list.add() = 0;  // before the first: goes to the front
  list.next();     // now on 1
  list.add() = 2;  // after 1
  EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(*list.current(), 2);
}

TEST(CursorList, AddedRecordsAreZeroFilled) {
  struct Record {
    float x;
    std::int32_t number;
  };
  CursorList<Record> list;
  list.add() = Record{1.5f, 7};
  list.reset();
  const Record& added = list.add();
  EXPECT_EQ(added.x, 0.0f);
  EXPECT_EQ(added.number, 0);
}

TEST(CursorList, NextStopsOnTheLastElement) {
  auto list = listOf({1, 2});
  list.reset();
  EXPECT_EQ(*list.next(), 1);
  EXPECT_EQ(*list.next(), 2);
  EXPECT_EQ(list.next(), nullptr);
  // Running off the end returns null but does not move the cursor, so the last element stays
  // current.
  ASSERT_NE(list.current(), nullptr);
  EXPECT_EQ(*list.current(), 2);

  CursorList<int> empty;
  EXPECT_EQ(empty.next(), nullptr);
  EXPECT_TRUE(empty.beforeFirst());
}

// Removing steps the cursor back to the preceding element, or before the first, so the following
// next skips nothing. With 5 1 5 5 2 5, removing the second 5 puts the cursor on 1, and next gives
// the third 5.
TEST(CursorList, DeletingDuringAWalkGoesOnWithTheFollowingElement) {
  struct Case {
    std::initializer_list<int> start;
    int removeValue;
    std::vector<int> left;
  };
  const Case cases[] = {
      {{5, 1, 5, 5, 2, 5}, 5, {1, 2}},
      {{5}, 5, {}},
      {{1, 2, 3}, 7, {1, 2, 3}},
      {{1, 2, 3}, 3, {1, 2}},
  };
  for (const Case& c : cases) {
    auto list = listOf(c.start);
    std::vector<int> visited;
    list.reset();
    while (int* v = list.next()) {
      visited.push_back(*v);
      if (*v == c.removeValue) list.remove();
    }
    EXPECT_EQ(visited, std::vector<int>(c.start));
    EXPECT_EQ(contents(list), c.left);
  }
}

TEST(CursorList, DeletingTheFirstPutsTheCursorBeforeTheFirst) {
  auto list = listOf({1, 2});
  list.reset();
  list.next();
  list.remove();
  EXPECT_TRUE(list.beforeFirst());
  EXPECT_EQ(*list.next(), 2);
}

// addMany and removeMany against the same number of single adds and removes, from every
// cursor position: the same elements in the same order and the same current element.
TEST(CursorList, AddManyAndRemoveManyDoWhatSingleAddsAndRemovesDo) {
  // -1 leaves the cursor before the first element; 0 to 2 put it on 10, 20 or 30.
  for (int cursor = -1; cursor < 3; ++cursor) {
    for (std::size_t count : {0u, 1u, 4u}) {
      // At most 3 + 4 = 7 elements exist, so 9 removals always ask for more than there are.
      for (std::size_t removals : {0u, 2u, 9u}) {
        SCOPED_TRACE(::testing::Message()
                     << "cursor " << cursor << ", " << count << " added, " << removals << " removed");
        auto one = listOf({10, 20, 30});
        auto many = listOf({10, 20, 30});
        one.reset();
        many.reset();
        for (int i = 0; i <= cursor; ++i) {
          one.next();
          many.next();
        }
        for (std::size_t i = 0; i < count; ++i) one.add() = static_cast<int>(i + 1);
        const std::span<int> added = many.addMany(count);
        ASSERT_EQ(added.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
          EXPECT_EQ(added[i], 0);  // zero-filled, as add gives them
          // Writing through the span must change the list itself, which the contents comparison
          // below relies on.
          added[i] = static_cast<int>(i + 1);
        }
        EXPECT_EQ(contents(many), contents(one));
        for (std::size_t i = 0; i < removals; ++i) one.remove();
        many.removeMany(removals);
        EXPECT_EQ(contents(many), contents(one));
        EXPECT_EQ(many.beforeFirst(), one.beforeFirst());
        if (!one.beforeFirst()) {
          EXPECT_EQ(*many.current(), *one.current());
        }
      }
    }
  }
}

TEST(CursorList, ClearEmptiesAndRewinds) {
  auto list = listOf({1, 2, 3});
  // The cursor is on 3 here, so clear has to move it as well as drop the elements.
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_TRUE(list.beforeFirst());
  list.remove();  // nothing to delete: no effect
  EXPECT_EQ(list.count(), 0u);
}

TEST(TickArithmetic, ComparesDifferencesAcrossTheWrap) {
  struct Case {
    std::int32_t now, since, interval;
    bool reached;
  };
  // In the third row the tick goes 139 steps to INT32_MAX, one over the wrap and 10 more, 150 in
  // all. A difference of -1 counts as a huge elapsed time, yet an interval of -3 counts as already
  // reached.
  const Case cases[] = {
      {1000, 850, 150, true},
      {999, 850, 150, false},
      {INT32_MIN + 10, INT32_MAX - 139, 150, true},  // wrapped: 150 ms passed
      {INT32_MIN + 5, INT32_MAX - 139, 150, false},  // wrapped: 145 ms passed
      {-1, 0, 150, true},                            // a mark far in the past
      {5000, 5000, 0, true},
      {5000, 5000, -3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tickReached(c.now, c.since, c.interval), c.reached) << c.now << " " << c.since;
  }
}

}  // namespace
}  // namespace tromml
