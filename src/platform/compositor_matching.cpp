// Matching the recorded frame's commands against the composed frame's (compositor_matching.h).
#include "platform/compositor_matching.h"

#include <algorithm>
#include <cstring>

namespace tromml::platform::compositing {

namespace {

// Matching the lists looks this many commands ahead for the next equal pair after a
// difference, and gives up (composing the frame whole) after this many differences.
constexpr std::size_t kLookAhead = 4;
constexpr std::size_t kMaxUnmatched = 128;

// How many commands from now[i] on equal those from then[j] on. Most of a frame equals
// the frame on show: long stretches are compared as blocks of memory.
std::size_t sameCommands(const CommandList& now, std::size_t i, const CommandList& then, std::size_t j) {
  constexpr std::size_t kBlock = 32;
  const std::size_t most = std::min(now.size() - i, then.size() - j);
  std::size_t same = 0;
  while (same + kBlock <= most && std::memcmp(&now[i + same], &then[j + same], kBlock * sizeof(Command)) == 0) {
    same += kBlock;
  }
  while (same < most && now[i + same] == then[j + same]) ++same;
  return same;
}

}  // namespace

void markShown(const Command& c, int columns, int rows, std::vector<Columns>& regions) {
  const Shown shown = shownPart(c, columns, rows);
  if (shown.left >= shown.right || shown.top >= shown.bottom) return;
  for (int band = shown.top / kBandRows; band <= (shown.bottom - 1) / kBandRows; ++band) {
    regions[static_cast<std::size_t>(band)].add(shown.left, shown.right);
  }
}

bool markDifferences(const CommandList& now, const CommandList& then, int columns, int rows,
                     std::vector<Columns>& regions) {
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t unmatched = 0;
  while (i < now.size() || j < then.size()) {
    const std::size_t same = sameCommands(now, i, then, j);
    if (same > 0) {
      i += same;
      j += same;
      continue;
    }
    std::size_t skipNow = 1;
    std::size_t skipThen = 1;
    for (std::size_t k = 1; k <= kLookAhead && i < now.size() && j < then.size(); ++k) {
      if (i + k < now.size() && now[i + k] == then[j]) {
        skipThen = 0;
        skipNow = k;
        break;
      }
      if (j + k < then.size() && now[i] == then[j + k]) {
        skipNow = 0;
        skipThen = k;
        break;
      }
    }
    for (const std::size_t end = std::min(i + skipNow, now.size()); i < end; ++i) {
      markShown(now[i], columns, rows, regions);
    }
    for (const std::size_t end = std::min(j + skipThen, then.size()); j < end; ++j) {
      markShown(then[j], columns, rows, regions);
    }
    unmatched += skipNow + skipThen;
    if (unmatched > kMaxUnmatched) return false;
  }
  return true;
}

}  // namespace tromml::platform::compositing
