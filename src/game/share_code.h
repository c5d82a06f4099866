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

namespace tromml::game {

inline constexpr std::uint8_t kShareCodeVersion = 1;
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

// The level of a code; false, with a one-line reason and `level` emptied, when the code is
// refused.
bool decodeShareCode(std::string_view code, SharedLevel& level, std::string& reason);

// Bytes as base64url text (URL-safe letters, no padding), as a code's frame is written; the
// tests write damaged frames with it.
std::string toBase64Url(std::span<const std::uint8_t> bytes);

// The code in a text a player hands over: what follows "#level=" in a link (up to a
// "&"), else the text itself, without blanks and line ends around it.
std::string_view shareCodeIn(std::string_view text);

// The link to share: "PAGE#level=CODE", or the code alone when there is no page address.
std::string shareLink(std::string_view pageAddress, std::string_view code);

// Puts the level into the loaded level as a level start would: header counts, objects,
// coins and the index by screen.
void fillLevelData(const SharedLevel& level, LevelData& data);

}  // namespace tromml::game
