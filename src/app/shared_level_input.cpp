#include "app/shared_level_input.h"

#include <cstdint>

#include "platform/files.h"

namespace tromml::app {

std::optional<game::DecodedCode> sharedCodeIn(const std::string& what, std::string& reason) {
  std::string text = what;
  const std::int64_t size = what.find(game::kShareLinkMark) == std::string::npos ? platform::fileSizeOf(what) : -1;
  if (size == -2) {
    reason = what + ": a folder, not a shared level";
    return std::nullopt;
  }
  if (size > static_cast<std::int64_t>(kMaxSharedFileBytes)) {
    reason = what + ": larger than a shared level's file can be";
    return std::nullopt;
  }
  if (size >= 0) {
    const auto bytes = platform::readWholeFile(what, kMaxSharedFileBytes);
    if (!bytes) {
      reason = what + ": cannot be read";
      return std::nullopt;
    }
    text.assign(bytes->begin(), bytes->end());
  }
  game::DecodedCode decoded;
  if (!game::decodeChallengeCode(game::shareCodeIn(text), decoded, reason)) return std::nullopt;
  return decoded;
}

std::optional<game::SharedLevel> sharedLevelIn(const std::string& what, std::string& reason) {
  std::optional<game::DecodedCode> decoded = sharedCodeIn(what, reason);
  if (!decoded) return std::nullopt;
  return std::move(decoded->level);
}

}  // namespace tromml::app
