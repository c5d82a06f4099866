// The level inside a share code, before packing (game/share_code.h has the frame round it):
//
//   title      varint length, then the title's UTF-8 bytes
//   objects    varint count, then per object a tag byte and the fields it asks for:
//     tag bits 0-2  the kind: 0 to 3 the four kinds of the game in their order, 4 another
//                   kind (zigzag varint follows)
//     tag bit 3     off the grid: zigzag x, zigzag y, varint screen follow; else a zigzag
//                   varint: the object's cell (screen * 768 + row * 32 + column) less the
//                   cell of the last object on the grid (0 before the first)
//     tag bit 4     the record's number follows (zigzag); else one more than the last's
//     tag bit 5     the record's text follows (varint length, bytes); else the kind's text
//     tag bit 6     the record's byte follows; else 0
//
// Varints are unsigned LEB128 of at most 5 bytes; zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3.
// A challenge's payload is the level's followed by its run (game/run.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/run.h"
#include "game/share_code.h"

namespace tromml::game {

// The payload of a level; nothing, with the reason, when it is beyond the limits.
std::optional<std::vector<std::uint8_t>> writeSharedPayload(const SharedLevel& level, std::string& reason);

// The level of a payload; false with the reason when it is malformed or beyond the limits.
bool readSharedPayload(std::span<const std::uint8_t> payload, SharedLevel& level, std::string& reason);

// The payload of a challenge: the level's, then the run's; nothing, with the reason, when
// either is beyond its limits.
std::optional<std::vector<std::uint8_t>> writeChallengePayload(const SharedLevel& level, const Run& run,
                                                               std::string& reason);

// The level and the run of a challenge's payload. False with the reason when the level is
// refused; a run that cannot be read leaves `run` empty with the reason in runReason, and
// the level is still given.
bool readChallengePayload(std::span<const std::uint8_t> payload, SharedLevel& level, std::optional<Run>& run,
                          std::string& runReason, std::string& reason);

// Why a title cannot travel, or "" when it can. The title is in the game's code page.
std::string titleProblem(std::string_view title);

}  // namespace tromml::game
