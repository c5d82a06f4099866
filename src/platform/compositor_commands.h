// The compositor's record of a frame (compositor.cpp records it, compositor_matching.cpp
// compares two, compositor_bands.cpp files and composes it): one small Command for each
// drawing call, kept in recording order, and what the frame keeps alive until it is
// composed. Internal to the compositor.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/types.h"

namespace tromml::platform::compositing {

// The frame is filed and composed in bands of this many rows.
constexpr int kBandRows = 8;
// A frame that records more than this many commands without being presented is
// flattened into one picture, so the list cannot grow without bound.
constexpr std::size_t kMaxCommands = 1u << 16;
// The command list's first room; doubled from there, it runs out at kMaxCommands.
constexpr std::size_t kFirstRoom = 256;
static_assert(kMaxCommands % kFirstRoom == 0 && std::has_single_bit(kMaxCommands / kFirstRoom),
              "the command list's room, doubled from kFirstRoom, must run out at kMaxCommands");

enum class Kind : std::uint32_t { Fill, Outline, Blit, BlitKeyed, BlendKeyed, Text };

// What a frame records for each drawing call. Kept small: a frame records and compares
// hundreds of them, and the part of it on the screen is worked out only for the few that
// are composed or differ from the frame on show.
struct Command {
  Kind kind = Kind::Fill;
  Pixel colour = 0;
  // The whole rectangle, before clipping (its far edges are worked out in 64 bits).
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // What it shows, kept alive by the frame's list until the frame is composed: the Image
  // of a blit, the TextImage of a text. A keyed blit's shape is the sprite's
  // CollisionMask for the vector kernels, its OpaqueRuns for the portable one.
  const void* picture = nullptr;
  const void* keyedShape = nullptr;

  // Compared as bytes, all at once: the record has no padding.
  bool operator==(const Command& other) const { return std::memcmp(this, &other, sizeof(Command)) == 0; }
};
static_assert(std::has_unique_object_representations_v<Command>);

inline int clampTo(std::int64_t value, int limit) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, limit));
}

// The part of a command on a screen of columns x rows: columns [left, right), rows [top,
// bottom); empty when left >= right or top >= bottom.
struct Shown {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

inline Shown shownPart(const Command& c, int columns, int rows) {
  return Shown{clampTo(c.x, columns), clampTo(std::int64_t{c.x} + c.w, columns), clampTo(c.y, rows),
               clampTo(std::int64_t{c.y} + c.h, rows)};
}

// The columns [left, right) of a band to compose; none when left >= right.
struct Columns {
  int left = 0;
  int right = 0;

  bool empty() const { return left >= right; }
  static bool nonEmpty(const Columns& columns) { return !columns.empty(); }
  void add(int from, int to) {
    left = empty() ? from : std::min(left, from);
    right = empty() ? to : std::max(right, to);
  }
};

// A colour-keyed sprite shown whole across its columns, as a kernel's tile loop lays it:
// its pixels and its opaque bits (one mask word a row) from its top row on. `pixels` is
// null for any other command.
struct TileSource {
  const Pixel* pixels = nullptr;
  const std::uint64_t* bits = nullptr;
  int width = 0;
  int y = 0;
};

// The commands of a frame in recording order. Appending is on the path of every drawing
// call, so it is a count and a slot: the storage only grows, and a slot handed out holds
// whatever it held before until the caller has filled in every field.
class CommandList {
 public:
  // True when the next append() needs more room.
  bool full() const { return count_ == capacity_; }
  // Twice the room (kFirstRoom commands at first).
  [[gnu::noinline]] void grow() {
    capacity_ = std::max(kFirstRoom, capacity_ * 2);
    storage_.resize(capacity_);
  }
  Command& append() {
    if (full()) grow();
    return storage_[count_++];
  }
  void push_back(const Command& c) { append() = c; }
  void clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Command& operator[](std::size_t index) const { return storage_[index]; }
  const Command* begin() const { return storage_.data(); }
  const Command* end() const { return storage_.data() + count_; }
  bool operator==(const CommandList& other) const {
    // An empty list may have no storage at all.
    return count_ == other.count_ &&
           (count_ == 0 || std::memcmp(begin(), other.begin(), count_ * sizeof(Command)) == 0);
  }

 private:
  std::vector<Command> storage_;
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;  // storage_.size(), kept at hand
};

// One frame's recorded drawing.
struct FrameList {
  CommandList list;
  std::vector<std::vector<std::uint32_t>> bands;  // indices into list, by band of rows, filed by compose()
  std::vector<Shown> shown;                       // by index into list, for the commands filed by compose()
  std::vector<TileSource> tiles;                  // likewise, each one's tile if it is one
  bool cleared = false;
  Pixel clearColour = 0;
  // Everything the commands point into. A sprite shown many times in a frame is kept
  // once: recentlyKept remembers what a command showed, placed by its picture's address.
  std::vector<std::shared_ptr<const void>> kept;
  struct Shows {
    const void* picture = nullptr;
    const void* keyedShape = nullptr;
  };
  static constexpr int kSlotBits = 6;
  std::array<Shows, std::size_t{1} << kSlotBits> recentlyKept{};

  // The slot of recentlyKept for a picture. Every bit of its address counts: pictures are
  // often allocated a few kilobytes apart, each with its pixels between them, so their
  // addresses' low bits tend to agree, and two sprites drawn by turns in one slot would
  // each be kept again at every command.
  static std::size_t slotOf(const void* picture) {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(picture));
    return static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }

  void forget() {
    list.clear();
    for (auto& band : bands) band.clear();
    cleared = false;
    kept.clear();
    recentlyKept.fill(Shows{});
  }
};

}  // namespace tromml::platform::compositing
