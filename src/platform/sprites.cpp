// Sprites and their handle table, the derived data used to display and collide them,
// and pixel-exact collision. Called by the Platform facade (platform.cpp).
#include "platform/sprites.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tromml::platform {

namespace {

constexpr Pixel kRgbMask = 0x00FFFFFFu;

bool isOpaque(Pixel pixel, Pixel key) { return ((pixel ^ key) & kRgbMask) != 0; }

bool wellFormed(const Image& image) {
  return imageSizeAllowed(image.width, image.height) &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

std::shared_ptr<const OpaqueRuns> opaqueRunsOf(const Image& image, Pixel key) {
  auto runs = std::make_shared<OpaqueRuns>();
  runs->rowStart.reserve(static_cast<std::size_t>(image.height) + 1);
  for (int y = 0; y < image.height; ++y) {
    runs->rowStart.push_back(static_cast<std::uint32_t>(runs->runs.size()));
    const Pixel* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    int x = 0;
    while (x < image.width) {
      while (x < image.width && !isOpaque(row[x], key)) ++x;
      const int start = x;
      while (x < image.width && isOpaque(row[x], key)) ++x;
      if (x > start) runs->runs.push_back({start, x - start});
    }
  }
  runs->rowStart.push_back(static_cast<std::uint32_t>(runs->runs.size()));
  return runs;
}

std::shared_ptr<const CollisionMask> collisionMaskOf(const Image& image, Pixel key) {
  auto mask = std::make_shared<CollisionMask>();
  mask->width = image.width;
  mask->height = image.height;
  mask->wordsPerRow = (image.width + 63) / 64;
  mask->bits.assign(static_cast<std::size_t>(mask->wordsPerRow) * static_cast<std::size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const Pixel* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    std::uint64_t* words = mask->bits.data() + static_cast<std::size_t>(y) * mask->wordsPerRow;
    for (int x = 0; x < image.width; ++x) {
      if (isOpaque(row[x], key)) words[x >> 6] |= std::uint64_t{1} << (x & 63);
    }
  }
  return mask;
}

// 64 bits of a mask row starting at bit `first` (bit 0 of the result is column `first`);
// columns past the row read as 0.
std::uint64_t bitsAt(const std::uint64_t* row, int wordsPerRow, int first) {
  const int word = first >> 6;
  const int shift = first & 63;
  std::uint64_t bits = row[word] >> shift;
  if (shift != 0 && word + 1 < wordsPerRow) bits |= row[word + 1] << (64 - shift);
  return bits;
}

}  // namespace

// --- Sprite -------------------------------------------------------------------------

Sprite::Sprite(Image image) : image_(std::make_shared<Image>(std::move(image))) {}

Image& Sprite::mutableImage() {
  if (image_.use_count() > 1) image_ = std::make_shared<Image>(*image_);
  runs_.reset();
  mask_.reset();
  return *image_;
}

void Sprite::setKey(Pixel key) {
  key &= kRgbMask;
  if (key == key_) return;
  key_ = key;
  runs_.reset();
  mask_.reset();
}

void Sprite::makeOpaqueRuns() const { runs_ = opaqueRunsOf(*image_, key_); }

void Sprite::makeCollisionMask() const { mask_ = collisionMaskOf(*image_, key_); }

std::shared_ptr<const OpaqueRuns> Sprite::sharedOpaqueRuns() const {
  opaqueRuns();
  return runs_;
}

std::shared_ptr<const CollisionMask> Sprite::sharedCollisionMask() const {
  collisionMask();
  return mask_;
}

// --- SpriteStore ----------------------------------------------------------------------

SpriteHandle SpriteStore::nextHandle() {
  // Handles are never handed out twice; once they run out, no more sprites are made.
  if (next_ == std::numeric_limits<std::int32_t>::max()) return SpriteHandle::kNone;
  return SpriteHandle{next_++};
}

SpriteHandle SpriteStore::create(int width, int height) {
  if (!imageSizeAllowed(width, height)) return SpriteHandle::kNone;
  return adopt(Image(width, height, 0));
}

SpriteHandle SpriteStore::adopt(Image image) {
  if (!wellFormed(image)) return SpriteHandle::kNone;
  const SpriteHandle handle = nextHandle();
  if (handle.none()) return SpriteHandle::kNone;
  sprites_.emplace(handle, Sprite(std::move(image)));
  return handle;
}

SpriteHandle SpriteStore::copy(SpriteHandle source) {
  const Sprite* original = find(source);
  if (original == nullptr) return SpriteHandle::kNone;
  const SpriteHandle handle = nextHandle();
  if (handle.none()) return SpriteHandle::kNone;
  // The copy shares the pixels (and what was derived from them) until either is drawn on.
  sprites_.emplace(handle, *original);
  return handle;
}

void SpriteStore::free(SpriteHandle sprite) {
  CacheSlot& slot = cache_[static_cast<std::uint32_t>(sprite.value()) % kCacheSlots];
  if (slot.handle == sprite) slot = CacheSlot{};
  sprites_.erase(sprite);
}

void SpriteStore::clear() {
  cache_.fill(CacheSlot{});
  sprites_.clear();
}

Sprite* SpriteStore::lookup(SpriteHandle sprite) const {
  if (sprite.none()) return nullptr;
  CacheSlot& slot = cache_[static_cast<std::uint32_t>(sprite.value()) % kCacheSlots];
  if (slot.handle == sprite) return slot.sprite;
  const auto found = sprites_.find(sprite);
  if (found == sprites_.end()) return nullptr;
  slot = CacheSlot{sprite, const_cast<Sprite*>(&found->second)};
  return slot.sprite;
}

Sprite* SpriteStore::find(SpriteHandle sprite) { return lookup(sprite); }

const Sprite* SpriteStore::find(SpriteHandle sprite) const { return lookup(sprite); }

// --- collision --------------------------------------------------------------------------

bool pixelCollision(const Sprite& a, int ax, int ay, const Sprite& b, int bx, int by) {
  // Positions and sizes are widened so that no sum can overflow.
  const std::int64_t left = std::max<std::int64_t>(ax, bx);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{ax} + a.width(), std::int64_t{bx} + b.width());
  const std::int64_t top = std::max<std::int64_t>(ay, by);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{ay} + a.height(), std::int64_t{by} + b.height());
  if (left >= right || top >= bottom) return false;

  const CollisionMask& maskA = a.collisionMask();
  const CollisionMask& maskB = b.collisionMask();
  // Within the overlap every offset below fits in an int (sprites are at most 16384 wide).
  const int columns = static_cast<int>(right - left);
  const int firstA = static_cast<int>(left - ax);
  const int firstB = static_cast<int>(left - bx);
  const int rowA = static_cast<int>(top - ay);
  const int rowB = static_cast<int>(top - by);
  const int rows = static_cast<int>(bottom - top);

  if (maskA.wordsPerRow == 1 && maskB.wordsPerRow == 1) {
    // Sprites up to 64 pixels wide (every tile and character): one word a row, and the
    // rows folded together without a branch so the loop runs in vector registers.
    // The word that starts further right is shifted onto the other, so each row takes one
    // shift; the overlap then starts at bit `first` of what is shared.
    const std::uint64_t keep = columns == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << columns) - 1;
    const bool aFurther = firstA >= firstB;
    const std::uint64_t* further = aFurther ? maskA.bits.data() + rowA : maskB.bits.data() + rowB;
    const std::uint64_t* other = aFurther ? maskB.bits.data() + rowB : maskA.bits.data() + rowA;
    const int shift = aFurther ? firstA - firstB : firstB - firstA;
    const int first = aFurther ? firstB : firstA;
    // Four rows at a time into four words, which the processor works on side by side.
    std::uint64_t shared[4] = {};
    int r = 0;
    for (; r + 4 <= rows; r += 4) {
      for (int lane = 0; lane < 4; ++lane) shared[lane] |= (further[r + lane] >> shift) & other[r + lane];
    }
    for (; r < rows; ++r) shared[0] |= (further[r] >> shift) & other[r];
    return (((shared[0] | shared[1] | shared[2] | shared[3]) >> first) & keep) != 0;
  }

  for (int r = 0; r < rows; ++r) {
    const std::uint64_t* wordsA = maskA.bits.data() + static_cast<std::size_t>(rowA + r) * maskA.wordsPerRow;
    const std::uint64_t* wordsB = maskB.bits.data() + static_cast<std::size_t>(rowB + r) * maskB.wordsPerRow;
    for (int done = 0; done < columns; done += 64) {
      const int count = std::min(64, columns - done);
      const std::uint64_t keep = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
      const std::uint64_t bitsA = bitsAt(wordsA, maskA.wordsPerRow, firstA + done);
      const std::uint64_t bitsB = bitsAt(wordsB, maskB.wordsPerRow, firstB + done);
      if ((bitsA & bitsB & keep) != 0) return true;
    }
  }
  return false;
}

}  // namespace tromml::platform
