// Share codes, as --play, the editor's paste and the page read them: the input as the text a
// player hands over (a code or a link), and the input as the level inside a code of either
// version (framed with a good version and check, so the level and run readers behind them
// are reached). A level that is taken must travel again: its code decodes to the same
// level, and a challenge's run read from it travels again as the same run. A run kept
// apart (the best runs' lines) is read from the input too.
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

// The bytes as the level (and for a challenge the run) inside a code of the version.
std::string framedPayload(std::uint8_t version, std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame{version};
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

bool oneLine(const std::string& reason) { return !reason.empty() && reason.find('\n') == std::string::npos; }

// A challenge's run travels again with its level as the same run.
void runTravelsAgain(const game::DecodedCode& decoded) {
  if (!decoded.challenge) return;
  if (!decoded.run) {
    if (!oneLine(decoded.runReason)) std::abort();
    return;
  }
  if (decoded.run->steps.size() > game::kMaxRunSteps) std::abort();
  std::string reason;
  const std::optional<std::string> again = game::encodeChallengeCode(decoded.level, *decoded.run, reason);
  if (!again) {
    // Only a run whose times go back cannot travel (the reader allows what no race records).
    if (!oneLine(reason)) std::abort();
    return;
  }
  game::DecodedCode back;
  if (!game::decodeChallengeCode(*again, back, reason) || !back.run || !(*back.run == *decoded.run)) std::abort();
}

void decodeAndTravelAgain(std::string_view text) {
  game::DecodedCode decoded;
  std::string reason;
  if (!game::decodeChallengeCode(game::shareCodeIn(text), decoded, reason)) {
    if (!oneLine(reason)) std::abort();
    return;
  }
  runTravelsAgain(decoded);
  const game::SharedLevel& level = decoded.level;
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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  decodeAndTravelAgain(text);
  decodeAndTravelAgain(framedPayload(game::kShareCodeVersion, bytes));
  decodeAndTravelAgain(framedPayload(game::kChallengeCodeVersion, bytes));
  game::Run run;
  std::string reason;
  if (!game::decodeRunCode(text, run, reason) && !oneLine(reason)) std::abort();
  return 0;
}
