// Sprites: pictures in a handle table, each with a colour key. Pixels are shared
// copy-on-write, so a frame that displayed a sprite keeps what it showed even when the
// sprite is changed or freed before the frame is presented. The opaque runs (for colour-keyed
// display) and the collision mask are made once and kept until the pixels or the key change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/image.h"

namespace tromml::platform {

// For each row, the runs of pixels that differ from the colour key.
struct OpaqueRuns {
  struct Run {
    std::int32_t x;
    std::int32_t length;
  };
  std::vector<std::uint32_t> rowStart;  // height + 1 entries into runs
  std::vector<Run> runs;
};

// Non-key pixels as bits, row by row, 64 to a word.
struct CollisionMask {
  int width = 0;
  int height = 0;
  int wordsPerRow = 0;
  std::vector<std::uint64_t> bits;
};

class Sprite {
 public:
  explicit Sprite(Image image);

  int width() const { return image_->width; }
  int height() const { return image_->height; }
  const Image& image() const { return *image_; }
  std::shared_ptr<const Image> sharedImage() const { return image_; }
  // The pixels for drawing into: unshared first, and the derived data dropped.
  Image& mutableImage();

  Pixel key() const { return key_; }
  void setKey(Pixel key);

  // Made on first use (inline: the compositor asks for one with every sprite it records).
  const OpaqueRuns& opaqueRuns() const {
    if (!runs_) makeOpaqueRuns();
    return *runs_;
  }
  const CollisionMask& collisionMask() const {
    if (!mask_) makeCollisionMask();
    return *mask_;
  }
  // The same, for keeping beyond the sprite's changes (the compositor draws with them).
  std::shared_ptr<const OpaqueRuns> sharedOpaqueRuns() const;
  std::shared_ptr<const CollisionMask> sharedCollisionMask() const;

 private:
  void makeOpaqueRuns() const;
  void makeCollisionMask() const;

  std::shared_ptr<Image> image_;
  Pixel key_ = 0;
  mutable std::shared_ptr<const OpaqueRuns> runs_;
  mutable std::shared_ptr<const CollisionMask> mask_;
};

class SpriteStore {
 public:
  // A black sprite; none when the size is not allowed.
  SpriteHandle create(int width, int height);
  SpriteHandle adopt(Image image);
  // Same size, pixels and key; none when source is no sprite.
  SpriteHandle copy(SpriteHandle source);
  void free(SpriteHandle sprite);
  void clear();
  Sprite* find(SpriteHandle sprite);
  const Sprite* find(SpriteHandle sprite) const;

 private:
  SpriteHandle nextHandle();
  Sprite* lookup(SpriteHandle sprite) const;

  std::unordered_map<SpriteHandle, Sprite> sprites_;
  std::int32_t next_ = 1;
  // Recently found sprites by handle: every drawn object and collision test asks again.
  // Map elements never move, so a slot stays right until its sprite is freed.
  struct CacheSlot {
    SpriteHandle handle;
    Sprite* sprite = nullptr;
  };
  static constexpr std::size_t kCacheSlots = 64;
  mutable std::array<CacheSlot, kCacheSlots> cache_{};
};

// True when the rectangles overlap and some pixel of the overlap is non-key in both.
bool pixelCollision(const Sprite& a, int ax, int ay, const Sprite& b, int bx, int by);

}  // namespace tromml::platform
