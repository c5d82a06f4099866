// Share codes, as --play, the editor's paste and the page read them: the input as the text a
// player hands over (a code or a link), and the input as the level inside a code (framed
// with a good version and check, so the level reader behind them is reached). A level that
// is taken must travel again: its code decodes to the same level.
#include <cstdlib>
#include <string_view>

#include "game/level_data.h"
#include "game/share_code.h"
#include "platform/compression.h"
#include "platform/little_endian.h"

namespace {

using namespace tromml;

bool sameLevel(const game::SharedLevel& a, const game::SharedLevel& b) {
  if (a.title != b.title || a.objects.size() != b.objects.size()) return false;
  for (std::size_t i = 0; i < a.objects.size(); ++i) {
    const game::LevelObject& x = a.objects[i];
    const game::LevelObject& y = b.objects[i];
    if (x.objectNumber != y.objectNumber || !(x.objectText == y.objectText) || x.x != y.x || x.y != y.y ||
        x.kind != y.kind || x.objectByte != y.objectByte || x.screen != y.screen)
      return false;
  }
  return true;
}

// The bytes as the level inside a code of this version.
std::string framedPayload(std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame{game::kShareCodeVersion};
  const std::vector<std::uint8_t> packed = platform::packBytes(payload);
  frame.insert(frame.end(), packed.begin(), packed.end());
  platform::appendLe32(frame, platform::crc32Of(frame));
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  std::uint32_t bits = 0;
  int held = 0;
  for (const std::uint8_t byte : frame) {
    bits = (bits << 8) | byte;
    for (held += 8; held >= 6;) text.push_back(kLetters[(bits >> (held -= 6)) & 0x3F]);
  }
  if (held > 0) text.push_back(kLetters[(bits << (6 - held)) & 0x3F]);
  return text;
}

void decodeAndTravelAgain(std::string_view text) {
  game::SharedLevel level;
  std::string reason;
  if (!game::decodeShareCode(game::shareCodeIn(text), level, reason)) {
    if (reason.empty() || reason.find('\n') != std::string::npos) std::abort();
    return;
  }
  const std::optional<std::string> again = game::encodeShareCode(level, reason);
  if (!again) std::abort();
  game::SharedLevel back;
  if (!game::decodeShareCode(*again, back, reason) || !sameLevel(level, back)) std::abort();
  static game::LevelData data;
  game::fillLevelData(level, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  decodeAndTravelAgain(std::string_view(reinterpret_cast<const char*>(data), size));
  decodeAndTravelAgain(framedPayload(bytes));
  return 0;
}
