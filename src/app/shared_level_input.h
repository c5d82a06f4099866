// A shared level handed to the game: a code, a link holding one (PAGE#level=CODE), or a file
// holding either, read up to a little more than the longest code, so a huge file is refused
// without being read; on the desktop also standard input. Used by the desktop's --play and
// the browser page's "Open level file".
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "game/share_code.h"

namespace tromml::app {

// The most bytes a file of a shared level may have: the longest code, with room for a link.
inline constexpr std::size_t kMaxSharedFileBytes = game::kMaxShareCodeChars + 4096;

// The level in `what`: a link is taken as it is, anything else names a file (a folder, a
// file over kMaxSharedFileBytes or one that cannot be read is refused, with `what` in the
// reason); a name of no file is taken as a code, unless it holds a "." or "/", which no code
// has (then the file is missing), or it is a symbolic link that leads nowhere. Nothing, with
// a one-line reason, when refused.
std::optional<game::SharedLevel> sharedLevelIn(const std::string& what, std::string& reason);
// The same, with the run of a challenge's code (game::decodeChallengeCode).
std::optional<game::DecodedCode> sharedCodeIn(const std::string& what, std::string& reason);

// The code in what a stream holds to its end (standard input, for "--play -"), as a file
// holding a code or a link; more than kMaxSharedFileBytes is refused without reading on.
std::optional<game::DecodedCode> sharedCodeInStream(std::istream& in, std::string& reason);

}  // namespace tromml::app
