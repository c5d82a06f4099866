// Sprites: the handle table, copy-on-write pixels, derived data and pixel collision.
#include "platform/sprites.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace tromml::platform {
namespace {

// These tests pin down how sprites are stored, changed and compared, mostly on tiny pictures whose
// few solid pixels are listed by coordinate on a field of key colour. The store tests follow
// handles through creating, adopting, copying, freeing and clearing. The sprite tests change
// pixels or the key and then look again at the opaque runs and the collision mask, which must
// follow the change. The collision tests check both argument orders, first against a table worked
// out by hand and then against a slow walk over the pixels.
constexpr Pixel kKey = 0xFF00FF;
constexpr Pixel kSolid = 0x336699;

// A sprite of key pixels with the given opaque pixels.
Sprite keyedSprite(int width, int height, const std::vector<std::pair<int, int>>& opaque) {
  Image image(width, height, kKey);
  // A position listed twice is just set twice, so callers may pass lists with repeats.
  for (const auto& [x, y] : opaque) image.at(x, y) = kSolid;
  Sprite sprite(std::move(image));
  sprite.setKey(kKey);
  return sprite;
}

// Neither free nor clear winds the count back, so a stale handle can't come to name a newer
// sprite: 1 and 2 are given, 1 is freed, the next is 3, and after clear the next is 4.
TEST(SpriteStore, HandlesStartAtOneAndAreNeverReused) {
  SpriteStore store;
  const SpriteHandle first = store.create(4, 4);
  const SpriteHandle second = store.create(4, 4);
  EXPECT_EQ(first, SpriteHandle{1});
  EXPECT_EQ(second, SpriteHandle{2});
  store.free(first);
  EXPECT_EQ(store.find(first), nullptr);
  EXPECT_EQ(store.create(4, 4), SpriteHandle{3});
  store.clear();
  EXPECT_EQ(store.find(second), nullptr);
  EXPECT_EQ(store.create(4, 4), SpriteHandle{4});
}

TEST(SpriteStore, MissingHandlesFindNothing) {
  SpriteStore store;
  const SpriteHandle live = store.create(2, 2);
  const SpriteHandle freed = store.create(2, 2);
  store.free(freed);
  store.free(SpriteHandle::kNone);  // does nothing
  for (SpriteHandle missing :
       std::initializer_list<SpriteHandle>{SpriteHandle::kNone, SpriteHandle{-1}, freed, SpriteHandle{999}}) {
    EXPECT_EQ(store.find(missing), nullptr) << missing;
    EXPECT_TRUE(store.copy(missing).none()) << missing;
  }
  // The failed copies and the free of kNone must have left the live sprite in place.
  EXPECT_NE(store.find(live), nullptr);
}

TEST(SpriteStore, CreateGivesBlackPicturesOfAllowedSizesOnly) {
  SpriteStore store;
  const Sprite* sprite = store.find(store.create(3, 2));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width(), 3);
  EXPECT_EQ(sprite->height(), 2);
  EXPECT_EQ(sprite->image().pixels, std::vector<Pixel>(6, 0));

  // Zero and negative sides are refused in either direction. The last size has no side above
  // kMaxImageSide and is still refused, so checking each side against that limit is not enough.
  const struct {
    int width, height;
  } refused[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {kMaxImageSide + 1, 1}, {kMaxImageSide, kMaxImageSide}};
  for (const auto& size : refused)
    EXPECT_TRUE(store.create(size.width, size.height).none()) << size.width << "x" << size.height;

  // This image claims 2 x 2 but holds three pixels; adopt has to compare the size with the pixel
  // count and refuse it.
  Image inconsistent(2, 2);
  inconsistent.pixels.pop_back();
  EXPECT_TRUE(store.adopt(std::move(inconsistent)).none());
}

TEST(SpriteStore, CopyKeepsPixelsAndKeyAndIsIndependent) {
  SpriteStore store;
  Image picture(2, 1);
  picture.at(0, 0) = 0x123456;
  picture.at(1, 0) = kKey;
  const SpriteHandle original = store.adopt(std::move(picture));
  store.find(original)->setKey(kKey);

  const SpriteHandle copy = store.copy(original);
  ASSERT_FALSE(copy.none());
  ASSERT_NE(copy, original);
  // The reference is used again after the original is freed, so freeing one sprite must not move
  // or destroy another.
  Sprite& duplicate = *store.find(copy);
  EXPECT_EQ(duplicate.image().pixels, store.find(original)->image().pixels);
  EXPECT_EQ(duplicate.key(), kKey);

  // The first write has to part the copy from the original, which keeps 0x123456. Pixel (1, 0) is
  // not written, so after the free it shows that the copy owns its untouched pixels too.
  duplicate.mutableImage().at(0, 0) = 0xABCDEF;
  EXPECT_EQ(store.find(original)->image().at(0, 0), 0x123456u);
  store.free(original);
  EXPECT_EQ(duplicate.image().at(0, 0), 0xABCDEFu);
  EXPECT_EQ(duplicate.image().at(1, 0), kKey);
}

TEST(Sprite, PicturesHandedOutKeepWhatTheyShowed) {
  Sprite sprite(Image(2, 2, 0x111111));
  // Holding this picture means the write below must go to other pixels, or whoever still shows it
  // would see it change.
  const auto shown = sprite.sharedImage();
  sprite.mutableImage().at(1, 1) = 0x222222;
  EXPECT_EQ(shown->at(1, 1), 0x111111u);
  EXPECT_EQ(sprite.image().at(1, 1), 0x222222u);
}

TEST(Sprite, DerivedDataFollowsPixelsAndKey) {
  Sprite sprite = keyedSprite(5, 1, {{1, 0}, {2, 0}, {4, 0}});
  auto runs = sprite.sharedOpaqueRuns();
  // rowStart has one entry per row and a closing one: row 0 owns runs 0 up to, not including, 2.
  // Solid pixels 1, 2 and 4 make a run of two at 1 and a run of one at 4.
  ASSERT_EQ(runs->rowStart, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(runs->runs[0].x, 1);
  EXPECT_EQ(runs->runs[0].length, 2);
  EXPECT_EQ(runs->runs[1].x, 4);
  EXPECT_EQ(runs->runs[1].length, 1);
  // Bit x stands for pixel x, lowest bit first: pixels 1, 2 and 4 give 2 + 4 + 16.
  EXPECT_EQ(sprite.collisionMask().bits[0], 0b10110u);

  // Pixel 0 joins the run at 1 and 2, so there are still two runs but the first is now three long.
  // Data derived before the write must not be served again.
  sprite.mutableImage().at(0, 0) = kSolid;
  EXPECT_EQ(sprite.opaqueRuns().runs.size(), 2u);
  EXPECT_EQ(sprite.opaqueRuns().runs[0].length, 3);
  EXPECT_EQ(sprite.collisionMask().bits[0], 0b10111u);
  EXPECT_EQ(runs->runs.size(), 2u) << "runs handed out earlier stay as they were";

  // Changing only the key must renew the derived data too. Pixels 0, 1, 2 and 4 now match the key,
  // and pixel 3, still kKey, is the one opaque pixel.
  sprite.setKey(kSolid);
  EXPECT_EQ(sprite.collisionMask().bits[0], 0b01000u);
  ASSERT_EQ(sprite.opaqueRuns().runs.size(), 1u);
  EXPECT_EQ(sprite.opaqueRuns().runs[0].x, 3);
}

// Pixel 0 and the key differ in their top byte but share the low 24 bits, so the pixel counts as
// key and just bit 1 is set.
TEST(Sprite, KeysCompareOnTheColourBitsOnly) {
  Image image(2, 1, kKey | 0xFF000000u);
  image.at(1, 0) = kSolid;
  Sprite sprite(std::move(image));
  sprite.setKey(kKey | 0x7F000000u);
  EXPECT_EQ(sprite.collisionMask().bits[0], 0b10u);
  EXPECT_EQ(sprite.opaqueRuns().runs.size(), 1u);
}

TEST(PixelCollision, Table) {
  const Sprite full = keyedSprite(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  const Sprite empty = keyedSprite(40, 40, {});
  const Sprite dot = keyedSprite(1, 1, {{0, 0}});
  // 130 wide: the opaque pixel lies in the third word of its row.
  const Sprite wideDot = keyedSprite(130, 3, {{129, 2}});
  // Columns 63 and 64 are the last bit of one 64-bit mask word and the first bit of the next.
  // Shifted by one the pair covers 64 and 65 and shares 64 with the unshifted pair; shifted by two
  // it covers 65 and 66 and misses.
  const Sprite wideBoundary = keyedSprite(130, 1, {{63, 0}, {64, 0}});
  // The sprites are held by reference and must outlive the table. In "far positive" the left
  // sprite's right edge is 2147483646 + 2, which no longer fits a 32-bit int, so edges need wider
  // arithmetic. In "third word" the opaque pixel lands at -100 + 129 = 29 and 4 + 2 = 6, right on
  // the dot.
  const struct Case {
    const char* name;
    const Sprite& a;
    int ax, ay;
    const Sprite& b;
    int bx, by;
    bool hit;
  } cases[] = {
      {"apart", full, 0, 0, full, 2, 0, false},
      {"touching corner", full, 0, 0, full, 1, 1, true},
      {"overlap of key pixels only", empty, 0, 0, full, 5, 5, false},
      {"dot on dot", dot, 7, 9, dot, 7, 9, true},
      {"dot beside dot", dot, 7, 9, dot, 8, 9, false},
      {"negative positions", dot, -5, -7, full, -6, -8, true},
      {"far negative", full, -2147483647, -2147483647, full, -2147483647, -2147483647, true},
      {"far positive", full, 2147483646, 0, full, 2147483647, 0, true},
      {"third word", wideDot, -100, 4, dot, 29, 6, true},
      {"third word, one off", wideDot, -100, 4, dot, 28, 6, false},
      {"third word, against itself shifted", wideDot, 0, 0, wideDot, 0, 0, true},
      {"word boundary left", wideBoundary, 0, 0, dot, 63, 0, true},
      {"word boundary right", wideBoundary, 0, 0, dot, 64, 0, true},
      {"word boundary outside", wideBoundary, 0, 0, dot, 65, 0, false},
      {"boundary pair shifted by one", wideBoundary, 1, 0, wideBoundary, 0, 0, true},
      {"boundary pair shifted by two", wideBoundary, 2, 0, wideBoundary, 0, 0, false},
      {"boundary pair shifted by 63", wideBoundary, -63, 0, wideBoundary, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixelCollision(c.a, c.ax, c.ay, c.b, c.bx, c.by), c.hit) << c.name;
    EXPECT_EQ(pixelCollision(c.b, c.bx, c.by, c.a, c.ax, c.ay), c.hit) << c.name << " (swapped)";
  }
}

// Every offset of two random sparse sprites, both wider than a word, against a pixel walk.
// Wide pictures take several mask words a row; narrow ones one word, four rows at a time.
TEST(PixelCollision, AgreesWithAPixelWalkAtEveryOffset) {
  // The fixed seed lets a failing offset be run again.
  std::mt19937 random(7);
  auto sparse = [&](int width, int height, int dots) {
    std::vector<std::pair<int, int>> opaque;
    for (int i = 0; i < dots; ++i) opaque.emplace_back(random() % width, random() % height);
    return keyedSprite(width, height, opaque);
  };
  struct Pair {
    Sprite a;
    Sprite b;
  };
  // Rows of 150 and 70 pixels need three and two 64-bit words; rows of 40 and 33 fit in one. The
  // heights 11 and 9 are not multiples of four, so groups of four rows leave some over.
  const Pair pairs[] = {{sparse(150, 5, 6), sparse(70, 4, 6)}, {sparse(40, 11, 9), sparse(33, 9, 7)}};
  for (const Pair& pair : pairs) {
    const Sprite& a = pair.a;
    const Sprite& b = pair.b;
    // b lies at (dx, dy) relative to a, so a's column x meets b's column x - dx: with dx = 149,
    // column 149 of the 150 wide sprite meets column 0.
    auto walk = [&](int dx, int dy) {
      for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
          const int bx = x - dx;
          const int by = y - dy;
          if (bx < 0 || by < 0 || bx >= b.width() || by >= b.height()) continue;
          if (a.image().at(x, y) != kKey && b.image().at(bx, by) != kKey) return true;
        }
      }
      return false;
    };
    int hits = 0;
    // The offsets run past the last overlap on each side. For widths 150 and 70, dx goes from -72
    // to 152, while the sprites already stop overlapping at -70 and 150.
    for (int dy = -b.height() - 1; dy <= a.height() + 1; ++dy) {
      for (int dx = -b.width() - 2; dx <= a.width() + 2; ++dx) {
        const bool expected = walk(dx, dy);
        hits += expected;
        // Both sprites are moved by the same (-20, 3), so the answer must depend on their distance
        // alone, also at negative positions.
        ASSERT_EQ(pixelCollision(a, -20, 3, b, dx - 20, dy + 3), expected) << a.width() << ": " << dx << "," << dy;
        ASSERT_EQ(pixelCollision(b, dx - 20, dy + 3, a, -20, 3), expected) << a.width() << ": " << dx << "," << dy;
      }
    }
    // Without a single hit, a function that returned false throughout would pass.
    EXPECT_GT(hits, 0);
  }
}

}  // namespace
}  // namespace tromml::platform
