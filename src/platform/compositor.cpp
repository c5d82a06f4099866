// The frame's display list: recording the frame's drawing calls, and composing them at the
// flip. Commands are kept in recording order (compositor_commands.h); composing is in three
// steps, each in a file of its own:
//   compositor_matching.cpp  what changed: the new list is matched, in order, against the
//                            list of the frame in the target. Equal commands show equal
//                            pixels (see `composed`), so a pixel that no unmatched command of
//                            either list covers has the same commands in the same order over
//                            the same clear, and keeps its value;
//   compositor_bands.cpp     filing the commands by bands of 8 rows and composing each band
//                            in the columns its unmatched commands span, and nowhere else,
//                            with the clear folded in, tiles side by side laid as one run;
//   compositor_kernels.cpp   laying one command's rows, portable or in 256- or 512-bit
//                            vectors.
// Each command holds on to the pixels it shows, so a sprite may be changed or freed before
// the frame is presented.
// Called by the Platform facade: recording during the frame, compose() at the flip.
#include "platform/compositor.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/compositor_bands.h"
#include "platform/compositor_commands.h"
#include "platform/compositor_matching.h"

namespace tromml::platform {

using compositing::BandComposer;
using compositing::Columns;
using compositing::Command;
using compositing::FrameList;
using compositing::kFirstRoom;
using compositing::Kind;
using compositing::kMaxCommands;
using compositing::markDifferences;
using compositing::markShown;

struct Compositor::Commands {
  Commands(int frameWidth, int frameHeight, Kernel chosen)
      : width(frameWidth), height(frameHeight), kernel(chosen), bands(frameWidth, frameHeight, chosen) {
    recording.bands.resize(bands.regions.size());
    composed.bands.resize(bands.regions.size());
  }

  int width = 0;
  int height = 0;
  Kernel kernel = Kernel::Portable;
  BandComposer bands;
  FrameList recording;
  // The last frame composed into a target. It keeps what it showed alive, so a sprite's
  // pixels cannot change under the same address while it is held: a sprite drawn into
  // meanwhile gets pixels of its own (copy on write). Equal addresses mean equal pixels.
  FrameList composed;
  bool composedValid = false;
  // Where the composed frame lies; only a frame composed into the same memory is composed
  // in part.
  FrameBuffer composedInto;
  bool wholeFrames = false;
  // The rectangles of the target the last compose() wrote.
  std::vector<FrameRect> changed;

  // A new command of the frame showing `picture` (and a keyed sprite's shape) in its box,
  // made in place at the end of the list; null (and nothing recorded) when none of it is
  // on the screen. A long list is flattened first, so that flattening cannot drop what
  // the new command keeps. Its kind and box are filled in; the caller fills in its colour.

  [[gnu::always_inline]] Command* start(Kind kind, int x, int y, int w, int h, const void* picture = nullptr,
                                        const void* keyedShape = nullptr) {
    if (w <= 0 || h <= 0 || x >= width || y >= height || std::int64_t{x} + w <= 0 || std::int64_t{y} + h <= 0) {
      return nullptr;
    }
    if (recording.list.full()) makeRoom();
    Command& c = recording.list.append();
    c.kind = kind;
    c.colour = 0;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.picture = picture;
    c.keyedShape = keyedShape;
    return &c;
  }

  // Keeps what a command shows alive until the frame is composed: sharePicture() and
  // shareShape() give the owning pointers, and are called only when the frame does not
  // keep them yet.
  template <typename SharePicture, typename ShareShape>
  void keep(const void* picture, const void* keyedShape, SharePicture sharePicture, ShareShape shareShape) {
    FrameList::Shows& slot = recording.recentlyKept[FrameList::slotOf(picture)];
    if (slot.picture == picture && slot.keyedShape == keyedShape) return;
    recording.kept.push_back(sharePicture());
    if (keyedShape != nullptr) recording.kept.push_back(shareShape());
    slot = FrameList::Shows{picture, keyedShape};
  }

  bool sameAsComposed() const {
    const FrameList& now = recording;
    const FrameList& then = composed;
    return composedValid && now.cleared && then.cleared && now.clearColour == then.clearColour && now.list == then.list;
  }

  // Sets `regions` to what composing the recorded frame into target must write: every
  // band, or where it differs from the composed frame lying in target.
  void findChanges(const FrameBuffer& target) {
    const int columns = std::min(width, target.width);
    std::fill(bands.regions.begin(), bands.regions.end(), Columns{});
    if (!recording.cleared) {
      // Drawn over what the target holds: where the commands draw.
      for (const Command& c : recording.list) markShown(c, columns, height, bands.regions);
      return;
    }
    const bool overComposed = !wholeFrames && composedValid && composed.cleared &&
                              recording.clearColour == composed.clearColour && target.pixels == composedInto.pixels &&
                              target.pitch == composedInto.pitch && target.width == composedInto.width &&
                              target.height == composedInto.height;
    if (overComposed && markDifferences(recording.list, composed.list, columns, height, bands.regions)) return;
    std::fill(bands.regions.begin(), bands.regions.end(), Columns{0, columns});
  }

  // The list's room runs out at kMaxCommands: there a long list is flattened.
  [[gnu::noinline]] void makeRoom() {
    if (recording.list.size() >= kMaxCommands) flatten();
    if (recording.list.full()) recording.list.grow();
  }

  // Replaces a long list that starts with a clear by one picture of its result.
  // Without a clear the result depends on what the target already holds: keep the list.
  [[gnu::noinline]] void flatten() {
    if (!recording.cleared) return;
    Image frame(width, height);
    std::fill(bands.regions.begin(), bands.regions.end(), Columns{0, width});
    bands.render(recording, FrameBuffer{frame.pixels.data(), width, width, height});
    recording.forget();
    recording.cleared = true;
    Command c;
    c.kind = Kind::Blit;
    c.w = width;
    c.h = height;
    auto picture = std::make_shared<const Image>(std::move(frame));
    c.picture = picture.get();
    recording.kept.push_back(std::move(picture));
    recording.list.push_back(c);
  }
};

namespace {

// The kernel asked for, when this processor runs it; else the portable one.
Compositor::Kernel runnable(Compositor::Kernel kernel) {
  const std::vector<Compositor::Kernel> available = Compositor::availableKernels();
  return std::find(available.begin(), available.end(), kernel) != available.end() ? kernel
                                                                                  : Compositor::Kernel::Portable;
}

}  // namespace

Compositor::Compositor(int width, int height, Kernel kernel)
    : commands_(std::make_unique<Commands>(std::max(width, 0), std::max(height, 0), runnable(kernel))),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)) {}

Compositor::~Compositor() = default;

bool Compositor::empty() const { return commands_->recording.list.empty() && !commands_->recording.cleared; }

void Compositor::clear(Pixel colour) {
  // Everything recorded so far lies under the clear: forget it.
  commands_->recording.forget();
  commands_->recording.cleared = true;
  commands_->recording.clearColour = colour;
}

void Compositor::fillRect(int x, int y, int w, int h, Pixel colour) {
  if (Command* c = commands_->start(Kind::Fill, x, y, w, h)) c->colour = colour;
}

void Compositor::outlineRect(int x, int y, int w, int h, Pixel colour) {
  if (Command* c = commands_->start(Kind::Outline, x, y, w, h)) c->colour = colour;
}

void Compositor::blit(const Sprite& sprite, int x, int y) {
  const Image& image = sprite.image();
  if (!commands_->start(Kind::Blit, x, y, image.width, image.height, &image)) return;
  commands_->keep(
      &image, nullptr, [&] { return sprite.sharedImage(); }, [] { return nullptr; });
}

void Compositor::blitKeyed(const Sprite& sprite, int x, int y) {
  Commands& commands = *commands_;
  const Image& image = sprite.image();
  if (commands.kernel == Kernel::Portable) {
    const OpaqueRuns& runs = sprite.opaqueRuns();
    if (!commands.start(Kind::BlitKeyed, x, y, image.width, image.height, &image, &runs)) return;
    commands.keep(
        &image, &runs, [&] { return sprite.sharedImage(); }, [&] { return sprite.sharedOpaqueRuns(); });
  } else {
    const CollisionMask& mask = sprite.collisionMask();
    if (!commands.start(Kind::BlitKeyed, x, y, image.width, image.height, &image, &mask)) return;
    commands.keep(
        &image, &mask, [&] { return sprite.sharedImage(); }, [&] { return sprite.sharedCollisionMask(); });
  }
}

void Compositor::blendKeyed(const Sprite& sprite, int x, int y, std::uint8_t alpha) {
  Commands& commands = *commands_;
  const Image& image = sprite.image();
  const OpaqueRuns& runs = sprite.opaqueRuns();
  Command* c = commands.start(Kind::BlendKeyed, x, y, image.width, image.height, &image, &runs);
  if (c == nullptr) return;
  c->colour = alpha;
  commands.keep(
      &image, &runs, [&] { return sprite.sharedImage(); }, [&] { return sprite.sharedOpaqueRuns(); });
}

void Compositor::blendText(std::shared_ptr<const TextImage> text, int x, int y, Pixel colour) {
  if (!text || text->coverage.size() < static_cast<std::size_t>(text->width) * static_cast<std::size_t>(text->height)) {
    return;
  }
  Command* c = commands_->start(Kind::Text, x, y, text->width, text->height, text.get());
  if (c == nullptr) return;
  c->colour = colour;
  commands_->keep(
      text.get(), nullptr, [&] { return text; }, [] { return nullptr; });
}

void Compositor::compose(const FrameBuffer& target) {
  Commands& commands = *commands_;
  commands.findChanges(target);
  commands.bands.render(commands.recording, target);
  commands.bands.listChanged(target, commands.changed);
  // What was drawn into a target becomes the frame the next one is compared with.
  commands.composedValid = target.pixels != nullptr;
  commands.composedInto = target;
  std::swap(commands.recording, commands.composed);
  commands.recording.forget();
}

bool Compositor::sameAsComposed() const { return commands_->sameAsComposed(); }

void Compositor::dropFrame() { commands_->recording.forget(); }

const std::vector<FrameRect>& Compositor::changedAreas() const { return commands_->changed; }

void Compositor::composeWhole(bool whole) { commands_->wholeFrames = whole; }

void Compositor::forgetComposed() {
  commands_->composed.forget();
  commands_->composedValid = false;
}

}  // namespace tromml::platform
