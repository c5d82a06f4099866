// Adding a level at the end of the level list's text, as the editor does when it saves a
// level the list does not name yet. Every other line stays as it was: comments, order,
// blank lines, the byte-order mark, the encoding and the line ends; only the number of
// levels in the group "general" changes, and the new level's group follows at the end.
//
// Called by the level editor's save; pure text in, text out, so it is tested directly.
#pragma once

#include <string>
#include <string_view>

namespace tromml::game {

// Appends the level `map` with the description `desc` (both in the game's code page) to
// the list's bytes `list` (empty for a list that does not exist yet). The texts are
// written in the list's encoding: UTF-8 when the list starts with the byte-order mark or
// is UTF-8 already, else the code page. False, with the reason in `error` and `list`
// unchanged, when the list could not take the level as the game reads it: a number of
// levels at its limit, a group of the new number that is there already (the game would
// read that one), or a text holding a line end.
bool appendToLevelList(std::string& list, std::string_view map, std::string_view desc, std::string& error);

}  // namespace tromml::game
