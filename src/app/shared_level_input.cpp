#include "app/shared_level_input.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace tromml::app {

namespace {

// Why `what`, which names no file, is no code either: a symbolic link that leads nowhere, or
// a file name (a code never holds "." or "/"); "" when it may be a code.
std::string missingFileProblem(const std::string& what) {
  std::error_code ignored;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(what, ignored))) {
    return what + ": a symbolic link to a file that is not there";
  }
  if (what.find_first_of("./") != std::string::npos) return what + ": no such file";
  return "";
}

// The code or link in `text`; a refusal names where the text came from (`from`, "" for the
// code itself).
std::optional<game::DecodedCode> codeOfText(const std::string& text, const std::string& from, std::string& reason) {
  game::DecodedCode decoded;
  if (game::decodeChallengeCode(game::shareCodeIn(text), decoded, reason)) return decoded;
  if (!from.empty()) reason = from + ": " + reason;
  return std::nullopt;
}

}  // namespace

std::optional<game::DecodedCode> sharedCodeIn(const std::string& what, std::string& reason) {
  if (what.find(game::kShareLinkMark) != std::string::npos) return codeOfText(what, "", reason);
  const std::int64_t size = platform::fileSizeOf(what);
  if (size == -1) {
    reason = missingFileProblem(what);
    return reason.empty() ? codeOfText(what, "", reason) : std::nullopt;
  }
  if (size == -2) {
    reason = what + ": a folder, not a shared level";
    return std::nullopt;
  }
  if (size > static_cast<std::int64_t>(kMaxSharedFileBytes)) {
    reason = what + ": larger than a shared level's file can be";
    return std::nullopt;
  }
  const auto bytes = platform::readWholeFile(what, kMaxSharedFileBytes);
  if (!bytes) {
    reason = what + ": cannot be read";
    return std::nullopt;
  }
  return codeOfText(std::string(bytes->begin(), bytes->end()), what, reason);
}

std::optional<game::SharedLevel> sharedLevelIn(const std::string& what, std::string& reason) {
  std::optional<game::DecodedCode> decoded = sharedCodeIn(what, reason);
  if (!decoded) return std::nullopt;
  return std::move(decoded->level);
}

std::optional<game::DecodedCode> sharedCodeInStream(std::istream& in, std::string& reason) {
  std::string text(kMaxSharedFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    reason = "standard input cannot be read";
    return std::nullopt;
  }
  if (text.size() > kMaxSharedFileBytes) {
    reason = "standard input holds more than a shared level's file can";
    return std::nullopt;
  }
  return codeOfText(text, "standard input", reason);
}

}  // namespace tromml::app
