// The frame's display list and its renderer. Commands are kept in recording order and
// filed by bands of rows; compose() walks the frame row by row, starts each row with the
// clear colour and lays the commands that touch the row over it in order, so every row
// of the frame is finished while it sits in the cache. Each command holds on to the
// pixels it shows, so a sprite may be changed or freed before the frame is presented.
// Called by the Platform facade: recording during the frame, compose() at the flip.
#include "platform/compositor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/canvas.h"

namespace tromml::platform {

namespace {

constexpr int kBandRows = 16;
// A frame that records more than this many commands without being presented is
// flattened into one picture, so the list cannot grow without bound.
constexpr std::size_t kMaxCommands = 1u << 18;

enum class Kind { Fill, Outline, Blit, BlitKeyed, Text };

struct Command {
  Kind kind = Kind::Fill;
  // The whole rectangle, before clipping.
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t w = 0;
  std::int64_t h = 0;
  // The part of it on the screen: columns [left, right), rows [top, bottom).
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  Pixel colour = 0;
  std::shared_ptr<const Image> image;
  std::shared_ptr<const OpaqueRuns> runs;
  std::shared_ptr<const TextImage> text;
};

int clampTo(std::int64_t value, int limit) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, limit)); }

void drawRow(const Command& c, Pixel* line, int y) {
  switch (c.kind) {
    case Kind::Fill:
      std::fill(line + c.left, line + c.right, c.colour);
      break;
    case Kind::Outline: {
      if (y == c.y || y == c.y + c.h - 1) {
        std::fill(line + c.left, line + c.right, c.colour);
        break;
      }
      const std::int64_t rightEdge = c.x + c.w - 1;
      if (c.x >= c.left && c.x < c.right) line[c.x] = c.colour;
      if (rightEdge >= c.left && rightEdge < c.right) line[rightEdge] = c.colour;
      break;
    }
    case Kind::Blit: {
      const Pixel* source =
          c.image->pixels.data() + static_cast<std::size_t>(y - c.y) * c.image->width + (c.left - c.x);
      std::memcpy(line + c.left, source, static_cast<std::size_t>(c.right - c.left) * sizeof(Pixel));
      break;
    }
    case Kind::BlitKeyed: {
      const auto row = static_cast<std::size_t>(y - c.y);
      const Pixel* source = c.image->pixels.data() + row * c.image->width;
      const int x = static_cast<int>(c.x);
      const OpaqueRuns::Run* run = c.runs->runs.data() + c.runs->rowStart[row];
      const OpaqueRuns::Run* end = c.runs->runs.data() + c.runs->rowStart[row + 1];
      for (; run != end; ++run) {
        const int first = std::max(x + run->x, c.left);
        const int last = std::min(x + run->x + run->length, c.right);
        if (first < last) {
          std::memcpy(line + first, source + (first - x), static_cast<std::size_t>(last - first) * sizeof(Pixel));
        }
      }
      break;
    }
    case Kind::Text: {
      const std::uint8_t* coverage = c.text->coverage.data() + static_cast<std::size_t>(y - c.y) * c.text->width;
      for (int column = c.left; column < c.right; ++column) {
        const std::uint8_t weight = coverage[column - c.x];
        if (weight != 0) line[column] = blendPixel(line[column], c.colour, weight);
      }
      break;
    }
  }
}

}  // namespace

struct Compositor::Commands {
  int width = 0;
  int height = 0;
  std::vector<Command> list;
  std::vector<std::vector<std::uint32_t>> bands;  // indices into list, by band of rows
  bool cleared = false;
  Pixel clearColour = 0;

  void forget() {
    list.clear();
    for (auto& band : bands) band.clear();
    cleared = false;
  }

  void record(Command&& command) {
    if (list.size() >= kMaxCommands) flatten();
    const auto index = static_cast<std::uint32_t>(list.size());
    for (int band = command.top / kBandRows; band <= (command.bottom - 1) / kBandRows; ++band) {
      bands[static_cast<std::size_t>(band)].push_back(index);
    }
    list.push_back(std::move(command));
  }

  void render(const FrameBuffer& target) {
    const int rows = std::min(height, target.height);
    const int columns = std::min(width, target.width);
    if (target.pixels == nullptr || rows <= 0 || columns <= 0 || target.pitch < columns) return;
    if (columns < width) {
      for (Command& c : list) {
        c.left = std::min(c.left, columns);
        c.right = std::min(c.right, columns);
      }
    }
    for (int bandTop = 0; bandTop < rows; bandTop += kBandRows) {
      const auto& band = bands[static_cast<std::size_t>(bandTop / kBandRows)];
      if (band.empty() && !cleared) continue;
      const int bandBottom = std::min(bandTop + kBandRows, rows);
      for (int y = bandTop; y < bandBottom; ++y) {
        Pixel* line = target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch);
        if (cleared) std::fill(line, line + columns, clearColour);
        for (const std::uint32_t index : band) {
          const Command& c = list[index];
          if (y >= c.top && y < c.bottom && c.left < c.right) drawRow(c, line, y);
        }
      }
    }
  }

  // Replaces a long list that starts with a clear by one picture of its result.
  // Without a clear the result depends on what the target already holds: keep the list.
  void flatten() {
    if (!cleared) return;
    Image frame(width, height);
    render(FrameBuffer{frame.pixels.data(), width, width, height});
    forget();
    cleared = true;
    Command c;
    c.kind = Kind::Blit;
    c.w = width;
    c.h = height;
    c.right = width;
    c.bottom = height;
    c.image = std::make_shared<const Image>(std::move(frame));
    record(std::move(c));
  }
};

Compositor::Compositor(int width, int height)
    : commands_(std::make_unique<Commands>()), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  commands_->width = width_;
  commands_->height = height_;
  commands_->bands.resize(static_cast<std::size_t>((height_ + kBandRows - 1) / kBandRows));
}

Compositor::~Compositor() = default;

bool Compositor::empty() const { return commands_->list.empty() && !commands_->cleared; }

void Compositor::clear(Pixel colour) {
  // Everything recorded so far lies under the clear: forget it.
  commands_->forget();
  commands_->cleared = true;
  commands_->clearColour = colour;
}

namespace {

// Fills in the clipped extent; false when nothing of the rectangle is on the screen.
bool place(Command& c, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, int width, int height) {
  if (w <= 0 || h <= 0) return false;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.left = clampTo(x, width);
  c.right = clampTo(x + w, width);
  c.top = clampTo(y, height);
  c.bottom = clampTo(y + h, height);
  return c.left < c.right && c.top < c.bottom;
}

}  // namespace

void Compositor::fillRect(int x, int y, int w, int h, Pixel colour) {
  Command c;
  c.kind = Kind::Fill;
  c.colour = colour;
  if (place(c, x, y, w, h, width_, height_)) commands_->record(std::move(c));
}

void Compositor::outlineRect(int x, int y, int w, int h, Pixel colour) {
  Command c;
  c.kind = Kind::Outline;
  c.colour = colour;
  if (place(c, x, y, w, h, width_, height_)) commands_->record(std::move(c));
}

void Compositor::blit(const Sprite& sprite, int x, int y) {
  Command c;
  c.kind = Kind::Blit;
  if (!place(c, x, y, sprite.width(), sprite.height(), width_, height_)) return;
  c.image = sprite.sharedImage();
  commands_->record(std::move(c));
}

void Compositor::blitKeyed(const Sprite& sprite, int x, int y) {
  Command c;
  c.kind = Kind::BlitKeyed;
  if (!place(c, x, y, sprite.width(), sprite.height(), width_, height_)) return;
  c.image = sprite.sharedImage();
  c.runs = sprite.opaqueRuns();
  commands_->record(std::move(c));
}

void Compositor::blendText(std::shared_ptr<const TextImage> text, int x, int y, Pixel colour) {
  if (!text || text->coverage.size() < static_cast<std::size_t>(text->width) * static_cast<std::size_t>(text->height)) {
    return;
  }
  Command c;
  c.kind = Kind::Text;
  c.colour = colour;
  if (!place(c, x, y, text->width, text->height, width_, height_)) return;
  c.text = std::move(text);
  commands_->record(std::move(c));
}

void Compositor::compose(const FrameBuffer& target) {
  commands_->render(target);
  commands_->forget();
}

}  // namespace tromml::platform
