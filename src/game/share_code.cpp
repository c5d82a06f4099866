/*
 * Wraps a level, or a level with a run, into URL-safe text and unwraps it again. On the way out
 * the payload is packed, gets its version byte in front and a CRC-32 behind, and is written as
 * base64url. The way back undoes these steps in reverse, with each stage refusing bad input before
 * the next one sees it. Runs alone take a shorter path with a CRC but neither version nor packing.
 * The rest finds a code inside a pasted text, builds links and hashes a level's content.
 */
#include "game/share_code.h"

#include <array>
#include <span>

#include "game/level_fill.h"
#include "game/payload_bytes.h"
#include "game/share_payload.h"
#include "platform/code_page.h"
#include "platform/compression.h"
#include "platform/little_endian.h"

namespace tromml::game {

namespace {

// A character's place is its 6-bit value, for writing and reading alike.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kCheckBytes = 4;
// A version byte and the check, with nothing packed between them.
constexpr std::size_t kSmallestFrame = 1 + kCheckBytes;
constexpr std::string_view kDamaged = "the share code is damaged (cut short or altered)";

}  // namespace

// Bits collect at the low end of a 32-bit buffer and leave six at a time; older bits drop off the
// top unread. The single byte FF gives "_" for its first six bits, then "w" for the last two with
// four zero bits behind them.
std::string toBase64Url(std::span<const std::uint8_t> bytes) {
  std::string text;
  // The length rounded up: 1 byte takes 2 characters, 2 take 3, and 3 take 4.
  text.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int held = 0;
  for (const std::uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text.push_back(kAlphabet[(bits >> held) & 0x3F]);
    }
  }
  if (held > 0) text.push_back(kAlphabet[(bits << (6 - held)) & 0x3F]);
  return text;
}

namespace {

int valueOf(char c) {
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The bytes of a base64url text; false when a character is not one, or when the text's
// length or its last character's unused bits are ones no encoder writes.
bool fromBase64Url(std::string_view text, std::vector<std::uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int value = valueOf(text[i]);
    if (value < 0) {
      reason = "the share code holds a character share codes do not have (character " + std::to_string(i + 1) + ")";
      return false;
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
    }
  }
  // Six bits left over mean a lone last character, which cannot make up a byte. The other test
  // refuses leftover bits that are not zero: "_w" is FF, but "_x" is refused, so the same bytes
  // have just one accepted text.
  if (held >= 6 || (bits & ((1u << held) - 1)) != 0) {
    reason = kDamaged;
    return false;
  }
  return true;
}

// The packed level of a code's bytes, once its check and version are good.
bool unframe(std::span<const std::uint8_t> frame, std::span<const std::uint8_t>& packed, std::string& reason) {
  // The frame's first byte is its version; the caller reads it again.
  if (frame.size() < kSmallestFrame) {
    reason = kDamaged;
    return false;
  }
  // The check covers the version byte too. The size test above keeps this subtraction from
  // wrapping.
  const std::span<const std::uint8_t> checked = frame.first(frame.size() - kCheckBytes);
  if (platform::crc32Of(checked) != platform::readLe32(frame, checked.size())) {
    reason = kDamaged;
    return false;
  }
  // Tested after the CRC, so a garbled version byte is reported as damage and not as a newer game.
  if (frame[0] > kChallengeCodeVersion) {
    reason = "the share code was made by a newer version of the game (code version " + std::to_string(frame[0]) + ")";
    return false;
  }
  if (frame[0] < kShareCodeVersion) {
    reason = kDamaged;
    return false;
  }
  // A view into the frame, which must outlive it.
  packed = checked.subspan(1);
  return true;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The code of a payload under its version.
std::optional<std::string> frameCode(std::uint8_t version, const std::vector<std::uint8_t>& payload,
                                     std::string& reason) {
  // The same limits hold when a code is read, so a code made here is not refused for its size.
  if (payload.size() > kMaxSharedPayloadBytes) {
    reason = "the level is too large to share";
    return std::nullopt;
  }
  std::vector<std::uint8_t> frame{version};
  const std::vector<std::uint8_t> packed = platform::packBytes(payload);
  frame.insert(frame.end(), packed.begin(), packed.end());
  // The CRC is taken before its own four bytes are appended, over the version and the packed
  // bytes, just as unframe checks it.
  platform::appendLe32(frame, platform::crc32Of(frame));
  std::string code = toBase64Url(frame);
  // An empty packing is refused as well, since even an empty level has payload bytes.
  if (packed.empty() || code.size() > kMaxShareCodeChars) {
    reason = "the level is too large to share";
    return std::nullopt;
  }
  return code;
}

// The unpacked payload of a code and its version; false with the reason when refused.
bool unpackCode(std::string_view code, std::vector<std::uint8_t>& payload, std::uint8_t& version, std::string& reason) {
  if (code.empty()) {
    reason = "the share code is empty";
    return false;
  }
  // Checked before decoding, so an overlong text costs no memory for its bytes.
  if (code.size() > kMaxShareCodeChars) {
    reason =
        "the share code is too long: more than the " + std::to_string(kMaxShareCodeChars) + " characters a code has";
    return false;
  }
  std::vector<std::uint8_t> frame;
  std::span<const std::uint8_t> packed;
  if (!fromBase64Url(code, frame, reason) || !unframe(frame, packed, reason)) return false;
  version = frame[0];
  // The limit goes into the unpacking itself, because a short code can unpack to very much.
  switch (platform::unpackBytes(packed, kMaxSharedPayloadBytes, payload)) {
    case platform::UnpackResult::Ok:
      return true;
    case platform::UnpackResult::TooLarge:
      reason = "the share code unpacks to more than " + std::to_string(kMaxSharedPayloadBytes >> 20) + " MiB";
      return false;
    case platform::UnpackResult::Damaged:
      reason = kDamaged;
      return false;
  }
  return false;
}

}  // namespace

std::optional<std::string> encodeShareCode(const SharedLevel& level, std::string& reason) {
  const std::optional<std::vector<std::uint8_t>> payload = writeSharedPayload(level, reason);
  if (!payload) return std::nullopt;
  return frameCode(kShareCodeVersion, *payload, reason);
}

std::optional<std::string> encodeChallengeCode(const SharedLevel& level, const Run& run, std::string& reason) {
  const std::optional<std::vector<std::uint8_t>> payload = writeChallengePayload(level, run, reason);
  if (!payload) return std::nullopt;
  return frameCode(kChallengeCodeVersion, *payload, reason);
}

// True means the level is good. A challenge whose run was refused still returns true, with
// challenge set, run empty and runReason filled, so callers must look at run before using it.
bool decodeChallengeCode(std::string_view code, DecodedCode& decoded, std::string& reason) {
  decoded = DecodedCode{};
  std::vector<std::uint8_t> payload;
  std::uint8_t version = 0;
  if (!unpackCode(code, payload, version, reason)) return false;
  // unframe lets through versions 1 and 2 alone, so whatever is not a challenge is a plain level.
  const bool read = version == kChallengeCodeVersion
                        ? readChallengePayload(payload, decoded.level, decoded.run, decoded.runReason, reason)
                        : readSharedPayload(payload, decoded.level, reason);
  if (!read) {
    reason = "the share code's level is refused: " + reason;
    return false;
  }
  decoded.challenge = version == kChallengeCodeVersion;
  return true;
}

// A challenge's run is read and then dropped, and a fault in it does not refuse the level.
bool decodeShareCode(std::string_view code, SharedLevel& level, std::string& reason) {
  DecodedCode decoded;
  const bool read = decodeChallengeCode(code, decoded, reason);
  level = std::move(decoded.level);
  return read;
}

// These bytes carry no version, so a change to the layout putRun writes would make kept runs
// unreadable.
std::string encodeRunCode(const Run& run) {
  std::vector<std::uint8_t> bytes;
  putRun(bytes, run);
  platform::appendLe32(bytes, platform::crc32Of(bytes));
  return toBase64Url(bytes);
}

bool decodeRunCode(std::string_view code, Run& run, std::string& reason) {
  run = Run{};
  std::vector<std::uint8_t> bytes;
  // The order matters: the size test has to come before the subtractions, which would wrap on
  // fewer than four bytes. The reason fromBase64Url gives is replaced below.
  if (code.size() > kMaxShareCodeChars || !fromBase64Url(code, bytes, reason) || bytes.size() < kCheckBytes ||
      platform::crc32Of(std::span<const std::uint8_t>(bytes).first(bytes.size() - kCheckBytes)) !=
          platform::readLe32(bytes, bytes.size() - kCheckBytes)) {
    reason = "the run is damaged (cut short or altered)";
    return false;
  }
  PayloadReader in(std::span<const std::uint8_t>(bytes).first(bytes.size() - kCheckBytes));
  reason = readRun(in, run);
  // A run that ends before its bytes do is refused, though its CRC is right.
  if (reason.empty() && !in.atEnd()) reason = "the run is malformed";
  if (reason.empty()) return true;
  run = Run{};
  return false;
}

// Objects count in their order, so the same objects listed otherwise give another key. Changing
// the fields or their order here changes every key and parts levels from the best runs kept under
// them.
std::string levelContentKey(const SharedLevel& level) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // 64-bit FNV-1a over every field of every object
  // Takes the low byte first by shifting, so the key does not depend on the machine's byte order.
  const auto add = [&hash](std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte, value >>= 8) hash = (hash ^ (value & 0xFF)) * 0x100000001b3u;
  };
  for (const LevelObject& object : level.objects) {
    const std::string_view text = object.objectText.view();
    add(static_cast<std::uint32_t>(object.objectNumber));
    // The length goes in ahead of the text, so that text bytes cannot pass for the fields after
    // them.
    add(static_cast<std::uint32_t>(text.size()));
    for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3u;
    for (const std::int32_t field : {object.x, object.y, object.kind, std::int32_t{object.objectByte}, object.screen}) {
      add(static_cast<std::uint32_t>(field));
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  // Filled from the last digit back, which keeps leading zeros and the length at 16.
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return key;
}

std::string_view shareCodeIn(std::string_view text) {
  // A file saved in UTF-8 with a byte-order mark: the mark is no part of its text.
  if (text.starts_with(platform::kUtf8ByteOrderMark)) text.remove_prefix(platform::kUtf8ByteOrderMark.size());
  text = trimmed(text);
  const std::size_t mark = text.find(kShareLinkMark);
  if (mark == std::string_view::npos) return text;
  const std::string_view code = text.substr(mark + kShareLinkMark.size());
  // Without a "&" find gives npos and substr takes the whole rest. "PAGE#level=abc&x=1" gives
  // "abc".
  return trimmed(code.substr(0, code.find('&')));
}

std::string shareLink(std::string_view pageAddress, std::string_view code) {
  if (pageAddress.empty()) return std::string(code);
  return std::string(pageAddress) + std::string(kShareLinkMark) + std::string(code);
}

void fillLevelData(const SharedLevel& level, LevelData& data) {
  // A shared level has no header of its own, so a default one goes in with the object count.
  fillLevel(data, LevelHeader{}, {}, level.objects.size(),
            [&level](std::size_t i) -> const LevelObject& { return level.objects[i]; });
}

}  // namespace tromml::game
