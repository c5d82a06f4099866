// Share codes: a level as a short text of URL-safe characters, so it can travel as a
// link, a message or a file. The code holds the level's title and its objects in their
// order, each with every field of its record (number, text, position, kind, byte, screen),
// off-grid objects and kinds the game does not know included; the header's numbers and
// the values, which nothing reads, stay behind.
//
// The code is base64url (RFC 4648, no padding) of: a version byte, the level packed as a
// raw deflate stream, and a CRC-32 of both (little-endian). An object on the 32-pixel grid
// costs a byte or two before packing, one in the compiler's order next to nothing.
//
// A challenge's code (version 2) holds a run after the level (game/run.h): a level and a
// way to win it, for a friend to race. Codes of version 1 hold a level alone, and one whose
// bytes go on after the level is refused.
//
// Codes come from strangers: decodeShareCode refuses anything damaged, too long, from a
// newer version, unpacking to more than its limit, or holding a level beyond the limits
// below, with a one-line reason. Used by --share and --play (app/), the editor's share key
// and paste, and the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_data.h"
#include "game/level_format.h"
#include "game/level_types.h"
#include "game/run.h"

namespace tromml::game {

inline constexpr std::uint8_t kShareCodeVersion = 1;      // a level
inline constexpr std::uint8_t kChallengeCodeVersion = 2;  // a level and a run
// The longest code read: a level of a few hundred screens of random objects fits.
inline constexpr std::size_t kMaxShareCodeChars = std::size_t{1} << 20;
// The most a code unpacks to before its objects are read.
inline constexpr std::size_t kMaxSharedPayloadBytes = std::size_t{4} << 20;
// A shared level's limits: at most one object per cell of kMaxMapScreens screens, each on
// one of those screens (at any pixel), with a text of at most kMaxSharedTextBytes.
inline constexpr std::size_t kMaxSharedObjects = std::size_t{kMaxMapScreens} * kColumnsPerScreen * kRowsPerScreen;
inline constexpr std::size_t kMaxSharedTextBytes = 255;
// What a link holds before the code: "PAGE#level=CODE".
inline constexpr std::string_view kShareLinkMark = "#level=";

// A level as it travels: its title (the text before the description's first backslash, in
// the game's code page) and its objects in file order.
struct SharedLevel {
  std::string title;
  std::vector<LevelObject> objects;
};

// The level's code; nothing, with the reason, when the level is beyond the limits or its
// title cannot travel (a backslash, a control character, over kMaxTitleLength).
std::optional<std::string> encodeShareCode(const SharedLevel& level, std::string& reason);

// The challenge's code: the level and the run; nothing, with the reason, when either is
// beyond its limits (runProblem).
std::optional<std::string> encodeChallengeCode(const SharedLevel& level, const Run& run, std::string& reason);

// What a code holds: the level, and for a challenge's code its run, or the reason the run
// could not be read (the level is good all the same).
struct DecodedCode {
  SharedLevel level;
  bool challenge = false;
  std::optional<Run> run;
  std::string runReason;
};

// The level and run of a code of either version; false, with a one-line reason, when the
// level is refused.
bool decodeChallengeCode(std::string_view code, DecodedCode& decoded, std::string& reason);

// The level of a code (of a challenge's too, without its run); false, with a one-line reason and `level` emptied, when the code is
// refused.
bool decodeShareCode(std::string_view code, SharedLevel& level, std::string& reason);

// A run alone as URL-safe text (its bytes and a CRC-32, base64url), as the player's best
// runs are kept; false, with a one-line reason, when the text is damaged or the run beyond
// its limits.
std::string encodeRunCode(const Run& run);
bool decodeRunCode(std::string_view code, Run& run, std::string& reason);

// The level's content as 16 hexadecimal digits: a hash of its objects, whatever its title
// or its file's name, by which a level's best run is known.
std::string levelContentKey(const SharedLevel& level);

// Bytes as base64url text (URL-safe letters, no padding), as a code's frame is written; the
// tests write damaged frames with it.
std::string toBase64Url(std::span<const std::uint8_t> bytes);

// The code in a text a player hands over: what follows "#level=" in a link (up to a
// "&"), else the text itself, without blanks and line ends around it. A UTF-8 byte-order
// mark at its start is skipped, as the level list skips it.
std::string_view shareCodeIn(std::string_view text);

// The link to share: "PAGE#level=CODE", or the code alone when there is no page address.
std::string shareLink(std::string_view pageAddress, std::string_view code);

// Puts the level into the loaded level as a level start would: header counts, objects,
// coins and the index by screen.
void fillLevelData(const SharedLevel& level, LevelData& data);

}  // namespace tromml::game
