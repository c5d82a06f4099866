#include "game/object_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tromml::game {
namespace {

// Texts on both sides of the inline limit: copies, moves and reassignment between the two
// forms keep the text, and the sanitizers' leak check sees every heap text freed.
TEST(ObjectTextTest, KeepsTextsOfEveryLengthThroughCopiesMovesAndReassignment) {
  const std::string lengths[] = {"", "coin", std::string(ObjectText::kInlineCapacity, 'a'),
                                 std::string(ObjectText::kInlineCapacity + 1, 'b'), std::string(300, 'c')};
  for (const std::string& text : lengths) {
    SCOPED_TRACE(text.size());
    ObjectText original(text);
    EXPECT_EQ(original.view(), text);

    ObjectText copy(original);
    EXPECT_EQ(copy, original);
    ObjectText moved(std::move(copy));
    EXPECT_EQ(moved.view(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

    for (const std::string& other : lengths) {
      ObjectText target(other);
      target = original;
      EXPECT_EQ(target.view(), text);
      target = std::string_view(other);
      EXPECT_EQ(target.view(), other);
      target = std::move(moved);
      EXPECT_EQ(target.view(), text);
      moved = target;
    }
    original = original;
    EXPECT_EQ(original.str(), text);
  }
}

// The loader's form reads a fixed block past a short text; only the text counts.
TEST(ObjectTextTest, ATextFollowedByMoreBytesKeepsOnlyItself) {
  const std::string buffer = "coin\0" + std::string(40, 'x');
  for (std::size_t length :
       {std::size_t{0}, std::size_t{4}, ObjectText::kInlineCapacity, ObjectText::kInlineCapacity + 5}) {
    ObjectText text(std::string(300, 'h'));
    text.assignFollowedByMore(std::string_view(buffer.data(), length));
    EXPECT_EQ(text.view(), std::string_view(buffer.data(), length));
    EXPECT_EQ(ObjectText(text), std::string_view(buffer.data(), length));
  }
}

}  // namespace
}  // namespace tromml::game
