// Changes to the level list's text that the editor makes when it saves: adding a level at
// the end (for a level the list does not name yet) and setting a level's description (its
// title). Every other line stays as it was: comments, order, blank lines, the byte-order
// mark, the encoding and the line ends. Adding changes only the number of levels in the
// group "general", and the new level's group follows at the end.
//
// Called by the level editor's save; pure text in, text out, so it is tested directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tromml::game {

// Appends the level `map` with the description `desc` (both in the game's code page) to
// the list's bytes `list` (empty for a list that does not exist yet). The texts are
// written in the list's encoding: UTF-8 when the list starts with the byte-order mark or
// is UTF-8 already, else the code page. False, with the reason in `error` and `list`
// unchanged, when the list could not take the level as the game reads it: a number of
// levels at its limit, a group of the new number that is there already (the game would
// read that one), or a text holding a line end. The new level's number goes to `number`
// when one is given.
bool appendToLevelList(std::string& list, std::string_view map, std::string_view desc, std::string& error,
                       std::int32_t* number = nullptr);

// Sets the description of the level `number` (counted from 1, as the list's groups are
// named) to `desc` (in the code page), written in the list's encoding: the value of the
// first "desc" line of the group the game reads (the first group of the name) is
// replaced, or a "desc" line added after the group's header when it has none. False, with
// the reason in `error` and `list` unchanged, when the group is missing or `desc` holds a
// line end.
bool setLevelDescription(std::string& list, std::int32_t number, std::string_view desc, std::string& error);

}  // namespace tromml::game
